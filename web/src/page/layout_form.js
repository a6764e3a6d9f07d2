// SPDX-License-Identifier: MIT
// The layout controls: filled from the engine's option table, read back as the engine's layout.

const kPointsPer = { mm: 72 / 25.4, cm: 720 / 25.4, in: 72, pt: 1 };

export class TLayoutForm {
  constructor(document, choices, strings) {
    this.d = document;
    this.choices = choices;
    this.strings = strings;
    this.form = document.getElementById('layout-form');
    this.fill();
  }

  element(id) {
    return this.d.getElementById(id);
  }

  fill() {
    const { choices, strings } = this;
    const size = this.element('page-size');
    size.replaceChildren(option(this.d, 'own', strings.ownSize));
    for (const paper of choices.papers) size.append(option(this.d, paper.name, paper.name));
    size.append(option(this.d, 'custom', strings.custom));
    const orientation = this.element('orientation');
    const orientationWords = { auto: strings.orientationAuto, portrait: strings.portrait, landscape: strings.landscape };
    orientation.replaceChildren(...choices.orientations.map((o) => option(this.d, o, orientationWords[o] || o)));
    const fit = this.element('fit');
    fit.replaceChildren(...choices.fits.map((f) => option(this.d, f, strings.fits[f] || f)));
    for (const id of ['custom-unit', 'margin-unit']) {
      this.element(id).replaceChildren(...choices.lengthUnits.map((u) => option(this.d, u, u)));
      this.element(id).value = choices.lengthUnits.includes('mm') ? 'mm' : choices.lengthUnits[0];
    }
    const defaults = choices.defaults || {};
    size.value = typeof defaults.pageSize === 'string' ? defaults.pageSize : 'own';
    orientation.value = defaults.orientation || 'auto';
    fit.value = defaults.fit || 'into';
    this.sync();
    this.form.addEventListener('input', () => this.sync());
  }

  // Shows the controls that mean something with the present choice.
  sync() {
    const paper = this.element('page-size').value;
    this.element('custom-size').hidden = paper !== 'custom';
    const ownSize = paper === 'own';
    this.element('orientation').disabled = ownSize;
    this.element('fit').disabled = ownSize;
    this.element('dpi').disabled = this.form.elements.resolution.value !== 'dpi';
  }

  onChange(listener) {
    this.form.addEventListener('input', listener);
    this.form.addEventListener('change', listener);
  }

  // The engine's layout, or { problem } naming what cannot be read.
  read() {
    const e = (id) => this.element(id);
    const layout = {};
    const paper = e('page-size').value;
    if (paper === 'custom') {
      const unit = kPointsPer[e('custom-unit').value] || 1;
      const width = Number(e('custom-width').value) * unit;
      const height = Number(e('custom-height').value) * unit;
      if (!(width > 0) || !(height > 0)) return { problem: `${this.strings.custom}: ${e('custom-width').value} × ${e('custom-height').value}` };
      layout.pageSize = { width, height };
    } else if (paper !== 'own') {
      layout.pageSize = paper;
    }
    if (paper !== 'own') {
      layout.orientation = e('orientation').value;
      layout.fit = e('fit').value;
    }
    const unit = kPointsPer[e('margin-unit').value] || 1;
    const margins = ['margin-top', 'margin-right', 'margin-bottom', 'margin-left'].map((id) => Number(e(id).value || 0) * unit);
    if (margins.some((m) => !(m >= 0))) return { problem: this.strings.margins };
    if (margins.some((m) => m > 0)) layout.margins = margins;
    const resolution = this.form.elements.resolution.value;
    if (resolution === 'auto') layout.dpi = 'auto';
    else if (resolution === 'dpi') {
      const dpi = Number(e('dpi').value);
      if (!(dpi >= 1 && dpi <= 100000)) return { problem: `${this.strings.resolutionDpi}: ${e('dpi').value}` };
      layout.dpi = dpi;
    }
    return { layout };
  }
}

function option(document, value, text) {
  const o = document.createElement('option');
  o.value = value;
  o.textContent = text;
  return o;
}

// SPDX-License-Identifier: MIT
// The layout controls: filled from the engine's option table, read back as the engine's layout.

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

  // The engine's layout in the command line's words ("A4", "210x297mm", "10mm,0mm,0mm,0mm"), or
  // { problem } naming what cannot be read.
  read() {
    const e = (id) => this.element(id);
    const number = (id) => String(e(id).value).trim();
    const layout = {};
    const paper = e('page-size').value;
    if (paper === 'custom') {
      const [width, height] = [number('custom-width'), number('custom-height')];
      if (!(Number(width) > 0) || !(Number(height) > 0)) return { problem: `${this.strings.custom}: ${width} × ${height}` };
      layout.pageSize = `${width}x${height}${e('custom-unit').value}`;
    } else if (paper !== 'own') {
      layout.pageSize = paper;
    }
    if (paper !== 'own') {
      layout.orientation = e('orientation').value;
      layout.fit = e('fit').value;
    }
    const unit = e('margin-unit').value;
    const margins = ['margin-top', 'margin-right', 'margin-bottom', 'margin-left'].map((id) => number(id) || '0');
    if (margins.some((m) => !(Number(m) >= 0))) return { problem: `${this.strings.margins}: ${margins.join(', ')}` };
    if (margins.some((m) => Number(m) > 0)) {
      layout.margin = margins.every((m) => m === margins[0]) ? `${margins[0]}${unit}` : margins.map((m) => `${m}${unit}`).join(',');
    }
    const resolution = this.form.elements.resolution.value;
    if (resolution === 'auto') layout.dpi = 'auto';
    else if (resolution === 'dpi') {
      const dpi = number('dpi');
      if (!(Number(dpi) >= 1 && Number(dpi) <= 100000)) return { problem: `${this.strings.resolutionDpi}: ${dpi}` };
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

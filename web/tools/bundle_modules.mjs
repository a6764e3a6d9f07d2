// SPDX-License-Identifier: MIT
// Joins the page's JavaScript modules into one script for the one-file page: each module becomes a
// function scope whose exports the modules that import it destructure. It reads the forms the
// page's modules use: named imports and exports from relative paths, `export default` and
// `export { a as b }`; anything else (a dynamic import, a bare specifier) stops the build.

import { readFileSync } from 'node:fs';
import { dirname, resolve } from 'node:path';

const kImport = /^\s*import\s+(?:([\w$]+)\s*,?\s*)?(?:\{([^}]*)\}|\*\s+as\s+([\w$]+))?\s*(?:from\s+)?['"]([^'"]+)['"];?/gm;

export function bundleModules(entry, replacements = {}) {
  const order = [];
  const ids = new Map();
  const visit = (path, stack) => {
    if (ids.has(path)) return;
    if (stack.includes(path)) throw new Error(`modules import each other: ${[...stack, path].join(' -> ')}`);
    const source = replacements[path] ?? readFileSync(path, 'utf8');
    if (/\bimport\s*\(/.test(source)) throw new Error(`${path}: a dynamic import cannot be inlined`);
    const imports = [];
    for (const match of source.matchAll(kImport)) {
      const specifier = match[4];
      if (!specifier.startsWith('.')) throw new Error(`${path}: '${specifier}' is not a relative module`);
      const target = resolve(dirname(path), specifier);
      visit(target, [...stack, path]);
      imports.push({ text: match[0], defaultName: match[1], named: match[2], namespace: match[3], target });
    }
    ids.set(path, `__module${ids.size}`);
    order.push({ path, source, imports });
  };
  visit(resolve(entry), []);

  const parts = [];
  for (const module of order) {
    let body = module.source;
    for (const imported of module.imports) {
      const from = ids.get(imported.target);
      const lines = [];
      if (imported.defaultName) lines.push(`const ${imported.defaultName} = ${from}.default;`);
      if (imported.namespace) lines.push(`const ${imported.namespace} = ${from};`);
      if (imported.named && imported.named.trim()) {
        const names = imported.named
          .split(',')
          .map((n) => n.trim())
          .filter(Boolean)
          .map((n) => n.replace(/^([\w$]+)\s+as\s+([\w$]+)$/, '$1: $2'));
        lines.push(`const { ${names.join(', ')} } = ${from};`);
      }
      body = body.replace(imported.text, () => lines.join(' '));
    }
    const exported = [];
    body = body.replace(/^export\s+default\s+/gm, () => {
      exported.push('default: __default');
      return 'const __default = ';
    });
    body = body.replace(/^export\s+((?:async\s+)?function\*?|class|const|let|var)\s+([\w$]+)/gm, (_, kind, name) => {
      exported.push(name);
      return `${kind} ${name}`;
    });
    body = body.replace(/^export\s*\{([^}]*)\};?/gm, (_, names) => {
      for (const n of names.split(',').map((x) => x.trim()).filter(Boolean)) {
        const m = /^([\w$]+)(?:\s+as\s+([\w$]+))?$/.exec(n);
        exported.push(m[2] ? `${m[2]}: ${m[1]}` : m[1]);
      }
      return '';
    });
    if (/^\s*export\s/m.test(body)) throw new Error(`${module.path}: an export this inliner does not read`);
    parts.push(`const ${ids.get(module.path)} = (() => {\n${body}\nreturn { ${exported.join(', ')} };\n})();`);
  }
  // Inside an inline script '</script' would end it.
  return parts.join('\n').replace(/<\/script/gi, '<\\/script');
}

// SPDX-License-Identifier: MIT
// Builds the page into build/web/: the static site (site/), the one-file page (jpeg-to-pdf.html) and a
// zip of the site, for any static host.
//
//   node web/build.mjs [--engine DIR] [--out DIR]
//
// --engine names the folder of the engine's built files (its WebAssembly and the script emscripten
// writes beside it; default build/web-engine/ when it exists); they go into the site's src/engine/
// beside the engine's own modules from web/src/engine/.

import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { bundleModules } from './tools/bundle_modules.mjs';

const webDir = dirname(fileURLToPath(import.meta.url));
const root = resolve(webDir, '..');

function argument(name, fallback) {
  const i = process.argv.indexOf(name);
  return i >= 0 ? resolve(process.argv[i + 1]) : fallback;
}

const out = argument('--out', join(root, 'build', 'web'));
const engineBuild = argument('--engine', process.env.JPEG_TO_PDF_WEB_ENGINE_DIR || join(root, 'build', 'web-engine'));
const site = join(out, 'site');

function copy(from, to) {
  mkdirSync(dirname(to), { recursive: true });
  copyFileSync(from, to);
}

function filesBelow(dir) {
  const found = [];
  for (const name of readdirSync(dir).sort()) {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) found.push(...filesBelow(path));
    else found.push(path);
  }
  return found;
}

// Only what this build makes is replaced: the web preset's CMake build may share the folder.
rmSync(site, { recursive: true, force: true });
rmSync(join(out, 'jpeg-to-pdf.html'), { force: true });
mkdirSync(site, { recursive: true });

copy(join(webDir, 'index.html'), join(site, 'index.html'));
copy(join(webDir, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));
for (const name of ['jpeg-to-pdf.svg', 'jpeg-to-pdf-64.png', 'jpeg-to-pdf-128.png', 'jpeg-to-pdf-256.png']) {
  copy(join(root, 'resources', name), join(site, 'icons', name));
}
for (const path of filesBelow(join(webDir, 'src'))) copy(path, join(site, 'src', relative(join(webDir, 'src'), path)));
const engineFiles = {};
if (existsSync(engineBuild)) {
  for (const name of readdirSync(engineBuild)) {
    if (!/\.(wasm|js|mjs)$/.test(name)) continue;
    copy(join(engineBuild, name), join(site, 'src', 'engine', name));
    engineFiles[name] = readFileSync(join(engineBuild, name));
  }
}

// The service worker keeps every file of the site: at its install what the page loads before its
// first photo, and the engine's worker and WebAssembly once the page has started them (see
// README.md, "Offline"). Its version changes with any of them.
const siteFiles = filesBelow(site).map((path) => relative(site, path).split('\\').join('/'));
const withFirstPhoto = new Set(['src/engine/engine-worker.js', 'src/engine/engine-core.wasm']);
const hash = createHash('sha256');
for (const name of siteFiles) hash.update(name).update(readFileSync(join(site, name)));
const version = hash.digest('hex').slice(0, 16);
const worker = readFileSync(join(webDir, 'sw.js'), 'utf8')
  .replace("/* VERSION */ 'unbuilt'", JSON.stringify(version))
  .replace('/* FILES */ []', JSON.stringify(['./', ...siteFiles.filter((name) => !withFirstPhoto.has(name))]))
  .replace('/* ENGINE */ []', JSON.stringify(siteFiles.filter((name) => withFirstPhoto.has(name))));
writeFileSync(join(site, 'sw.js'), worker);

// The one-file page: every module, the style sheet, the icon and the engine's files inlined, for
// opening from disk where no file beside it can be fetched.
const sha256 = (text) => `'sha256-${createHash('sha256').update(text).digest('base64')}'`;
const inlinedEngine = Object.fromEntries(Object.entries(engineFiles).map(([name, bytes]) => [name, bytes.toString('base64')]));
const script = bundleModules(join(site, 'src', 'page', 'app.js'), {
  [join(site, 'src', 'page', 'engine_options.js')]:
    `const files = ${JSON.stringify(inlinedEngine)};\n` +
    'export const engineOptions = { inlinedFiles: files };\n',
});
const style = readFileSync(join(site, 'src', 'page', 'page.css'), 'utf8');
const icon = `data:image/svg+xml;base64,${readFileSync(join(site, 'icons', 'jpeg-to-pdf.svg')).toString('base64')}`;
const policy =
  `default-src 'none'; script-src ${sha256(script)} 'wasm-unsafe-eval'; style-src ${sha256(style)}; ` +
  "img-src blob: data:; connect-src blob: data:; worker-src blob:; base-uri 'none'; form-action 'none'";
let page = readFileSync(join(site, 'index.html'), 'utf8');
const replaceOnce = (text, from, to) => {
  if (!text.includes(from)) throw new Error(`index.html no longer has ${from}`);
  return text.replace(from, () => to);
};
page = page.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, () => `<meta http-equiv="Content-Security-Policy" content="${policy}">`);
page = replaceOnce(page, '<link rel="manifest" href="manifest.webmanifest">\n', '');
page = replaceOnce(page, '<link rel="apple-touch-icon" href="icons/jpeg-to-pdf-256.png">\n', '');
page = replaceOnce(page, 'href="icons/jpeg-to-pdf.svg"', `href="${icon}"`);
page = replaceOnce(page, '<link rel="stylesheet" href="src/page/page.css">', `<style>${style}</style>`);
page = replaceOnce(page, '<script type="module" src="src/page/app.js"></script>', `<script type="module">${script}</script>`);
writeFileSync(join(out, 'jpeg-to-pdf.html'), page);

rmSync(join(out, 'jpeg-to-pdf-web.zip'), { force: true });
execFileSync('zip', ['-q', '-r', '-X', join(out, 'jpeg-to-pdf-web.zip'), '.'], { cwd: site });
console.log(`The site: ${site}\nThe one-file page: ${join(out, 'jpeg-to-pdf.html')}\nThe zip: ${join(out, 'jpeg-to-pdf-web.zip')}`);

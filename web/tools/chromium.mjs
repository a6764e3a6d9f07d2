// SPDX-License-Identifier: MIT
// Debian's Chromium started headless for the tests and the benchmark, with a
// profile and a home folder of its own that go when it closes.

import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

// This machine's network is closed: without these Chromium keeps trying to
// reach its makers' services.
const kFlags = [
  '--headless',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// A browser with an empty profile. Chromium writes its crash reports' settings
// and the desktop's settings cache into the home folder whatever the profile,
// so it gets one inside the profile folder: the real home is never touched.
// `close()` ends the browser and removes both.
export async function launchChromium({ args = [], env = {} } = {}) {
  const folder = mkdtempSync(join(tmpdir(), 'jpeg-to-pdf-chromium-'));
  const profile = join(folder, 'profile');
  const home = join(folder, 'home');
  mkdirSync(profile);
  mkdirSync(home);
  const flags = [...kFlags, ...args];
  // Chromium will not start as root with its sandbox; nobody else needs it off.
  if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: process.env.JPEG_TO_PDF_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: flags,
    userDataDir: profile,
    env: {
      ...process.env,
      HOME: home,
      XDG_CONFIG_HOME: join(home, '.config'),
      XDG_CACHE_HOME: join(home, '.cache'),
      XDG_DATA_HOME: join(home, '.local', 'share'),
      ...env,
    },
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

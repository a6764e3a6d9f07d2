// SPDX-License-Identifier: MIT
// The page's side of working offline: the service worker registered, and told when the engine has
// started, so that it keeps the engine's files for the next visit.

const kOnline = typeof navigator !== 'undefined' && 'serviceWorker' in navigator && location.protocol.startsWith('http');

export function registerOffline() {
  if (kOnline) navigator.serviceWorker.register('sw.js').catch(() => {});
}

// Once per page: the engine is loaded (the first photo came), so the worker keeps it.
let asked = false;
export function keepEngineOffline() {
  if (!kOnline || asked) return;
  asked = true;
  navigator.serviceWorker.ready.then((registration) => registration.active?.postMessage('keep-engine')).catch(() => {});
}

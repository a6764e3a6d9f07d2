// SPDX-License-Identifier: MIT
// How the page starts the engine: from the engine's own files beside it (the one-file build puts the
// engine's inlined files here instead).

export const engineOptions = {};

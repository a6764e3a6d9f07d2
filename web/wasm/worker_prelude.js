// SPDX-License-Identifier: MIT
// The engine worker's start, before the library's code: the module's
// settings, and where its WebAssembly comes from: the bytes the engine posts
// first ({wasm: ArrayBuffer}, from a page that inlines them), else
// engine-core.wasm beside this script.
var Module = {
  webFiles: new Map(),
  webDocuments: new Map(),
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
};
var engineReady = new Promise(function (resolve) {
  Module.onRuntimeInitialized = resolve;
});
var engineWasm = new Promise(function (resolve) {
  self.addEventListener("message", function (event) {
    var bytes = event.data && event.data.wasm;
    resolve(bytes ? Promise.resolve(bytes) : fetch(new URL("engine-core.wasm", self.location.href)).then(
      function (response) {
        if (!response.ok) throw new Error("engine-core.wasm: " + response.status);
        return response.arrayBuffer();
      }));
  }, { once: true });
});
Module.instantiateWasm = function (imports, done) {
  engineWasm
    .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); })
    .then(function (made) { done(made.instance, made.module); },
      function (error) { self.postMessage({ id: 0, error: "the engine could not start: " + error }); });
  return {};
};

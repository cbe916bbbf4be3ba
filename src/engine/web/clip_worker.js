// The sound worker's side of the page's requests, put before the module that
// renders (see WebClipWorker). A request is {id, key}; the answer is
// {id, samples} with the clip's interleaved 16-bit samples, {id, unknown}
// for a key the module has no clip of, or {failed} once the module cannot run.
var clipWorkerQueue = [];
var clipWorkerReady = false;

function clipWorkerRender(request) {
  var countAt = Module._malloc(4);
  var at = Module.ccall('clip_worker_render', 'number', ['string', 'number'], [request.key, countAt]);
  var count = HEAP32[countAt >> 2];
  Module._free(countAt);
  if (!at) {
    postMessage({ id: request.id, unknown: true });
    return;
  }
  var samples = HEAP16.slice(at >> 1, (at >> 1) + count);
  postMessage({ id: request.id, samples: samples }, [samples.buffer]);
}

Module.onRuntimeInitialized = function () {
  clipWorkerReady = true;
  clipWorkerQueue.forEach(clipWorkerRender);
  clipWorkerQueue = [];
};
Module.onAbort = function (what) {
  postMessage({ failed: String(what) });
};
// A module that cannot be fetched at all fails in a promise nobody waits on.
self.addEventListener('unhandledrejection', function (event) {
  event.preventDefault();
  postMessage({ failed: String(event.reason) });
});
self.onmessage = function (event) {
  if (clipWorkerReady) clipWorkerRender(event.data);
  else clipWorkerQueue.push(event.data);
};

// The one piece of emscripten's Browser helper its file system asks for:
// whether a preloaded file needs decoding first (images and sounds for SDL's
// loaders). The game reads its levels and SVG art itself, so none does, and
// the rest of Browser (main loop, fullscreen, pointer lock) stays out of the
// download.
var Browser = {
  handledByPreloadPlugin: function () {
    return false;
  },
};

// The canvas's drawing buffer holds at most two device pixels per CSS pixel. A phone at 3x would
// otherwise draw 2.25 times the pixels of 2x for a difference a child's eye does not see; SDL sizes
// the buffer from this ratio, and the program chooses its picture scale from the same buffer.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    return Math.min(ratio, 2);
  },
});

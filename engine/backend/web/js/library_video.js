// Video decoding through the browser's own decoder: a <video> element, kept out of the page, plays
// a file of the program's file system; each poll copies the picture on show into the program's
// memory, so the game draws it where its video view is, under its alerts, as on the desktop.
//   id = flindle_web_video_open(path)
//   flindle_web_video_state(id): 0 opening, 1 ready, 2 failed; bit 4 set once it has ended
//   flindle_web_video_poll(id, positionMs, buffer, capacity, info): copies the newest picture whose
//     time is at or before positionMs into buffer (RGBA, rows without padding) when it is a new
//     one; info receives int32 width, height, then float64 time in ms. Returns 1 when it copied.
//   flindle_web_video_size(id, info): int32 width and height, 0 until ready
//   flindle_web_video_rewind(id), flindle_web_video_close(id)
mergeInto(LibraryManager.library, {
  $FlindleVideo: {
    next: 1,
    videos: {},
    open: function (path) {
      var video = { state: 0, ended: false, element: null, url: '', canvas: null, shownTime: -1 };
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (error) {
        video.state = 2;
        return video;
      }
      var element = document.createElement('video');
      element.muted = true;
      element.playsInline = true;
      element.preload = 'auto';
      element.addEventListener('loadeddata', function () {
        if (video.state === 0) video.state = 1;
      });
      element.addEventListener('ended', function () {
        video.ended = true;
      });
      element.addEventListener('error', function () {
        video.state = 2;
      });
      video.url = URL.createObjectURL(new Blob([bytes], { type: 'video/mp4' }));
      element.src = video.url;
      video.element = element;
      return video;
    },
    // Follows the engine's play position: the element plays on its own, and is sent back when
    // the position is behind it (a rewind) or paused while the position stands still.
    follow: function (video, positionMs) {
      var element = video.element;
      var shownMs = element.currentTime * 1000;
      if (positionMs + 250 < shownMs) element.currentTime = positionMs / 1000;
      if (element.paused && !element.ended && positionMs >= shownMs) {
        var playing = element.play();
        if (playing && playing.catch) playing.catch(function () {});
      }
    },
    copy: function (video, buffer, capacity, info) {
      var element = video.element;
      var width = element.videoWidth;
      var height = element.videoHeight;
      if (!width || !height || width * height * 4 > capacity) return 0;
      var time = element.currentTime * 1000;
      if (time === video.shownTime) return 0;
      if (!video.canvas) {
        video.canvas = document.createElement('canvas');
        video.context = video.canvas.getContext('2d', { willReadFrequently: true });
      }
      if (video.canvas.width !== width) video.canvas.width = width;
      if (video.canvas.height !== height) video.canvas.height = height;
      video.context.drawImage(element, 0, 0, width, height);
      var pixels = video.context.getImageData(0, 0, width, height).data;
      HEAPU8.set(pixels, buffer);
      HEAP32[info >> 2] = width;
      HEAP32[(info >> 2) + 1] = height;
      HEAPF64[(info + 8) >> 3] = time;
      video.shownTime = time;
      return 1;
    },
  },
  flindle_web_video_open__deps: ['$FlindleVideo', '$FS'],
  flindle_web_video_open: function (pathPointer) {
    var id = FlindleVideo.next++;
    FlindleVideo.videos[id] = FlindleVideo.open(UTF8ToString(pathPointer));
    return id;
  },
  flindle_web_video_state__deps: ['$FlindleVideo'],
  flindle_web_video_state: function (id) {
    var video = FlindleVideo.videos[id];
    if (!video) return 2;
    return video.state | (video.ended ? 4 : 0);
  },
  flindle_web_video_poll__deps: ['$FlindleVideo'],
  flindle_web_video_poll: function (id, positionMs, buffer, capacity, info) {
    var video = FlindleVideo.videos[id];
    if (!video || video.state !== 1) return 0;
    FlindleVideo.follow(video, positionMs);
    return FlindleVideo.copy(video, buffer, capacity, info);
  },
  flindle_web_video_size__deps: ['$FlindleVideo'],
  flindle_web_video_size: function (id, info) {
    var video = FlindleVideo.videos[id];
    var ready = video && video.state === 1;
    HEAP32[info >> 2] = ready ? video.element.videoWidth : 0;
    HEAP32[(info >> 2) + 1] = ready ? video.element.videoHeight : 0;
  },
  flindle_web_video_rewind__deps: ['$FlindleVideo'],
  flindle_web_video_rewind: function (id) {
    var video = FlindleVideo.videos[id];
    if (!video || !video.element) return;
    video.ended = false;
    video.shownTime = -1;
    video.element.currentTime = 0;
  },
  flindle_web_video_close__deps: ['$FlindleVideo'],
  flindle_web_video_close: function (id) {
    var video = FlindleVideo.videos[id];
    if (!video) return;
    if (video.element) {
      video.element.pause();
      video.element.removeAttribute('src');
      video.element.load();
    }
    if (video.url) URL.revokeObjectURL(video.url);
    delete FlindleVideo.videos[id];
  },
});

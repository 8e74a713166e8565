// Opens a link in a new tab. Only https and app-store links open; the game asks only after its
// parental gate. Runs in the frame after the tap, inside the browser's user-activation window, so
// pop-up blockers let it through.
mergeInto(LibraryManager.library, {
  $FlindleLinks: {
    schemes: ['https:', 'market:', 'amzn:', 'itms-apps:', 'itms-appss:', 'samsungapps:'],
    allowed: function (text) {
      var url;
      try {
        url = new URL(text);
      } catch (error) {
        return false;
      }
      return FlindleLinks.schemes.indexOf(url.protocol) >= 0;
    },
  },
  // Returns 1 when the link was handed to the browser.
  flindle_web_open_url__deps: ['$FlindleLinks'],
  flindle_web_open_url: function (urlPointer) {
    var url = UTF8ToString(urlPointer);
    if (!FlindleLinks.allowed(url)) return 0;
    (Module['openedLinks'] = Module['openedLinks'] || []).push(url);
    window.open(url, '_blank', 'noopener,noreferrer');
    return 1;
  },
});

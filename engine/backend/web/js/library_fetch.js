// HTTPS GET through the browser's fetch, with the desktop client's limits: https only, no
// redirects, no cookies, a byte cap and a time-out over the whole request. The browser verifies
// the certificate. The game polls from its event thread; nothing here calls into the program.
//   id = flindle_web_fetch_start(url, maxBytes, timeoutMs)
//   flindle_web_fetch_state(id): 0 running, 1 answered (status and body ready), 2 failed
//   flindle_web_fetch_status(id), flindle_web_fetch_size(id)
//   flindle_web_fetch_reason(id): why it failed: 1 too large, 2 timed out, 3 not https, 4 no answer
//   flindle_web_fetch_take(id, buffer): copies the body and forgets the request
//   flindle_web_fetch_cancel(id): forgets it; a late answer is dropped
mergeInto(LibraryManager.library, {
  $FlindleFetch: {
    next: 1,
    requests: {},
    run: function (request, url, maxBytes, timeoutMs) {
      var controller = new AbortController();
      request.abort = function () {
        controller.abort();
      };
      var timer = setTimeout(function () {
        request.reason = request.reason || 2;
        request.abort();
      }, timeoutMs);
      var fail = function (reason) {
        clearTimeout(timer);
        if (request.state !== 0) return;
        request.reason = request.reason || reason;
        request.state = 2;
      };
      if (!/^https:/i.test(url)) {
        fail(3);
        return;
      }
      fetch(url, {
        redirect: 'error',
        credentials: 'omit',
        cache: 'no-store',
        signal: controller.signal,
      })
        .then(function (response) {
          var tooLarge = function () {
            request.reason = 1;
            throw new Error('too large');
          };
          var declared = Number(response.headers.get('Content-Length'));
          if (declared > maxBytes) tooLarge();
          var reader = response.body.getReader();
          var chunks = [];
          var size = 0;
          var pump = function () {
            return reader.read().then(function (part) {
              if (part.done) return;
              size += part.value.length;
              if (size > maxBytes) tooLarge();
              chunks.push(part.value);
              return pump();
            });
          };
          return pump().then(function () {
            var body = new Uint8Array(size);
            var offset = 0;
            chunks.forEach(function (chunk) {
              body.set(chunk, offset);
              offset += chunk.length;
            });
            clearTimeout(timer);
            if (request.state !== 0) return;
            request.status = response.status;
            request.body = body;
            request.state = 1;
          });
        })
        .catch(function () {
          controller.abort();
          fail(4);
        });
    },
  },
  flindle_web_fetch_start__deps: ['$FlindleFetch'],
  flindle_web_fetch_start: function (urlPointer, maxBytes, timeoutMs) {
    var id = FlindleFetch.next++;
    var request = { state: 0, status: 0, reason: 0, body: null, abort: function () {} };
    FlindleFetch.requests[id] = request;
    FlindleFetch.run(request, UTF8ToString(urlPointer), maxBytes >>> 0, timeoutMs);
    return id;
  },
  flindle_web_fetch_state__deps: ['$FlindleFetch'],
  flindle_web_fetch_state: function (id) {
    var request = FlindleFetch.requests[id];
    return request ? request.state : 2;
  },
  flindle_web_fetch_status__deps: ['$FlindleFetch'],
  flindle_web_fetch_status: function (id) {
    var request = FlindleFetch.requests[id];
    return request ? request.status : 0;
  },
  flindle_web_fetch_reason__deps: ['$FlindleFetch'],
  flindle_web_fetch_reason: function (id) {
    var request = FlindleFetch.requests[id];
    return request ? request.reason : 4;
  },
  flindle_web_fetch_size__deps: ['$FlindleFetch'],
  flindle_web_fetch_size: function (id) {
    var request = FlindleFetch.requests[id];
    return request && request.body ? request.body.length : 0;
  },
  flindle_web_fetch_take__deps: ['$FlindleFetch'],
  flindle_web_fetch_take: function (id, buffer) {
    var request = FlindleFetch.requests[id];
    if (request && request.body) HEAPU8.set(request.body, buffer);
    delete FlindleFetch.requests[id];
  },
  flindle_web_fetch_cancel__deps: ['$FlindleFetch'],
  flindle_web_fetch_cancel: function (id) {
    var request = FlindleFetch.requests[id];
    if (!request) return;
    request.state = 3;
    request.abort();
    delete FlindleFetch.requests[id];
  },
});

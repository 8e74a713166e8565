// Video through the browser's decoder: "ready" with the first picture, pictures that change as the
// play position moves, "ended" after the last, a rewind back to the start, and a damaged file that
// fails.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serve, launch, openProgram, call, buildDir } from './harness.mjs';

let server;
let browser;
before(async () => {
  server = await serve(path.join(buildDir, 'probe-site'));
  browser = await launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

const state = (page, id) => call(page, 'probe_video_state', 'number', ['number'], [id]);
const waitForState = (page, id, test) =>
  page.waitForFunction(
    ([id, test]) => new Function('s', 'return ' + test)(window.Module.ccall('probe_video_state', 'number', ['number'], [id])),
    [id, test]
  );

// Polls at the position until a picture shown after afterMs comes: [width, height, timeMs, hash].
async function pictureAt(page, id, positionMs, afterMs = -1) {
  const handle = await page.waitForFunction(
    ([id, positionMs, afterMs]) => {
      const pointer = window.Module.ccall('probe_video_poll', 'number', ['number', 'number'], [id, positionMs]);
      const text = window.Module.UTF8ToString(pointer);
      window.Module._free(pointer);
      const [copied, ...rest] = text.split(' ').map(Number);
      return copied === 1 && rest[2] > afterMs ? rest : null;
    },
    [id, positionMs, afterMs]
  );
  return handle.jsonValue();
}

test('a video plays to its end, changing pictures, and starts again after a rewind', async () => {
  const context = await browser.newContext();
  const page = await openProgram(context, server.url);
  const id = await call(page, 'probe_video_open', 'number', ['string'], ['/resources/clip.mp4']);
  await waitForState(page, id, '(s & 3) !== 0');
  assert.equal((await state(page, id)) & 3, 1, 'ready');

  const first = await pictureAt(page, id, 0);
  assert.deepEqual(first.slice(0, 2), [96, 64]);
  // The clip has ten pictures a second: a quarter of a second on is another picture.
  const later = await pictureAt(page, id, 100000, first[2] + 250);
  assert.ok(later[2] > first[2], `${later[2]} after ${first[2]}`);
  assert.notEqual(later[3], first[3], 'a different picture');

  await waitForState(page, id, '(s & 4) !== 0');
  await call(page, 'probe_video_rewind', null, ['number'], [id]);
  assert.equal((await state(page, id)) & 4, 0, 'no longer ended');
  const again = await pictureAt(page, id, 0);
  assert.ok(again[2] < later[2], 'back near the start');
  await call(page, 'probe_video_close', null, ['number'], [id]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a damaged or missing file fails', async () => {
  const context = await browser.newContext();
  const page = await openProgram(context, server.url);
  for (const file of ['/resources/damaged.mp4', '/resources/none.mp4']) {
    const id = await call(page, 'probe_video_open', 'number', ['string'], [file]);
    await waitForState(page, id, '(s & 3) !== 0');
    assert.equal((await state(page, id)) & 3, 2, file);
  }
  await context.close();
});

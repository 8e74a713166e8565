// Video through BrowserVideoDecoder and the browser's decoder: ready with the first picture,
// pictures that change and count up as the play position moves, ended after the last, a rewind
// back to the start, and a damaged or missing file that fails.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedSite, programPage, call, probeSite } from './harness.mjs';

const served = servedSite(probeSite);

// Polls the decoder at positionMs until the answer passes the check (a function's source text).
async function pollUntil(page, id, positionMs, check) {
  const handle = await page.waitForFunction(
    ([id, positionMs, check]) => {
      const pointer = window.Module.ccall('probe_video_poll', 'number', ['number', 'number', 'number'],
        [window.Module.probe, id, positionMs]);
      const answer = JSON.parse(window.Module.UTF8ToString(pointer));
      window.Module._free(pointer);
      return new Function('answer', 'return ' + check)(answer) ? answer : null;
    },
    [id, positionMs, check]
  );
  return handle.jsonValue();
}

test('a video plays to its end, changing pictures, and starts again after a rewind', async () => {
  const { context, page } = await programPage(served);
  const id = await call(page, 'probe_video_open', 'number', ['string'], ['/resources/clip.mp4']);
  const first = await pollUntil(page, id, 0, "answer.state !== 'opening' && (answer.picture || answer.state === 'failed')");
  assert.equal(first.state, 'ready');
  assert.deepEqual([first.picture.number, first.picture.width, first.picture.height], [1, 96, 64]);

  // The clip has ten pictures a second: a quarter of a second on is another picture.
  const later = await pollUntil(page, id, 100000, `answer.picture.timeMs > ${first.picture.timeMs + 250}`);
  assert.ok(later.picture.number > first.picture.number);
  assert.notEqual(later.picture.hash, first.picture.hash, 'a different picture');

  const ended = await pollUntil(page, id, 100000, 'answer.ended');
  assert.equal(ended.state, 'ready');
  await call(page, 'probe_video_rewind', null, ['number'], [id]);
  const again = await pollUntil(page, id, 0, 'answer.picture.number === 1');
  assert.equal(again.ended, false);
  assert.ok(again.picture.timeMs < later.picture.timeMs, 'back near the start');
  await call(page, 'probe_video_close', null, ['number'], [id]);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a damaged or missing file fails', async () => {
  const { context, page } = await programPage(served);
  for (const file of ['/resources/damaged.mp4', '/resources/none.mp4']) {
    const id = await call(page, 'probe_video_open', 'number', ['string'], [file]);
    const answer = await pollUntil(page, id, 0, "answer.state !== 'opening'");
    assert.equal(answer.state, 'failed', file);
    assert.equal(answer.picture, undefined, file);
  }
  await context.close();
});

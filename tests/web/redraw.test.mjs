// On WebGL the browser redraws only what changed into its retained frame. After each screen that
// closes on the way from launch to a board, the game is held still and the canvas, as drawn in
// part, must equal the same moment redrawn whole, to the pixel. Every wait is on the program's own
// state and frame counts.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { phone } from './harness.mjs';
import {
  compareWithWholeRedraw,
  frameCounts,
  gamePage,
  redrawShots,
  servedGame,
  tapNamed,
  toTitle,
  waitForDump,
} from './game.mjs';

const game = servedGame();

test('after each screen closes, the canvas drawn in part equals it redrawn whole', async () => {
  const { context, page } = await gamePage(game, phone);

  // A fresh install opens with the promotion offer over the title; its surround closes it.
  assert.ok(await toTitle(page), 'a fresh install shows the promotion offer');
  await waitForDump(page, (dump) => !dump.objects.some((o) => o.name === 'promoExit' && o.alpha > 0));
  await compareWithWholeRedraw(page, 'offer-closed', redrawShots);

  // The menus close one after another on the way to a board.
  for (const name of ['play', 'shapes', 'picturesChosen', 'showMeChosen']) await tapNamed(page, name);
  await waitForDump(
    page,
    (dump) => dump.state === 'game' && dump.buttonsActive && dump.cards.length > 0 && dump.cards.every((c) => !c.flipping)
  );
  await compareWithWholeRedraw(page, 'board-dealt', redrawShots);

  // Back from the board: the board closes under the menu it came from.
  await tapNamed(page, 'back');
  await waitForDump(page, (dump) => dump.buttonsActive && dump.state !== 'game');
  await compareWithWholeRedraw(page, 'board-left', redrawShots);

  const counts = await frameCounts(page);
  assert.ok(counts.drawn > counts.drawnWhole, `frames drawn only in part: ${counts.drawn - counts.drawnWhole}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

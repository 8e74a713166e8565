// A phone turned while the game runs: the canvas's drawing buffer follows the page, the game is laid
// out again for the new shape (the corner buttons at the new corners; upright, the game whole in a
// band across the middle under the picture asking to turn the phone), touches land where they are
// drawn, and what is drawn in part still equals the same moment redrawn whole. Screenshots go to build-web/journey-shots.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { phone } from './harness.mjs';
import {
  compareWithWholeRedraw,
  gamePage,
  redrawShots,
  servedGame,
  shots,
  tapNamed,
  toTitle,
  waitForDump,
  waitForScreen,
} from './game.mjs';

const game = servedGame();

const contentArea = (page) => page.evaluate(() => window.flindleTest.contentArea());
const hold = (page, held) => page.evaluate((held) => window.flindleTest.hold(held), held);

// Turns the page and waits until the program has laid itself out for the new drawing buffer.
async function turn(page, width, height) {
  await page.setViewportSize({ width, height });
  await page.waitForFunction(
    ([w, h]) => {
      const area = window.flindleTest.contentArea();
      return area.screenWidth === w && area.screenHeight === h;
    },
    // The drawing buffer holds at most two device pixels per CSS pixel.
    [width * Math.min(phone.deviceScaleFactor, 2), height * Math.min(phone.deviceScaleFactor, 2)],
    { polling: 'raf' }
  );
  return contentArea(page);
}

const placeOf = (state, name) => {
  const object = state.objects.findLast((candidate) => candidate.name === name);
  return [Math.round(object.x * 100) / 100, Math.round(object.y * 100) / 100];
};

test('a phone turned upright mid-slide is covered until it is turned back, then lays the game out again and plays on', async () => {
  const { context, page } = await gamePage(game, phone);
  await toTitle(page);

  // Turned upright while the select screen slides in, held still so the turn lands mid-slide.
  await tapNamed(page, 'play');
  await waitForDump(page, (dump) => dump.state === 'select' && !dump.buttonsActive);
  await hold(page, true);
  const upright = await turn(page, phone.viewport.height, phone.viewport.width);
  await hold(page, false);
  assert.equal(upright.originX, 0, 'upright, the game is shown whole across the width');
  assert.ok(upright.originY < 0, 'with bands above and below');
  let state = await waitForScreen(page, 'select');
  // A phone upright: the picture asking to turn it covers the game.
  assert.ok(state.objects.some((object) => object.name === 'turnMe'), 'the turn-me picture is up');
  // The back button stands a fingertip inside the band's top left corner, as far from both edges.
  let [backX, backY] = placeOf(state, 'back');
  assert.ok(backX > 56 && backX === backY, `back at ${backX}, ${backY}`);
  await page.screenshot({ path: path.join(shots, 'phone-upright-select.png') });
  await compareWithWholeRedraw(page, 'upright-select', redrawShots);

  // Turned back, the cover goes and a touch lands where the button is drawn, in the new shape.
  const landscape = await turn(page, phone.viewport.width, phone.viewport.height);
  assert.ok(landscape.originX < 0, 'a long phone on its side has bands left and right');
  state = await waitForScreen(page, 'select');
  assert.ok(!state.objects.some((object) => object.name === 'turnMe'), 'the turn-me picture is gone');
  [backX, backY] = placeOf(state, 'back');
  assert.ok(Math.abs(backX - landscape.originX - backY) < 0.01, `back at x ${backX}, by the new left edge`);
  assert.ok(backY > 33, 'a fingertip inside the top edge');
  await tapNamed(page, 'colors');
  await waitForDump(page, (dump) => dump.state === 'match' && !dump.buttonsActive);
  state = await waitForScreen(page, 'match');
  await page.screenshot({ path: path.join(shots, 'phone-turned-back-match.png') });
  await compareWithWholeRedraw(page, 'turned-back-match', redrawShots);

  await tapNamed(page, 'numChosen');
  await waitForScreen(page, 'range');
  assert.deepEqual(page.problems, []);
  await context.close();
});

// On WebGL the browser redraws only what changed into its retained frame. After each screen that
// closes on the way from launch to a board, the game is held still and the canvas, as drawn in
// part, must equal the same moment redrawn whole, to the pixel. Every wait is on the program's own
// state and frame counts.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { serve, launch, buildDir } from './harness.mjs';
import { gameSite, newGameContext, openGame, tapNamed, toTitle, waitForDump } from './game.mjs';

const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const shots = path.join(buildDir, 'redraw-shots');

let server;
let browser;
before(async () => {
  mkdirSync(shots, { recursive: true });
  server = await serve(gameSite);
  browser = await launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

const frameCounts = (page) => page.evaluate(() => window.flindleTest.frameCounts());
const waitForCount = (page, field, above) =>
  page.waitForFunction(([field, above]) => window.flindleTest.frameCounts()[field] > above, [field, above], {
    polling: 'raf',
  });

// Pixels that differ between two PNG screenshots, counted by the browser's own decoder.
async function differingPixels(page, first, second) {
  return page.evaluate(
    async ([first, second]) => {
      const decode = async (base64) => {
        const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      };
      const [a, b] = [await decode(first), await decode(second)];
      if (a.length !== b.length) return -1;
      let count = 0;
      for (let i = 0; i < a.length; i += 4)
        if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) ++count;
      return count;
    },
    [first.toString('base64'), second.toString('base64')]
  );
}

// Holds the game still at this moment, shoots the canvas as drawn in part, has the same moment
// redrawn whole and shoots it again; the game goes on with partial redraws afterwards.
async function compareWithWholeRedraw(page, moment) {
  await page.evaluate(() => window.flindleTest.hold(true));
  // A frame that has run since holding has stepped nothing: what is shown was drawn in part.
  await waitForCount(page, 'animationFrames', (await frameCounts(page)).animationFrames + 1);
  const partial = await page.screenshot({ path: path.join(shots, `${moment}-partial.png`) });
  const { drawnWhole } = await frameCounts(page);
  await page.evaluate(() => window.flindleTest.setPartialRedraws(false));
  await waitForCount(page, 'drawnWhole', drawnWhole);
  const whole = await page.screenshot({ path: path.join(shots, `${moment}-whole.png`) });
  await page.evaluate(() => {
    window.flindleTest.setPartialRedraws(true);
    window.flindleTest.hold(false);
  });
  assert.equal(await differingPixels(page, partial, whole), 0, `${moment}: partial and whole redraws differ`);
}

test('after each screen closes, the canvas drawn in part equals it redrawn whole', async () => {
  const context = await newGameContext(browser, phone);
  const page = await openGame(context, server.url);

  // A fresh install opens with the promotion offer over the title; its surround closes it.
  assert.ok(await toTitle(page), 'a fresh install shows the promotion offer');
  await waitForDump(page, (dump) => !dump.objects.some((o) => o.name === 'promoExit' && o.alpha > 0));
  await compareWithWholeRedraw(page, 'offer-closed');

  // The menus close one after another on the way to a board.
  for (const name of ['play', 'shapes', 'picturesChosen', 'showMeChosen']) await tapNamed(page, name);
  await waitForDump(
    page,
    (dump) => dump.state === 'game' && dump.buttonsActive && dump.cards.length > 0 && dump.cards.every((c) => !c.flipping)
  );
  await compareWithWholeRedraw(page, 'board-dealt');

  // Back from the board: the board closes under the menu it came from.
  await tapNamed(page, 'back');
  await waitForDump(page, (dump) => dump.buttonsActive && dump.state !== 'game');
  await compareWithWholeRedraw(page, 'board-left');

  const counts = await frameCounts(page);
  assert.ok(counts.drawn > counts.drawnWhole, `frames drawn only in part: ${counts.drawn - counts.drawnWhole}`);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The game itself in the browser: a phone and a tablet play a numbers game by touch through two
// boards and back to the title; a TV box's edition is played by keys alone; a reload with the
// network cut still plays. Screenshots go to build-web/journey-shots.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { phone, tablet } from './harness.mjs';
import {
  servedGame,
  shots,
  gamePage,
  waitForGame,
  waitForDump,
  waitForScreen,
  shown,
  tapNamed,
  touchContent,
  toTitle,
  solveBoard,
} from './game.mjs';

const game = servedGame();

const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) });
const numbersUpToThree = ['play', 'colors', 'numChosen', 'upToThree', 'traditionalChosen'];

const touchDevices = [
  ['phone', phone],
  ['tablet', tablet],
];

// Each journey has a context (and so a record and a cache) of its own, and they mostly wait on the
// game's animations: run side by side.
describe('the game journeys', { concurrency: true }, () => {
  for (const [name, device] of touchDevices) {
    test(`a ${name} plays two boards of a numbers game by touch and goes back to the title`, async () => {
      const { context, page } = await gamePage(game, device);
      assert.ok(await toTitle(page), 'a fresh install greets with the promotion offer');
      const title = await waitForDump(page, (dump) => dump.state === 'title');
      assert.ok(!shown(title, 'promoExit') && !shown(title, 'promoApp'), 'the closed offer has gone');
      await shot(page, `${name}-title`);

      for (const button of numbersUpToThree) await tapNamed(page, button);
      let board = await waitForDump(page, (dump) => dump.state === 'game' && dump.cards.length > 0);
      assert.ok(board.cards.every((card) => card.picture === 'number'));
      await shot(page, `${name}-board`);
      await solveBoard(page, () => shot(page, `${name}-card-turned`));
      // The next board is dealt on the same screen.
      board = await solveBoard(page);
      await shot(page, `${name}-second-board-done`);

      await waitForDump(page, (dump) => dump.cards.length > 0 && dump.cards.every((card) => !card.removing));
      await tapNamed(page, 'back');
      await waitForScreen(page, 'select');
      await tapNamed(page, 'back');
      const back = await waitForScreen(page, 'title');
      assert.ok(back.cards.length === 0 && !shown(back, 'promoExit'));
      await shot(page, `${name}-back-at-title`);
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }

  test('"Amazon FTV" in a desktop-sized page is played by keys alone to a picked card', async () => {
    const { context, page } = await gamePage(game, { viewport: { width: 1280, height: 720 } }, '?edition=Amazon%20FTV');
    // A TV box offers nothing upfront; Enter is the remote's select, the arrows its cursor.
    await waitForScreen(page, 'title');
    await shot(page, 'tv-title');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'select');
    await page.keyboard.press('Enter'); // the numbers, where the cursor starts
    await waitForScreen(page, 'match');
    // The cursor starts on the groups game; up wraps round to the numbers alone.
    await page.keyboard.press('ArrowUp');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'range');
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'mode');
    await page.keyboard.press('Enter');
    const board = await waitForDump(
      page,
      (dump) => dump.buttonsActive && dump.state === 'game' && dump.cards.length > 0 && dump.cards.every((c) => !c.flipping)
    );
    assert.ok(board.cards.every((card) => card.picture === 'number'), 'the arrow moved the cursor to the numbers');
    assert.ok(!shown(board, 'back') && !shown(board, 'openParentsMenu'), 'no touch buttons on a TV');
    await page.keyboard.press('Enter');
    const picked = await waitForDump(page, (dump) => dump.cards.some((card) => card.selected));
    assert.equal(picked.cards.filter((card) => card.selected).length, 1);
    await shot(page, 'tv-card-picked');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('with the network cut after the first visit, a reload still plays', async () => {
    const { context, page } = await gamePage(game, phone);
    // The worker controls the page once it has cached the page and the program, and has stored
    // the packages the page loaded.
    await page.evaluate(() => navigator.serviceWorker.ready);
    // (After the first screen has opened, on a busy machine well past the default bound.)
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null && window.flindleTest.packagesStored(), null, {
      timeout: 120000,
    });

    await context.unrouteAll();
    await context.setOffline(true);
    const origin = new URL(game.server.url).origin;
    const failed = [];
    page.on('requestfailed', (request) => failed.push(request.url()));
    await page.reload();
    await waitForGame(page);
    await toTitle(page);
    for (const button of numbersUpToThree) await tapNamed(page, button);
    const board = await waitForDump(
      page,
      (dump) => dump.buttonsActive && dump.state === 'game' && dump.cards.length > 0 && dump.cards.every((c) => !c.flipping)
    );
    await touchContent(page, board.cards[0].cx, board.cards[0].cy);
    await waitForDump(page, (dump, id) => dump.cards.some((c) => c.id === id && c.selected), board.cards[0].id);
    await shot(page, 'offline-card-turned');
    assert.deepEqual(failed.filter((url) => url.startsWith(origin)), []);
    // The promotion server is out of reach too; only its refusal may show.
    assert.deepEqual(page.problems.filter((problem) => !/ERR_INTERNET_DISCONNECTED/.test(problem)), []);
    await context.close();
  });
});

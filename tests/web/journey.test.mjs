// The game itself in the browser, on a phone-sized touch page: from the title through the menus
// to a numbers game, a whole board solved by tapping the dumped cards, with no console error and
// no missing resource; a reload keeps the saved record. Every wait is on what the dump reports.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { serve, launch, buildDir } from './harness.mjs';

const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const shots = path.join(buildDir, 'journey-shots');
const recordFile = '/documents/savedData.txt';

let server;
let browser;
before(async () => {
  server = await serve(path.join(buildDir, 'site'));
  browser = await launch();
});
after(async () => {
  await browser.close();
  await server.close();
});

// The maker's promotion server answers nothing usable here, as when it is down: the kit falls
// back to its defaults. Answered rather than refused, so the console stays clean.
async function phoneContext() {
  const context = await browser.newContext(phone);
  await context.route(/^https:\/\/kit\./, (route) =>
    route.fulfill({ status: 200, body: '', headers: { 'Access-Control-Allow-Origin': '*' } })
  );
  return context;
}

async function openGame(context) {
  const page = await context.newPage();
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.text().includes('missing resource')) page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400) page.problems.push(`${response.status()} ${response.url()}`);
  });
  await page.goto(server.url);
  await page.waitForFunction(() => window.flindleTest.ready());
  return page;
}

const dump = (page) => page.evaluate(() => window.flindleTest.dump());

// Waits until the dump satisfies the condition (a function of the dump, run in the page).
async function waitForDump(page, condition, arg) {
  const handle = await page.waitForFunction(
    ([source, arg]) => {
      const state = window.flindleTest.dump();
      return new Function('dump', 'arg', `return (${source})(dump, arg);`)(state, arg) ? state : null;
    },
    [condition.toString(), arg],
    // The time-out only ends a test that has already gone wrong.
    { timeout: 60000, polling: 'raf' }
  );
  return handle.jsonValue();
}

// A content point as a touch on the page: through the content's scale to the drawing buffer,
// then to the canvas's place on the page.
async function touchContent(page, x, y) {
  const point = await page.evaluate(([x, y]) => {
    const area = window.flindleTest.contentArea();
    const box = document.getElementById('canvas').getBoundingClientRect();
    return [
      box.left + ((x - area.originX) * area.scale * box.width) / area.screenWidth,
      box.top + ((y - area.originY) * area.scale * box.height) / area.screenHeight,
    ];
  }, [x, y]);
  await page.touchscreen.tap(point[0], point[1]);
}

// Taps a named object once input is open and it is showing.
async function tapNamed(page, name) {
  const state = await waitForDump(
    page,
    (dump, name) => dump.buttonsActive && dump.objects.some((object) => object.name === name && object.alpha > 0.5),
    name
  );
  const object = state.objects.findLast((candidate) => candidate.name === name);
  await touchContent(page, object.x, object.y);
}

// From launch to the settled title: a fresh install first shows the promotion offer.
async function toTitle(page) {
  const state = await waitForDump(page, (dump) => dump.buttonsActive && ['title', 'PromoMenu'].includes(dump.state));
  if (state.state === 'PromoMenu') {
    // The backdrop closes the offer; its middle lies under the offer's window, so beside that.
    const backdrop = state.objects.find((object) => object.name === 'promoExit');
    await touchContent(page, backdrop.x + 330, backdrop.y);
    await waitForDump(page, (dump) => dump.buttonsActive && dump.state === 'title');
  }
}

async function launchCount(page) {
  const text = await page.evaluate((file) => {
    try {
      return new TextDecoder().decode(window.Module.FS.readFile(file));
    } catch (error) {
      return null;
    }
  }, recordFile);
  return text === null ? 0 : JSON.parse(text).appOpenNum;
}

test('a phone plays a numbers game by touch from the title to a finished board', async () => {
  const context = await phoneContext();
  const page = await openGame(context);
  await toTitle(page);
  await page.screenshot({ path: path.join(shots, 'phone-title.png') });
  for (const name of ['play', 'colors', 'numChosen', 'upToThree', 'traditionalChosen']) await tapNamed(page, name);

  let board = await waitForDump(
    page,
    (dump) => dump.state === 'game' && dump.cards.length > 0 && dump.cards.every((card) => !card.flipping && !card.removing)
  );
  await page.screenshot({ path: path.join(shots, 'phone-board.png') });
  const pairs = new Set(board.cards.map((card) => card.pair)).size;
  for (let found = 0; found < pairs; ++found) {
    const card = board.cards.find((candidate) => !candidate.removing && !candidate.selected);
    const partner = board.cards.find((other) => other.id !== card.id && other.pair === card.pair);
    for (const [index, chosen] of [card, partner].entries()) {
      const ready = await waitForDump(
        page,
        (dump, id) => dump.buttonsActive && dump.cards.some((c) => c.id === id && !c.flipping),
        chosen.id
      );
      const current = ready.cards.find((c) => c.id === chosen.id);
      await touchContent(page, current.cx, current.cy);
      if (index === 0) await waitForDump(page, (dump, id) => dump.cards.some((c) => c.id === id && c.selected), chosen.id);
      if (found === 0 && index === 0) await page.screenshot({ path: path.join(shots, 'phone-card-turned.png') });
    }
    board = await waitForDump(
      page,
      (dump, id) => dump.cards.length === 0 || dump.cards.some((c) => c.id === id && c.removing) || dump.balloons.length > 0,
      partner.id
    );
    if (board.cards.length === 0) break;
  }
  // The board is done when every card has gone or the reward's balloons are up.
  const finished = await waitForDump(
    page,
    (dump) => dump.balloons.length > 0 || (dump.cards.length > 0 && dump.cards.every((card) => card.removing))
  );
  assert.ok(finished.balloons.length > 0 || finished.cards.every((card) => card.removing));
  await page.screenshot({ path: path.join(shots, 'phone-finished.png') });
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('a reload keeps the saved record: the launch count goes up by one', async () => {
  const context = await phoneContext();
  const page = await openGame(context);
  await toTitle(page);
  await page.waitForFunction((file) => {
    try {
      window.Module.FS.stat(file);
      return window.flindleTest.documentsSynced() > 0;
    } catch (error) {
      return false;
    }
  }, recordFile);
  const first = await launchCount(page);
  assert.ok(first >= 1, `launch count ${first}`);

  await page.reload();
  await page.waitForFunction(() => window.flindleTest.ready());
  // Launched again: the count is saved when the program has settled on its first screen.
  await waitForDump(page, (dump) => dump.buttonsActive);
  assert.equal(await launchCount(page), first + 1);
  assert.deepEqual(page.problems, []);
  await context.close();
});

// The browser edition as a page a family keeps open: odd addresses still start the game, keys and
// the back gesture leave every offer and the gate, a hidden page draws and sounds nothing, two tabs
// share the saved record, and a damaged IndexedDB entry stops neither the start nor later saves.
// Every wait is on the program's dump, its frame counts or what IndexedDB holds.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { phone } from './harness.mjs';
import {
  servedGame,
  newGameContext,
  gamePage,
  openGame,
  waitForGame,
  waitForDump,
  waitForScreen,
  shown,
  tapNamed,
  storedDocuments,
  waitForStored,
  writeStoredEntry,
  recordIn,
} from './game.mjs';

const game = servedGame();

const tvBrowser = { viewport: { width: 1920, height: 1080 } };

// The first screen that takes input: the title, or the promotion offer of a first launch.
const firstScreen = (page) =>
  waitForDump(page, (dump) => dump.buttonsActive && ['title', 'PromoMenu', 'RateMenu'].includes(dump.state));

// Collects the console's warnings, for the ones the program prints about the address.
function watchWarnings(page) {
  page.warnings = [];
  page.on('console', (message) => {
    if (message.type() === 'warning') page.warnings.push(message.text());
  });
}

// A number of the page's own animation frames, so that the program's loop has had its chances.
const pageFrames = (page, count) =>
  page.evaluate(
    (count) =>
      new Promise((resolve) => {
        const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
        next(count);
      }),
    count
  );

describe('odd addresses', { concurrency: true }, () => {
  // query, whether the edition is the default one (whose first launch offers the promotion), and
  // whether the program warns about a value it did not use.
  const cases = [
    ['?edition=amazon%20ftv', false, false],
    ['?edition=AmazonFTV', false, false],
    ['?edition=%20google%20PLAY%20', true, false],
    ['?edition=Nokia', true, true],
    ['?edition=--help', true, true],
    ['?edition=%00%FF', true, true],
    ['?edition=', true, false],
    ['?edition=Ouya&edition=Samsung', false, false],
    ['?country=--simulator&device-model=%3Cscript%3E&platform=', true, false],
    ['?bundle-id=' + 'x'.repeat(5000), true, false],
    ['?simulator=no&unknown=1', true, false],
  ];
  for (const [query, isDefault, warns] of cases) {
    test(`${query.slice(0, 60)} starts the game`, async () => {
      const context = await newGameContext(game.browser, tvBrowser);
      const page = await context.newPage();
      watchWarnings(page);
      await page.goto(game.server.url + query);
      await page.waitForFunction(() => window.flindleTest.ready(), null, { timeout: 60000 });
      const state = await firstScreen(page);
      // The default edition offers the promotion at its first launch; a TV box never does.
      assert.equal(state.state === 'PromoMenu', isDefault, `${query}: ${state.state}`);
      const warned = page.warnings.some((text) => text.includes('the default is used instead'));
      assert.equal(warned, warns, page.warnings.join('\n'));
      await context.close();
    });
  }
});

describe('keys alone', { concurrency: true }, () => {
  test('Escape, Backspace and the back gesture leave the offer and the gate', async () => {
    const { context, page } = await gamePage(game, { ...tvBrowser, hasTouch: true });
    await waitForScreen(page, 'PromoMenu');
    // Enter is a touch on the offer's window: the gate opens towards its link, and back returns.
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'parentalGate');
    await page.keyboard.press('Backspace');
    await waitForScreen(page, 'PromoMenu');
    // The offer takes keys again once input opens after the gate, as it takes touches.
    await waitForDump(
      page,
      (dump) => dump.buttonsActive && !dump.objects.some((o) => o.name === 'gateExit' && o.alpha > 0)
    );
    await page.keyboard.press('Escape');
    await waitForScreen(page, 'title');

    await tapNamed(page, 'openParentsMenu');
    await waitForScreen(page, 'parentalGate');
    await page.keyboard.press('Backspace');
    await waitForScreen(page, 'title');

    await tapNamed(page, 'openParentsMenu');
    await waitForScreen(page, 'parentalGate');
    await page.goBack();
    await waitForScreen(page, 'title');
    assert.equal(new URL(page.url()).host, new URL(game.server.url).host, 'the back gesture stayed on the page');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

// The cursor ring keys put on a button: where a dump shows it, around the named object's middle.
const ringOn = (page, name) =>
  waitForDump(
    page,
    (dump, name) => {
      const ring = dump.objects.find((o) => o.name === 'keyCursor');
      const button = dump.objects.findLast((o) => o.name === name && o.alpha > 0);
      return ring && button && Math.abs(ring.x - button.x) < 1 && Math.abs(ring.y - button.y) < 1;
    },
    name
  );
const slotsTyped = (dump) => dump.texts.filter((t) => /^[0-9]$/.test(t.text)).length;

describe('keys move a cursor', { concurrency: true }, () => {
  // Each edition with touch, as a keyboard alone meets it: the first launch's offer where there
  // is one (else the gate, opened by a tap from the title).
  for (const edition of ['Google Play', 'Amazon', 'iTunes', 'Samsung']) {
    test(`${edition}: open, move, press and close by keys`, async () => {
      const { context, page } = await gamePage(game, { ...tvBrowser, hasTouch: true }, `?edition=${encodeURIComponent(edition)}`);
      const first = await firstScreen(page);
      const below = first.state;
      if (below === 'PromoMenu') {
        await page.keyboard.press('ArrowRight');
        await ringOn(page, 'promoApp');
        await page.keyboard.press('Enter');
      } else if (below === 'RateMenu') {
        await page.keyboard.press('ArrowRight');
        await ringOn(page, 'rateApp');
        await page.keyboard.press('Enter');
      } else {
        await tapNamed(page, 'openParentsMenu');
      }
      await waitForScreen(page, 'parentalGate');
      await page.keyboard.press('ArrowRight');
      await ringOn(page, '1');
      await page.keyboard.press('ArrowDown');
      await ringOn(page, '6');
      const before = slotsTyped(await waitForDump(page, () => true));
      await page.keyboard.press('Enter');
      await waitForDump(page, (dump, before) => dump.texts.filter((t) => /^[0-9]$/.test(t.text)).length > before, before);
      await page.keyboard.press('Escape');
      await waitForScreen(page, below);
      if (below !== 'title') {
        await page.keyboard.press('Backspace');
        await waitForScreen(page, 'title');
      }
      assert.ok(!(await waitForDump(page, () => true)).objects.some((o) => o.name === 'keyCursor'), 'no ring left');
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }
});

describe('the first input', { concurrency: true }, () => {
  test('a key first, in a browser without touch: a remote drives the game, as on a TV box', async () => {
    const { context, page } = await gamePage(game, tvBrowser);
    await waitForScreen(page, 'PromoMenu');
    // The key closes the offer: a remote-driven device shows none, nor the parents' button.
    await page.keyboard.press('Enter');
    const title = await waitForScreen(page, 'title');
    assert.ok(!shown(title, 'openParentsMenu'));
    await page.keyboard.press('Enter');
    await waitForScreen(page, 'select');
    await page.keyboard.press('Enter'); // the numbers, where the cursor starts
    const match = await waitForScreen(page, 'match');
    assert.ok(!shown(match, 'back'), 'no touch buttons, as on a TV');
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a tap first, in a browser with touch: touch play, whose keys leave the offer', async () => {
    const { context, page } = await gamePage(game, { ...tvBrowser, hasTouch: true });
    await waitForScreen(page, 'PromoMenu');
    await page.touchscreen.tap(5, 5);
    const title = await waitForScreen(page, 'title');
    await waitForDump(page, (dump) => dump.objects.some((o) => o.name === 'openParentsMenu' && o.alpha > 0.5));
    assert.equal(title.state, 'title');
    await tapNamed(page, 'play');
    await waitForScreen(page, 'select');
    // The back button of touch play comes in.
    await waitForDump(page, (dump) => dump.objects.some((o) => o.name === 'back' && o.alpha > 0.5));
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('a hidden page', () => {
  test('draws nothing, suspends its audio and comes back without a burst of steps', async () => {
    const { context, page } = await gamePage(game, phone);
    await firstScreen(page);
    // A gesture starts the sound.
    await page.touchscreen.tap(5, 5);
    await page.waitForFunction(() => window.Module.SDL2 && window.Module.SDL2.audioContext.state === 'running');
    const visibility = (hidden) =>
      page.evaluate((hidden) => {
        Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (hidden ? 'hidden' : 'visible') });
        document.dispatchEvent(new Event('visibilitychange'));
      }, hidden);

    await visibility(true);
    const hidden = await page.evaluate(() => window.flindleTest.frameCounts());
    assert.equal(hidden.hidings, 1);
    await pageFrames(page, 60);
    const later = await page.evaluate(() => window.flindleTest.frameCounts());
    assert.equal(later.animationFrames, hidden.animationFrames, 'no frame runs while hidden');
    assert.equal(later.drawn, hidden.drawn);
    assert.equal(await page.evaluate(() => window.Module.SDL2.audioContext.state), 'suspended');

    await visibility(false);
    const back = await page.waitForFunction(
      (frames) => {
        const counts = window.flindleTest.frameCounts();
        return counts.animationFrames > frames ? counts : null;
      },
      later.animationFrames,
      { polling: 'raf' }
    );
    // The time away is not owed: the first frame back runs a step or so, not a burst of five.
    assert.ok((await back.jsonValue()).resumedSteps <= 2);
    await page.waitForFunction(() => window.Module.SDL2.audioContext.state === 'running');
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

describe('the canvas', () => {
  test('holds at most two device pixels per CSS pixel on a 3x phone', async () => {
    const { context, page } = await gamePage(game, phone);
    await firstScreen(page);
    const size = await page.evaluate(() => {
      const canvas = document.getElementById('canvas');
      return { width: canvas.width, height: canvas.height, area: window.flindleTest.contentArea() };
    });
    assert.deepEqual([size.width, size.height], [1624, 750]);
    assert.deepEqual([size.area.screenWidth, size.area.screenHeight], [1624, 750], 'the game is laid out for it');
    await context.close();
  });
});

// The page picks the picture scale to load before the program runs, by its own copy of the rule the
// program draws with: both see the same canvas, so they must agree on every screen. Screens at the
// rule's edges: the 1.5 and 3 scale steps, a 1.5 aspect (filled) and just over it (fitted), portrait,
// a fractional ratio, and a 3x ratio that the two-pixel cap keeps from the largest pictures.
describe('the picture scale', { concurrency: true }, () => {
  const screens = [
    [812, 375, 3, '@2x'],
    [1024, 768, 2, '@4x'],
    [600, 450, 3, '@2x'],
    [1536, 1152, 1, '@4x'],
    [768, 576, 1, '@2x'],
    [767, 575, 1, ''],
    [768, 512, 1, '@2x'],
    [769, 512, 1, ''],
    [512, 768, 1, ''],
    [640, 400, 1.5, '@2x'],
  ];
  for (const [width, height, ratio, expected] of screens) {
    test(`${width}x${height} at ${ratio}x: the page loads the scale the program draws with`, async () => {
      const { context, page } = await gamePage(game, { viewport: { width, height }, deviceScaleFactor: ratio });
      const [loaded, drawn] = await page.evaluate(() => [window.flindleTest.pictureScale(), window.flindleTest.contentArea().imageSuffix]);
      assert.deepEqual({ loaded, drawn }, { loaded: expected, drawn: expected });
      await context.close();
    });
  }
});

describe('storage', { concurrency: true }, () => {
  test('two tabs opened together both count their launch', async () => {
    const context = await newGameContext(game.browser, { ...phone, serviceWorkers: 'block' });
    const [first, second] = await Promise.all([openGame(context, game.server.url), openGame(context, game.server.url)]);
    await Promise.all([firstScreen(first), firstScreen(second)]);
    const stored = await waitForStored(first, (files) => recordIn(files)?.appOpenNum === 2);
    assert.equal(recordIn(stored).appOpenNum, 2);
    // A third launch in the first tab counts on top of both.
    await first.reload();
    await waitForGame(first);
    await firstScreen(first);
    assert.equal(recordIn(await waitForStored(first, (files) => recordIn(files)?.appOpenNum === 3)).appOpenNum, 3);
    assert.deepEqual(first.problems, []);
    assert.deepEqual(second.problems, []);
    await context.close();
  });

  const record = `'{"enableSounds":true,"enableMusic":false,"enableVoice":true,"enablePromo":true,"appOpenNum":4,"showPopupAt":0}'`;
  const damaged = [
    ['no mode', `{ timestamp: new Date(), contents: new TextEncoder().encode(${record}) }`],
    ['a text timestamp', `{ timestamp: 'noon', mode: 33206, contents: new TextEncoder().encode(${record}) }`],
    ['text contents', `{ timestamp: new Date(), mode: 33206, contents: ${record} }`],
    ['a folder mode for a file', `{ timestamp: new Date(), mode: 'dir', contents: null }`],
    ['not an object', `${record}`],
    ['a number', `42`],
  ];
  for (const [name, value] of damaged) {
    test(`an entry with ${name} is kept aside and later saves land`, async () => {
      let { context, page } = await gamePage(game, { ...phone, serviceWorkers: 'block' });
      await waitForStored(page, (files) => 'savedData.txt' in files);
      await page.close();
      await writeStoredEntry(context, game.server.url, '/documents/savedData.txt', value);

      page = await openGame(context, game.server.url);
      await firstScreen(page);
      // Started from the defaults, counted and saved: the record is whole again.
      const files = await waitForStored(page, (files) => recordIn(files)?.appOpenNum >= 1);
      assert.ok('savedData.txt.unread' in files, Object.keys(files).join(', '));
      assert.ok(files['savedData.txt.unread'].length > 0, 'what the entry held is kept');
      // Every entry IndexedDB holds is whole, so the next visit loads.
      page = await openGame(context, game.server.url);
      await firstScreen(page);
      const again = await waitForStored(page, (files) => recordIn(files)?.appOpenNum >= 2);
      assert.ok(recordIn(again).appOpenNum >= 2);
      assert.deepEqual(page.problems, []);
      await context.close();
    });
  }
});

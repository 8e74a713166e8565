// Playing the game's own site as a family would: touches and keys on the page, every wait on what
// the program's dump (window.flindleTest.dump(), the runner's JSON) or its IndexedDB reports.
import assert from 'node:assert/strict';
import { mkdirSync } from 'node:fs';
import path from 'node:path';
import { buildDir, servedSite } from './harness.mjs';

export const gameSite = path.join(buildDir, 'site');
export const shots = path.join(buildDir, 'journey-shots');
export const recordFile = '/documents/savedData.txt';
export const redrawShots = path.join(buildDir, 'redraw-shots');

// The game's site served and Chromium started for the tests of one file (see servedSite).
export const servedGame = () => servedSite(gameSite);

// Every pixel read-back from the GPU (WebGL's readPixels, getImageData on a 2D canvas made
// without willReadFrequently, which lives on the GPU) is reported on the console as an error, so a
// test that holds its page to no problems holds it to no read-backs.
function reportReadbacks() {
  const report = (what) => console.error(`GPU read-back: ${what}`);
  for (const type of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!type) continue;
    const readPixels = type.prototype.readPixels;
    type.prototype.readPixels = function (...args) {
      report('readPixels');
      return readPixels.apply(this, args);
    };
  }
  const onCpu = new WeakSet();
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes, ...rest) {
    const context = getContext.call(this, type, attributes, ...rest);
    if (context && type === '2d' && attributes && attributes.willReadFrequently) onCpu.add(context);
    return context;
  };
  const getImageData = CanvasRenderingContext2D.prototype.getImageData;
  CanvasRenderingContext2D.prototype.getImageData = function (...args) {
    if (!onCpu.has(this)) report('getImageData');
    return getImageData.apply(this, args);
  };
}

// The maker's promotion server answers nothing usable here, as when it is down: the kit falls
// back to its defaults. Answered rather than refused, so the console stays clean.
export async function newGameContext(browser, device = {}) {
  const context = await browser.newContext(device);
  await context.addInitScript(reportReadbacks);
  await context.route(/^https:\/\/kit\./, (route) =>
    route.fulfill({ status: 200, body: '', headers: { 'Access-Control-Allow-Origin': '*' } })
  );
  return context;
}

// Console errors, missing resources, page errors and 4xx/5xx answers, for the test to check.
export function watchProblems(page) {
  page.problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error' || message.text().includes('missing resource')) page.problems.push(message.text());
  });
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('response', (response) => {
    if (response.status() >= 400) page.problems.push(`${response.status()} ${response.url()}`);
  });
}

// A context of its own (record, cache) in the served game's browser, with the game open at the
// site's address and this query.
export async function gamePage(game, device = {}, query = '') {
  const context = await newGameContext(game.browser, device);
  const page = await openGame(context, game.server.url + query);
  return { context, page };
}

export async function openGame(context, url) {
  const page = await context.newPage();
  watchProblems(page);
  await page.goto(url);
  await waitForGame(page);
  return page;
}

export const waitForGame = (page) => page.waitForFunction(() => window.flindleTest.ready());

export const dump = (page) => page.evaluate(() => window.flindleTest.dump());

// Waits until the dump satisfies the condition (a function of the dump, run in the page) and
// returns that dump.
export async function waitForDump(page, condition, arg) {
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

export const waitForScreen = (page, state) =>
  waitForDump(page, (dump, state) => dump.buttonsActive && dump.state === state, state);

export const shown = (state, name) => state.objects.some((object) => object.name === name && object.alpha > 0);

// A content point as a touch on the page: through the content's scale to the drawing buffer,
// then to the canvas's place on the page.
export async function touchContent(page, x, y) {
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
export async function tapNamed(page, name) {
  const state = await waitForDump(
    page,
    (dump, name) => dump.buttonsActive && dump.objects.some((object) => object.name === name && object.alpha > 0.5),
    name
  );
  const object = state.objects.findLast((candidate) => candidate.name === name);
  await touchContent(page, object.x, object.y);
}

// From launch to the settled title; a due promotion offer is closed by its dimmed backdrop (whose
// middle lies under the offer's window, so right of that, where every screen shape has it) as
// soon as it takes touches. Returns whether an offer was shown.
export async function toTitle(page) {
  const state = await waitForDump(page, (dump) => dump.buttonsActive && ['title', 'PromoMenu'].includes(dump.state));
  if (state.state === 'PromoMenu') {
    const backdrop = state.objects.find((object) => object.name === 'promoExit');
    await touchContent(page, backdrop.x + 200, backdrop.y);
  }
  // Settled: the play logo has come in whole.
  await waitForDump(
    page,
    (dump) => dump.buttonsActive && dump.state === 'title' && dump.objects.some((o) => o.name === 'playLogo' && o.alpha === 1)
  );
  return state.state === 'PromoMenu';
}

// Every pair of the board on screen found by tapping its dumped cards; returns once each card is
// on its way out.
export async function solveBoard(page, onFirstTurn = async () => {}) {
  let board = await waitForDump(
    page,
    (dump) =>
      dump.state === 'game' && dump.cards.length > 0 && dump.cards.every((card) => !card.flipping && !card.removing)
  );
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
      if (found === 0 && index === 0) await onFirstTurn();
    }
    board = await waitForDump(
      page,
      (dump, id) => dump.cards.length === 0 || dump.cards.some((c) => c.id === id && c.removing),
      partner.id
    );
  }
  return waitForDump(page, (dump) => dump.cards.length === 0 || dump.cards.every((card) => card.removing));
}

// The parental gate from the title, passed as a parent would: the three number words read off the
// screen and typed on its keypad.
const gateWords = ['ZERO', 'ONE', 'TWO', 'THREE', 'FOUR', 'FIVE', 'SIX', 'SEVEN', 'EIGHT', 'NINE'];
export async function openParentsMenu(page) {
  await tapNamed(page, 'openParentsMenu');
  const isWordsLine = (text, words) => {
    const parts = text.split(' ');
    return parts.length === 3 && parts.every((part) => words.includes(part));
  };
  const gate = await waitForDump(
    page,
    (dump, [source, words]) =>
      dump.buttonsActive &&
      dump.state === 'parentalGate' &&
      dump.texts.some((text) => new Function(`return (${source})`)()(text.text, words)),
    [isWordsLine.toString(), gateWords]
  );
  const line = gate.texts.find((text) => isWordsLine(text.text, gateWords)).text;
  for (const word of line.split(' ')) await tapNamed(page, String(gateWords.indexOf(word)));
  return waitForScreen(page, 'parentsMenu');
}

// The documents folder as IndexedDB holds it (what the next visit starts from): file name → text.
// Run in the page.
function readStoredDocuments() {
  return new Promise((resolve, reject) => {
    const open = indexedDB.open('/documents');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      if (!db.objectStoreNames.contains('FILE_DATA')) {
        db.close();
        return resolve({});
      }
      const files = {};
      const cursor = db.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const entry = cursor.result;
        if (!entry) {
          db.close();
          return resolve(files);
        }
        if (entry.value.contents) files[entry.key.replace('/documents/', '')] = new TextDecoder().decode(entry.value.contents);
        entry.continue();
      };
    };
  });
}

export const storedDocuments = (page) => page.evaluate(readStoredDocuments);

// Writes an IndexedDB entry of the documents folder between visits, from a page of the site that
// runs no program. `made` is the entry's source, an expression of the one stored there (`entry`,
// undefined where there is none), run in the page: dates and byte arrays do not cross from the
// test as themselves.
export async function writeStoredEntry(context, siteUrl, key, made) {
  const page = await context.newPage();
  await page.goto(`${siteUrl}manifest.webmanifest`);
  await page.evaluate(
    ([key, made]) =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/documents');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const db = open.result;
          const transaction = db.transaction('FILE_DATA', 'readwrite');
          transaction.oncomplete = () => {
            db.close();
            resolve();
          };
          transaction.onabort = () => reject(transaction.error);
          const store = transaction.objectStore('FILE_DATA');
          const read = store.get(key);
          read.onerror = () => reject(read.error);
          read.onsuccess = () => store.put(new Function('entry', `return (${made});`)(read.result), key);
        };
      }),
    [key, made]
  );
  await page.close();
}

// Waits until IndexedDB holds documents satisfying the condition (a function of them) and returns
// them: looked at once an animation frame, as the program writes them back from its frames.
export async function waitForStored(page, condition) {
  // The bound only ends a test that has already gone wrong.
  for (let frame = 0; frame < 3600; ++frame) {
    const files = await storedDocuments(page);
    if (condition(files)) return files;
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
  }
  throw new Error('IndexedDB never held the documents looked for');
}

export function recordIn(files) {
  try {
    return JSON.parse(files['savedData.txt']);
  } catch (error) {
    return null;
  }
}

export const frameCounts = (page) => page.evaluate(() => window.flindleTest.frameCounts());
const waitForCount = (page, field, above) =>
  page.waitForFunction(([field, above]) => window.flindleTest.frameCounts()[field] > above, [field, above], {
    polling: 'raf',
  });

// Pixels that differ between two PNG screenshots, counted by the browser's own decoder.
export async function differingPixels(page, first, second) {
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
export async function compareWithWholeRedraw(page, moment, folder) {
  mkdirSync(folder, { recursive: true });
  await page.evaluate(() => window.flindleTest.hold(true));
  // A frame that has run since holding has stepped nothing: what is shown was drawn in part.
  await waitForCount(page, 'animationFrames', (await frameCounts(page)).animationFrames + 1);
  const partial = await page.screenshot({ path: path.join(folder, `${moment}-partial.png`) });
  const { drawnWhole } = await frameCounts(page);
  await page.evaluate(() => window.flindleTest.setPartialRedraws(false));
  await waitForCount(page, 'drawnWhole', drawnWhole);
  const whole = await page.screenshot({ path: path.join(folder, `${moment}-whole.png`) });
  await page.evaluate(() => {
    window.flindleTest.setPartialRedraws(true);
    window.flindleTest.hold(false);
  });
  assert.equal(await differingPixels(page, partial, whole), 0, `${moment}: partial and whole redraws differ`);
}

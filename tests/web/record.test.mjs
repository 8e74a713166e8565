// The saved record in the browser lives in IndexedDB: a reload counts one more launch and keeps a
// parent's switch, and a damaged record falls back to the defaults and is kept aside, as the
// desktop does. Every wait is on the dump or on what IndexedDB holds.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import {
  servedGame,
  shots,
  newGameContext,
  openGame,
  waitForGame,
  waitForDump,
  shown,
  tapNamed,
  toTitle,
  openParentsMenu,
  storedDocuments,
  waitForStored,
  recordIn,
} from './game.mjs';

const game = servedGame();

const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// Each visit series has a context (and so an IndexedDB) of its own: run side by side.
describe('the saved record', { concurrency: true }, () => {
  test('a reload keeps the saved record: one more launch, and the music switched off stays off', async () => {
    const context = await newGameContext(game.browser, phone);
    const page = await openGame(context, game.server.url);
    await toTitle(page);
    let menu = await openParentsMenu(page);
    assert.ok(shown(menu, 'musicOn') && !shown(menu, 'musicOff'));
    await tapNamed(page, 'musicOn');
    await waitForDump(page, (dump) => dump.objects.some((o) => o.name === 'musicOff' && o.alpha === 1));
    const first = recordIn(
      await waitForStored(page, (files) => recordIn(files)?.enableMusic === false)
    );
    assert.equal(first.appOpenNum, 1);

    await page.reload();
    await waitForGame(page);
    await toTitle(page);
    // Saved on the way to the title, then written back.
    const second = await waitForStored(page, (files) => recordIn(files)?.appOpenNum > 1);
    assert.equal(recordIn(second).appOpenNum, 2);
    menu = await openParentsMenu(page);
    assert.ok(shown(menu, 'musicOff') && !shown(menu, 'musicOn'), 'the parents menu shows the music off');
    await page.screenshot({ path: path.join(shots, 'reload-parents-menu.png') });
    assert.equal(recordIn(await storedDocuments(page)).enableMusic, false);
    assert.deepEqual(page.problems, []);
    await context.close();
  });

  test('a damaged record in IndexedDB falls back to the defaults and is kept aside', async () => {
    // No service worker, which would answer every address of the site with the game's page.
    const context = await newGameContext(game.browser, { ...phone, serviceWorkers: 'block' });
    let page = await openGame(context, game.server.url);
    await waitForStored(page, (files) => 'savedData.txt' in files);
    await page.close();

    // Between visits, with no program running, the stored record's bytes are overwritten.
    const garbage = '\u0000{"appOpenNum": 7, "enableMusic": fa\u00ff';
    const between = await context.newPage();
    await between.goto(`${game.server.url}manifest.webmanifest`);
    await between.evaluate(
      (text) =>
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
            const key = '/documents/savedData.txt';
            const read = store.get(key);
            read.onerror = () => reject(read.error);
            read.onsuccess = () => {
              const entry = read.result;
              entry.contents = new TextEncoder().encode(text);
              entry.timestamp = new Date();
              store.put(entry, key);
            };
          };
        }),
      garbage
    );
    await between.close();

    page = await openGame(context, game.server.url);
    // As a first launch: the offer of a fresh install, the count from the shipped defaults.
    assert.ok(await toTitle(page), 'the promotion offer of a fresh install');
    const files = await waitForStored(page, (files) => 'savedData.txt.unread' in files);
    assert.equal(files['savedData.txt.unread'], garbage, 'the damaged record is kept aside as it was');
    assert.equal(recordIn(files).appOpenNum, 1, 'counted from the shipped defaults');
    await page.screenshot({ path: path.join(shots, 'damaged-record-title.png') });
    assert.deepEqual(page.problems, []);
    await context.close();
  });
});

// The saved record in the browser lives in IndexedDB: a reload counts one more launch and keeps a
// parent's switch, and a damaged record falls back to the defaults and is kept aside, as the
// desktop does. Every wait is on the dump or on what IndexedDB holds.
import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import path from 'node:path';
import { phone } from './harness.mjs';
import {
  servedGame,
  shots,
  gamePage,
  openGame,
  waitForGame,
  waitForDump,
  shown,
  tapNamed,
  toTitle,
  openParentsMenu,
  storedDocuments,
  waitForStored,
  writeStoredEntry,
  recordIn,
} from './game.mjs';

const game = servedGame();

// Each visit series has a context (and so an IndexedDB) of its own: run side by side.
describe('the saved record', { concurrency: true }, () => {
  test('a reload keeps the saved record: one more launch, and the music switched off stays off', async () => {
    const { context, page } = await gamePage(game, phone);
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
    let { context, page } = await gamePage(game, { ...phone, serviceWorkers: 'block' });
    await waitForStored(page, (files) => 'savedData.txt' in files);
    await page.close();

    // Between visits, with no program running, the stored record's bytes are overwritten.
    const garbage = '\u0000{"appOpenNum": 7, "enableMusic": fa\u00ff';
    await writeStoredEntry(
      context,
      game.server.url,
      '/documents/savedData.txt',
      `{ ...entry, contents: new TextEncoder().encode(${JSON.stringify(garbage)}), timestamp: new Date() }`
    );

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

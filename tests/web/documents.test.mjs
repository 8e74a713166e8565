// The documents folder lives in IndexedDB: what a save renamed into place and synced is there
// after a reload, the last of several quick saves wins, and no temporary file is ever stored.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedSite, programPage, waitForProgram, call, probeSite } from './harness.mjs';

const served = servedSite(probeSite);

async function save(page, text) {
  const synced = await page.evaluate(() => window.flindleTest.documentsSynced());
  assert.equal(await call(page, 'probe_save', 'number', ['string'], [text]), 1);
  return synced;
}

async function storedPaths(page) {
  return page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        const open = indexedDB.open('/documents');
        open.onerror = () => reject(open.error);
        open.onsuccess = () => {
          const request = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          request.onsuccess = () => resolve(request.result.map(String));
        };
      })
  );
}

test('a saved record survives a reload, the newest of quick saves wins', async () => {
  const { context, page } = await programPage(served);
  assert.equal(await call(page, 'probe_load', 'text', [], []), '(none)');

  const before = await save(page, '{"launches":1}');
  await save(page, '{"launches":2}');
  await save(page, '{"launches":3}');
  // Three requests, the last two while the first sync runs: two syncs in all, the last with 3.
  await page.waitForFunction((n) => window.flindleTest.documentsSynced() >= n + 2, before);

  await page.reload();
  await waitForProgram(page);
  assert.equal(await call(page, 'probe_load', 'text', [], []), '{"launches":3}');
  const paths = await storedPaths(page);
  assert.ok(paths.includes('/documents/savedData.txt'), paths.join(', '));
  assert.ok(!paths.some((p) => /\.tmp(-|$)/.test(p)), paths.join(', '));
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a record stored but never synced is not there after a reload', async () => {
  const { context, page } = await programPage(served);
  const before = await save(page, '{"kept":true}');
  await page.waitForFunction((n) => window.flindleTest.documentsSynced() > n, before);
  // Written into the folder without a sync, as if the page closed mid-save.
  await page.evaluate(() => window.Module.FS.writeFile('/documents/savedData.txt', '{"kept":false}'));
  await page.reload();
  await waitForProgram(page);
  assert.equal(await call(page, 'probe_load', 'text', [], []), '{"kept":true}');
  await context.close();
});

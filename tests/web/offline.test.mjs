// Installable and offline: the first visit caches the program and every file of the site, a reload
// with the network cut still runs it, and a new build replaces the old cache whole.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { cpSync, mkdtempSync, readFileSync, writeFileSync, readdirSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { servedSite, programPage, waitForProgram, call, probeSite } from './harness.mjs';

// A copy, so the test can lay a new build over it.
const site = mkdtempSync(path.join(os.tmpdir(), 'flindle-site-'));
cpSync(probeSite, site, { recursive: true });
const served = servedSite(site);

const versionOf = () => /const VERSION = '([^']+)'/.exec(readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
const workerFiles = () => JSON.parse(/const FILES = (\[.*\]);/.exec(readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1]);

async function controlled(page) {
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
}

const cacheNames = (page) => page.evaluate(() => caches.keys());
const cachedPaths = (page, name) =>
  page.evaluate(async (name) => {
    const cache = await caches.open(name);
    return (await cache.keys()).map((request) => new URL(request.url).pathname);
  }, name);

test('the first visit caches the whole site and a reload without network still runs', async () => {
  const { context, page } = await programPage(served);
  await controlled(page);
  const version = versionOf();
  assert.deepEqual(await cacheNames(page), ['flindle-' + version]);
  // The page and everything it needs but the worker itself; no compressed copy.
  const shipped = readdirSync(site).filter((file) => !/\.(br|gz)$/.test(file) && !['service-worker.js', 'index.html'].includes(file));
  const expected = workerFiles().map((file) => (file === './' ? '/' : '/' + file));
  assert.deepEqual(expected.slice().sort(), ['/', ...shipped.map((file) => '/' + file)].sort());
  assert.deepEqual((await cachedPaths(page, 'flindle-' + version)).sort(), expected.sort());

  await call(page, 'probe_save', 'number', ['string'], ['{"offline":"kept"}']);
  await page.waitForFunction(() => window.flindleTest.documentsSynced() > 0);

  await context.setOffline(true);
  const failed = [];
  page.on('requestfailed', (request) => failed.push(request.url()));
  await page.goto(served.server.url + '?edition=Amazon%20FTV');
  await waitForProgram(page);
  assert.deepEqual(await page.evaluate(() => window.Module.arguments), ['--edition', 'Amazon FTV']);
  assert.equal(await call(page, 'probe_load', 'text', [], []), '{"offline":"kept"}');
  assert.deepEqual(failed, []);
  assert.deepEqual(page.errors, []);
  await context.close();
});

test('a new build replaces the old cache whole', async () => {
  const { context, page } = await programPage(served);
  await controlled(page);
  const oldVersion = versionOf();

  // A new build: one file changed, so the worker carries a new version. (A changed program or
  // package would have a new name; the manifest keeps its own.)
  // Rewritten in place, so their compressed copies, which the server would prefer, go.
  const manifestFile = path.join(site, 'manifest.webmanifest');
  writeFileSync(manifestFile, readFileSync(manifestFile, 'utf8').replace('"short_name": "Flindle"', '"short_name": "second build"'));
  const workerFile = path.join(site, 'service-worker.js');
  writeFileSync(workerFile, readFileSync(workerFile, 'utf8').replace(oldVersion, 'second-build'));
  for (const file of [manifestFile, workerFile]) for (const copy of ['.br', '.gz']) rmSync(file + copy, { force: true });

  await page.reload();
  // The browser looks for a new worker after the navigation; wait until it has taken over.
  await page.evaluate(async () => {
    for (;;) {
      const names = await caches.keys();
      if (names.length === 1 && names[0] === 'flindle-second-build') return;
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  });

  const stored = await page.evaluate(async () => (await (await caches.open('flindle-second-build')).match('manifest.webmanifest')).text());
  assert.match(stored, /second build/, 'in the new cache');
  await context.setOffline(true);
  await page.reload();
  await waitForProgram(page);
  const manifest = await page.evaluate(() => fetch('manifest.webmanifest').then((response) => response.text()));
  assert.match(manifest, /second build/);
  await context.close();
});

// Links open in a new tab only for https and app-store addresses.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedSite, programPage, call, probeSite } from './harness.mjs';

const served = servedSite(probeSite);

const cases = [
  ['https://127.0.0.1:9/privacy/', true],
  ['market://details?id=roz.adivudovevar.ederivuzedi', true],
  ['amzn://apps/android?p=roz.adivudovevar.ederivuzedi', true],
  ['itms-apps://apps.apple.com/app/id1000000000', true],
  ['samsungapps://ProductDetail/roz.adivudovevar.ederivuzedi', true],
  ['http://127.0.0.1:9/plain/', false],
  ['javascript:alert(1)', false],
  ['data:text/html,<b>hi</b>', false],
  ['file:///etc/passwd', false],
  ['/relative/path', false],
  ['', false],
];

test('only https and store links are handed to the browser', async () => {
  const { context, page } = await programPage(served);
  for (const [url, opens] of cases) {
    assert.equal(await call(page, 'probe_open_url', 'number', ['string'], [url]), opens ? 1 : 0, url);
  }
  const opened = cases.filter(([, opens]) => opens).map(([url]) => url);
  assert.deepEqual(await page.evaluate(() => window.flindleTest.openedLinks()), opened);
  await context.close();
});

test('an https link opens in a new tab, the game stays', async () => {
  const { context, page } = await programPage(served);
  const [tab] = await Promise.all([
    context.waitForEvent('page'),
    call(page, 'probe_open_url', 'number', ['string'], ['https://127.0.0.1:9/privacy/']),
  ]);
  assert.notEqual(tab, page);
  assert.equal(page.url(), served.server.url);
  await context.close();
});

// The page itself: the canvas covers the visible area on a phone and a tablet and follows a
// rotation; the manifest names the game, its icons, landscape and fullscreen; the address's device
// facts reach the program as its options.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { servedSite, programPage, openProgram, probeSite, phone, tablet } from './harness.mjs';

const served = servedSite(probeSite);

const devices = [
  ['phone', phone],
  ['tablet', tablet],
];

const canvasBox = (page) =>
  page.evaluate(() => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return [box.left, box.top, box.width, box.height];
  });

for (const [name, device] of devices) {
  test(`the canvas covers a ${name}'s visible area, before and after a rotation`, async () => {
    const { context, page } = await programPage(served, device);
    const { width, height } = device.viewport;
    assert.deepEqual(await canvasBox(page), [0, 0, width, height]);
    await page.setViewportSize({ width: height, height: width });
    await page.waitForFunction(
      ([w, h]) => {
        const box = document.getElementById('canvas').getBoundingClientRect();
        return box.width === w && box.height === h;
      },
      [height, width]
    );
    assert.deepEqual(await page.evaluate(() => document.scrollingElement.scrollTop), 0);
    await context.close();
  });
}

test('the manifest makes an installable landscape fullscreen game with its icons', async () => {
  const { context, page } = await programPage(served);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector('link[rel=manifest]');
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.name, 'Flindle');
  assert.equal(manifest.display, 'fullscreen');
  assert.equal(manifest.orientation, 'landscape');
  const purposes = manifest.icons.map((icon) => icon.purpose);
  assert.ok(purposes.includes('maskable'));
  for (const icon of manifest.icons.filter((icon) => icon.type === 'image/png')) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return `${image.naturalWidth}x${image.naturalHeight}`;
    }, icon.src);
    assert.equal(size, icon.sizes, icon.src);
  }
  await context.close();
});

test('device facts in the address become the program options; others are ignored', async () => {
  const context = await served.browser.newContext();
  const cases = [
    ['', []],
    ['?edition=Amazon%20FTV', ['--edition', 'Amazon FTV']],
    ['?edition=Ouya&device-model=AFTM&country=DE&platform=Android&bundle-id=a.b&simulator',
      ['--edition', 'Ouya', '--bundle-id', 'a.b', '--device-model', 'AFTM', '--platform', 'Android', '--country', 'DE',
        '--simulator']],
    ['?documents=/etc&promo-server=https://elsewhere.example&edition=', []],
  ];
  for (const [query, expected] of cases) {
    const page = await openProgram(context, served.server.url + query);
    assert.deepEqual(await page.evaluate(() => window.Module.arguments), expected, query);
    await page.close();
  }
  await context.close();
});

test('the first touch starts sound and asks for fullscreen; a mouse click starts sound only', async () => {
  const cases = [
    ['touch', { viewport: { width: 812, height: 375 }, isMobile: true, hasTouch: true }, true],
    ['mouse', { viewport: { width: 1280, height: 720 } }, false],
  ];
  for (const [kind, device, fullscreen] of cases) {
    const { context, page } = await programPage(served, device);
    assert.equal(await page.evaluate(() => window.Module.audioStarted), false, kind);
    if (kind === 'touch') await page.touchscreen.tap(400, 200);
    else await page.mouse.click(400, 200);
    await page.waitForFunction(() => window.Module.audioStarted === true);
    if (fullscreen) await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
    else assert.equal(await page.evaluate(() => document.fullscreenElement), null, kind);
    await context.close();
  }
});

test('the test hook hands over the program dump', async () => {
  const { context, page } = await programPage(served);
  assert.equal(await page.evaluate(() => window.flindleTest.ready()), true);
  assert.deepEqual(await page.evaluate(() => window.flindleTest.dump()), { probe: true });
  await context.close();
});

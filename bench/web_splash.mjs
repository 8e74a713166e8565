// The browser edition's first visit on a slow link (about 1.6 Mbit/s, 150 ms latency, Chromium's
// network emulation), a phone at 3x: when the splash is first painted, a screenshot 300 ms after
// the navigation began (build-web/splash-300ms.png), and when the first screen takes input.
//
//   node bench/web_splash.mjs [--runs N]
// The site is taken from build-web/site (FLINDLE_WEB_BUILD for another build folder). Prints a line
// per run, then the figures as JSON; fails only on a broken run.
import path from 'node:path';
import { serve, launch, buildDir, slowLinkPage } from '../tests/web/harness.mjs';
import { gameSite } from '../tests/web/game.mjs';

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1] || 3);
const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const firstScreenLine = /flindle: first screen open to input at ([\d.]+) ms/;

const server = await serve(gameSite);
const browser = await launch();
const figures = [];
try {
  for (let run = 0; run < runs; ++run) {
    const context = await browser.newContext(phone);
    const page = await slowLinkPage(context);
    const firstScreen = new Promise((resolve) =>
      page.on('console', (message) => {
        const found = firstScreenLine.exec(message.text());
        if (found) resolve(Number(found[1]));
      })
    );
    const started = Date.now();
    await page.goto(server.url, { waitUntil: 'commit' });
    const wait = 300 - (Date.now() - started);
    if (wait > 0) await page.waitForTimeout(wait);
    const shotAtMs = Date.now() - started;
    await page.screenshot({ path: path.join(buildDir, 'splash-300ms.png') });
    const splashShown = await page.evaluate(() => !document.getElementById('splash').hidden);
    const paint = await page.evaluate(() =>
      Object.fromEntries(performance.getEntriesByType('paint').map((entry) => [entry.name, entry.startTime]))
    );
    const firstScreenMs = await firstScreen;
    figures.push({ firstPaintMs: paint['first-paint'], firstContentfulPaintMs: paint['first-contentful-paint'], shotAtMs, splashShown, firstScreenMs });
    console.log(`run ${run + 1}: splash painted at ${Math.round(paint['first-contentful-paint'])} ms; ` +
      `at ${shotAtMs} ms the splash is ${splashShown ? 'up' : 'gone'}; first screen takes input at ${firstScreenMs} ms`);
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(JSON.stringify({ runs, figures }));

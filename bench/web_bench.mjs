// The browser edition measured in headless Chromium, beside the desktop program in the same run:
//   start-up: navigation (or the desktop program's start) until the first screen takes input, on a
//     first visit (a fresh install) and a repeat visit served by the service worker;
//   frame time and CPU on the idle title and an idle show-me board, with partial redraws and with
//     every changed frame redrawn whole: animation-frame intervals taken in the page, the program's
//     own counts, and the CPU of every Chromium process from /proc over a fixed span;
//   the first visit's transfer (bench/web_transfer.py);
//   with --base SITE, idle on a phone at 3x (812x375 CSS pixels): pixels drawn per second on the
//     title and a show-me board, this site beside SITE (another build, say the commit before a
//     change) in the same run, Chromium's CPU over all processes beside it, and the pixel
//     read-backs from the GPU over the whole journey; judged against the budget (this site at most
//     45 % of the base's pixels a second on both screens, no read-back), and with --json FILE
//     written there for bench/figures_table.py.
// It reports figures and fails only on a broken run.
//
//   node bench/web_bench.mjs [--runs N] [--span SECONDS] [--desktop PROGRAM] [--base SITE] [--phone-only]
//                            [--json FILE]
// The site is taken from build-web/site (FLINDLE_WEB_BUILD for another build folder), the desktop
// program from build/flindle. Prints a table, then every figure as one JSON object.
import { spawn, execFileSync } from 'node:child_process';
import { createInterface } from 'node:readline';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, root } from '../tests/web/harness.mjs';
import { gameSite, newGameContext, tapNamed, toTitle, waitForDump, waitForGame } from '../tests/web/game.mjs';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const at = args.indexOf(name);
  return at >= 0 ? args[at + 1] : fallback;
};
const runs = Number(option('--runs', 3));
const spanMs = Number(option('--span', 10)) * 1000;
const desktopProgram = option('--desktop', path.join(root, 'build/flindle'));
const baseSite = option('--base', null);
const phoneOnly = args.includes('--phone-only');
const jsonFile = option('--json', null);
// This site's pixels drawn per second at most this share of the base's, idle on a 3x phone.
const idleBudgetPercent = 45;
const screen = { width: 1280, height: 800 };
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK'], { encoding: 'utf8' }).trim());
// Both programs print it; the browser's with the page's clock, both with the game's own clock.
const firstScreenLine = /flindle: first screen open to input(?: at ([\d.]+) ms)?,? game clock ([\d.]+) ms/;

// --- the browser's processes ---------------------------------------------------------------------

function processTable() {
  const table = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
      // The command name may hold spaces; the fields after its closing parenthesis do not.
      const command = stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')'));
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      table.set(Number(name), { command, parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  return table;
}

// CPU ticks (user + system) of every Chromium process this benchmark started and all their
// descendants now alive, by process type (browser, gpu-process, renderer, utility...).
function browserTicks() {
  const table = processTable();
  const byType = {};
  const pending = [...table].filter(([, entry]) => entry.parent === process.pid && /chrom/.test(entry.command));
  const seen = new Set();
  while (pending.length) {
    const [pid, entry] = pending.pop();
    if (seen.has(pid)) continue;
    seen.add(pid);
    let type = 'browser';
    try {
      const found = /--type=([a-z-]+)/.exec(readFileSync(`/proc/${pid}/cmdline`, 'utf8'));
      if (found) type = found[1];
    } catch {
      // gone meanwhile
    }
    byType[type] = (byType[type] || 0) + entry.ticks;
    for (const child of table) if (child[1].parent === pid) pending.push(child);
  }
  return byType;
}

const sumOf = (byType) => Object.values(byType).reduce((a, b) => a + b, 0);

// --- the page ------------------------------------------------------------------------------------

// A desktop-sized page; the game's pages are touched as a family would, so it takes touches.
const newContext = (browser) => newGameContext(browser, { viewport: screen, deviceScaleFactor: 1, hasTouch: true });

// Opens the page and waits for the program's own line: the first screen drawn and taking input, in
// milliseconds since the navigation began, and the game's clock then.
async function openTimed(context, url) {
  const page = await context.newPage();
  const line = new Promise((resolve) =>
    page.on('console', (message) => {
      const found = firstScreenLine.exec(message.text());
      if (found) resolve([Number(found[1]), Number(found[2])]);
    })
  );
  await page.goto(url);
  const [firstScreenMs, gameClockMs] = await line;
  return { page, firstScreenMs, gameClockMs };
}

async function toShowMeBoard(page) {
  for (const name of ['play', 'shapes', 'picturesChosen', 'showMeChosen']) await tapNamed(page, name);
  await waitForDump(
    page,
    (dump) => dump.state === 'game' && dump.buttonsActive && dump.cards.length > 0 && dump.cards.every((c) => !c.flipping)
  );
}

// One fixed span of the page as it is: animation-frame intervals seen by the page, the program's
// counts over the span, and the CPU of every Chromium process.
async function measureSpan(page, partial) {
  await page.evaluate((partial) => window.flindleTest.setPartialRedraws(partial), partial);
  // Settle: a second of frames in the new mode before counting.
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => window.flindleTest.frameCounts());
  const ticks0 = browserTicks();
  const wall0 = performance.now();
  const intervals = await page.evaluate(
    (spanMs) =>
      new Promise((resolve) => {
        const times = [];
        const start = performance.now();
        const frame = (now) => {
          times.push(now);
          if (now - start < spanMs) requestAnimationFrame(frame);
          else resolve(times.slice(1).map((time, index) => time - times[index]));
        };
        requestAnimationFrame(frame);
      }),
    spanMs
  );
  const wallMs = performance.now() - wall0;
  const ticks1 = browserTicks();
  const after = await page.evaluate(() => window.flindleTest.frameCounts());
  const frames = after.animationFrames - before.animationFrames;
  const drawn = after.drawn - before.drawn;
  const sorted = [...intervals].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
  const share = (ticks) => (100 * ticks) / ticksPerSecond / (wallMs / 1000);
  const byType = {};
  for (const type of Object.keys(ticks1)) byType[type] = share(ticks1[type] - (ticks0[type] || 0));
  return {
    partial,
    cpuPercentOfOneCore: share(sumOf(ticks1) - sumOf(ticks0)),
    cpuPercentByProcess: byType,
    frameIntervalMs: { median: at(0.5), p99: at(0.99), max: sorted[sorted.length - 1] },
    animationFrames: frames,
    framesPerSecond: (1000 * intervals.length) / wallMs,
    drawnFrames: drawn,
    drawnWhole: after.drawnWhole - before.drawnWhole,
    redrawnPercentPerDrawnFrame: drawn ? (100 * (after.pixelsRedrawn - before.pixelsRedrawn)) / drawn / after.screenPixels : 0,
    programMsPerFrame: frames ? (after.busyMs - before.busyMs) / frames : 0,
  };
}

// --- idle on a phone ------------------------------------------------------------------------------

const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

// A fixed span of an idle screen: pixels the program drew, per second and per animation frame, and
// the CPU of every Chromium process. A browser that cannot keep up at 60 frames a second (software
// WebGL on a busy machine, a build that draws the whole of a large canvas every frame) gets fewer
// animation frames and so draws fewer pixels a second than it asks to; pixels per animation frame
// at 60 frames a second is what it asks of a device that keeps up, as a phone's GPU does.
async function idleSpan(page) {
  await page.waitForTimeout(1000);
  const before = await page.evaluate(() => window.flindleTest.frameCounts());
  const ticks0 = browserTicks();
  const wall0 = performance.now();
  await page.waitForTimeout(spanMs);
  const seconds = (performance.now() - wall0) / 1000;
  const ticks1 = browserTicks();
  const after = await page.evaluate(() => window.flindleTest.frameCounts());
  const animationFrames = after.animationFrames - before.animationFrames;
  return {
    pixelsDrawnPerSecond: (after.pixelsDrawn - before.pixelsDrawn) / seconds,
    pixelsDrawnPerSecondAt60: animationFrames ? (60 * (after.pixelsDrawn - before.pixelsDrawn)) / animationFrames : 0,
    animationFramesPerSecond: animationFrames / seconds,
    drawnFramesPerSecond: (after.drawn - before.drawn) / seconds,
    drawnWhole: after.drawnWhole - before.drawnWhole,
    // The redrawn rectangles' area, as a share of the canvas, and the pixels drawn inside them
    // (overdraw included) as a multiple of that area.
    redrawnPercentPerDrawnFrame: after.drawn > before.drawn
      ? (100 * (after.pixelsRedrawn - before.pixelsRedrawn)) / (after.drawn - before.drawn) / after.screenPixels : 0,
    overdraw: after.pixelsRedrawn > before.pixelsRedrawn
      ? (after.pixelsDrawn - before.pixelsDrawn) / (after.pixelsRedrawn - before.pixelsRedrawn) : 0,
    screenPixels: after.screenPixels,
    cpuPercentOfOneCore: (100 * (sumOf(ticks1) - sumOf(ticks0))) / ticksPerSecond / seconds,
  };
}

// The title and a show-me board idle on a 3x phone. Read-backs from the GPU are counted from the
// first frame on: WebGL's readPixels and getImageData on a 2D canvas that lives on the GPU (as
// tests/web/game.mjs reports them), and Chromium's own console messages of GPU stalls.
// The wall clock stands at clockStartMs: it seeds where each screen's background shapes go when
// the screen is built, so the two builds of a run meet the same shapes however long each took to
// get there. A browser of its own, so that what Chromium reports on its console is this journey's.
async function phoneIdle(url, clockStartMs) {
  const browser = await launch();
  const context = await newGameContext(browser, phone);
  await context.addInitScript((clockStartMs) => {
    Date.now = () => clockStartMs;
  }, clockStartMs);
  const page = await context.newPage();
  // newGameContext reports each read-back the page asks for on the console.
  const counted = { readPixels: 0, getImageData: 0, gpuStallMessages: 0 };
  page.on('console', (message) => {
    const text = message.text();
    const found = /^GPU read-back: (readPixels|getImageData)/.exec(text);
    if (found) ++counted[found[1]];
    if (text.includes('GPU stall due to ReadPixels')) ++counted.gpuStallMessages;
  });
  await page.goto(url);
  await waitForGame(page);
  await toTitle(page);
  await waitForDump(page, (dump) => !dump.objects.some((o) => o.name === 'promoExit' && o.alpha > 0));
  const title = await idleSpan(page);
  await toShowMeBoard(page);
  const board = await idleSpan(page);
  await context.close();
  await browser.close();
  return { title, board, readbacks: counted };
}

// Chromium's console messages of GPU stalls on a page that only clears a WebGL canvas of the
// phone's size for two seconds of frames: what this machine's software GL reports of its own
// compositing, beside which the journeys' messages are read.
async function blankCanvasStalls() {
  const browser = await launch();
  const page = await browser.newPage(phone);
  let stalls = 0;
  page.on('console', (message) => {
    if (message.text().includes('GPU stall due to ReadPixels')) ++stalls;
  });
  await page.setContent(
    '<canvas id="c" width="1624" height="750"></canvas><script>' +
      'const gl = document.getElementById("c").getContext("webgl"); let n = 0;' +
      'function frame() { gl.clearColor(n % 2, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT);' +
      ' if (++n < 120) requestAnimationFrame(frame); else window.cleared = true; }' +
      'requestAnimationFrame(frame);</script>'
  );
  await page.waitForFunction(() => window.cleared === true);
  await browser.close();
  return stalls;
}

// --- the desktop program -------------------------------------------------------------------------

// The real window under the offscreen driver, from its start until it prints that its first screen
// takes input.
async function desktopStartup(documents) {
  const start = performance.now();
  const child = spawn(
    desktopProgram,
    ['--window', `${screen.width}x${screen.height}`, '--documents', documents, '--verbose', '--quit-after-ms', '6000',
      '--promo-server', 'https://127.0.0.1:9/'],
    { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: ['ignore', 'ignore', 'pipe'] }
  );
  const exited = new Promise((resolve) => child.on('exit', resolve));
  let firstScreenMs = null;
  let gameClockMs = null;
  for await (const line of createInterface({ input: child.stderr })) {
    const found = firstScreenLine.exec(line);
    if (firstScreenMs === null && found) {
      firstScreenMs = performance.now() - start;
      gameClockMs = Number(found[2]);
    }
  }
  const code = await exited;
  if (firstScreenMs === null) throw new Error(`the desktop program ended (${code}) without its first screen`);
  return { firstScreenMs, gameClockMs };
}

// --- the run -------------------------------------------------------------------------------------

const range = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return { min: sorted[0], median: sorted[Math.floor(sorted.length / 2)], max: sorted[sorted.length - 1] };
};
const fixed = (value, digits = 1) => (value === undefined || value === null ? '-' : value.toFixed(digits));
const progress = (text) => process.stderr.write(`web_bench: ${text}\n`);
const span = (r, digits = 0) => `${fixed(r.median, digits)} (${fixed(r.min, digits)}–${fixed(r.max, digits)})`;

// The phone's idle figures, this site against the base, printed and judged; returns them for --json.
function reportPhoneIdle(phoneRuns, blankStalls) {
  console.log(`idle on a 3x phone (812x375), median (range) of ${runs} runs of ${spanMs / 1000} s; this site / the base (${baseSite})`);
  const idle = { runs, spanMs, budgetPercent: idleBudgetPercent, screens: {}, readbacks: {} };
  let met = true;
  for (const screenName of ['title', 'board']) {
    const figure = (list, key) => range(list.map((entry) => entry[screenName][key]));
    const pair = (key, digits = 0) => `${span(figure(phoneRuns.site, key), digits)} / ${span(figure(phoneRuns.base, key), digits)}`;
    // Each run's two builds met the same seed: the ratio is taken run by run, then its median.
    const percent = (key) =>
      range(phoneRuns.site.map((entry, run) => (100 * entry[screenName][key]) / phoneRuns.base[run][screenName][key]));
    const at60Range = percent('pixelsDrawnPerSecondAt60');
    const measuredRange = percent('pixelsDrawnPerSecond');
    const at60 = at60Range.median;
    const measured = measuredRange.median;
    met = met && at60 <= idleBudgetPercent;
    idle.screens[screenName] = {
      percentOfBaseAt60: at60,
      percentOfBaseAt60Range: at60Range,
      percentOfBaseMeasured: measured,
      cpuPercentOfOneCore: { site: figure(phoneRuns.site, 'cpuPercentOfOneCore'), base: figure(phoneRuns.base, 'cpuPercentOfOneCore') },
      canvasPixels: { site: phoneRuns.site[0][screenName].screenPixels, base: phoneRuns.base[0][screenName].screenPixels },
    };
    console.log(`  ${screenName}: pixels drawn a second at 60 frames/s ${pair('pixelsDrawnPerSecondAt60')}: ${span(at60Range, 1)} % ` +
      `(budget ${idleBudgetPercent} %); as measured ${pair('pixelsDrawnPerSecond')}: ${span(measuredRange, 1)} %`);
    console.log(`    animation frames/s ${pair('animationFramesPerSecond', 1)}; drawn frames/s ${pair('drawnFramesPerSecond', 1)}; ` +
      `canvas ${idle.screens[screenName].canvasPixels.site} / ${idle.screens[screenName].canvasPixels.base} px; ` +
      `Chromium CPU, all processes ${pair('cpuPercentOfOneCore')} % of a core`);
    console.log(`    redrawn ${pair('redrawnPercentPerDrawnFrame', 1)} % of the canvas a drawn frame, ` +
      `drawn over ${pair('overdraw', 1)} times that area; drawn whole ${pair('drawnWhole')} frames`);
  }
  for (const [which, list] of Object.entries(phoneRuns)) {
    const total = (key) => list.reduce((sum, entry) => sum + entry.readbacks[key], 0);
    idle.readbacks[which] = { readPixels: total('readPixels'), getImageData: total('getImageData'), gpuStallMessages: total('gpuStallMessages') };
  }
  const readbacksOf = (r) => `${r.readPixels} readPixels, ${r.getImageData} getImageData, ${r.gpuStallMessages} GPU stall messages`;
  idle.readbacks.blankCanvasGpuStallMessages = blankStalls;
  console.log(`  read-backs from the GPU over ${runs} journeys: ${readbacksOf(idle.readbacks.site)} / ${readbacksOf(idle.readbacks.base)} ` +
    `(budget 0 read-backs; a page that only clears its canvas: ${blankStalls} GPU stall messages)`);
  const site = idle.readbacks.site;
  // Chromium's messages count where a page that reads nothing back has none.
  met = met && site.readPixels + site.getImageData === 0 && (blankStalls > 0 || site.gpuStallMessages === 0);
  idle.met = met;
  console.log(`  idle budget: ${met ? 'met' : 'NOT MET'}`);
  return idle;
}

async function main() {
  const site = gameSite;
  const server = await serve(site);
  let browser = null;
  // Each: the wall time to the first screen and the game clock then (its own waits: the logo, the
  // title's entrance); the difference is what loading and starting cost.
  const startup = { desktopFirst: [], desktopRepeat: [], browserFirst: [], browserRepeat: [] };
  const frames = { title: [], board: [] };
  const phoneRuns = { site: [], base: [] };
  const baseServer = baseSite ? await serve(baseSite) : null;
  try {
    browser = await launch();
    for (let run = 0; run < runs && baseServer; ++run) {
      // Taken in turn, so that both builds meet the same machine.
      progress(`run ${run + 1}: idle on a 3x phone, this site and the base`);
      // A second of the wall clock a thousand apart from run to run, as the desktop's benchmarks
      // take their seeds.
      const clockStartMs = (1767000000 + 1000 * run) * 1000;
      phoneRuns.site.push(await phoneIdle(server.url, clockStartMs));
      phoneRuns.base.push(await phoneIdle(baseServer.url, clockStartMs));
    }
    for (let run = 0; run < runs && !phoneOnly; ++run) {
      // The desktop: a fresh documents folder, launched twice, as the browser's two visits.
      progress(`run ${run + 1}: desktop start-up`);
      const documents = mkdtempSync(path.join(os.tmpdir(), 'flindle-bench-documents-'));
      startup.desktopFirst.push(await desktopStartup(documents));
      startup.desktopRepeat.push(await desktopStartup(documents));
      rmSync(documents, { recursive: true, force: true });

      // The browser: a fresh profile's first visit, then a repeat visit once the service worker
      // controls the page and has cached the site.
      progress(`run ${run + 1}: browser visits`);
      const context = await newContext(browser);
      const first = await openTimed(context, server.url);
      startup.browserFirst.push({ firstScreenMs: first.firstScreenMs, gameClockMs: first.gameClockMs });
      await first.page.evaluate(() => navigator.serviceWorker.ready);
      await first.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await first.page.close();
      const repeat = await openTimed(context, server.url);
      startup.browserRepeat.push({ firstScreenMs: repeat.firstScreenMs, gameClockMs: repeat.gameClockMs });

      // Frames on the idle title and an idle board, partial and whole redraws taken in turn.
      progress(`run ${run + 1}: frames on the title`);
      await toTitle(repeat.page);
      await waitForDump(repeat.page, (dump) => !dump.objects.some((o) => o.name === 'promoExit' && o.alpha > 0));
      for (const partial of [true, false]) frames.title.push(await measureSpan(repeat.page, partial));
      progress(`run ${run + 1}: frames on a board`);
      await toShowMeBoard(repeat.page);
      for (const partial of [true, false]) frames.board.push(await measureSpan(repeat.page, partial));
      await context.close();
    }
  } finally {
    if (browser) await browser.close();
    await server.close();
    if (baseServer) await baseServer.close();
  }
  if (baseServer) {
    const idle = reportPhoneIdle(phoneRuns, await blankCanvasStalls());
    if (jsonFile) writeFileSync(jsonFile, JSON.stringify(idle));
    if (phoneOnly) {
      console.log(JSON.stringify({ runs, spanMs, phone: phoneRuns }));
      return;
    }
  }

  const transfer = execFileSync('python3', [path.join(root, 'bench/web_transfer.py'), site], { encoding: 'utf8' });
  const load = readFileSync('/proc/loadavg', 'utf8').trim();

  console.log(`start-up to the first screen taking input, ms: median (range) of ${runs} runs; game clock then; the rest`);
  const startupRow = (label, list) => {
    const wall = range(list.map((entry) => entry.firstScreenMs));
    const game = range(list.map((entry) => entry.gameClockMs));
    const rest = range(list.map((entry) => entry.firstScreenMs - entry.gameClockMs));
    console.log(`  ${label.padEnd(44)} ${span(wall)}; game clock ${span(game)}; rest ${span(rest)}`);
  };
  startupRow('desktop window (offscreen), first launch', startup.desktopFirst);
  startupRow('desktop window (offscreen), second launch', startup.desktopRepeat);
  startupRow('browser, first visit', startup.browserFirst);
  startupRow('browser, repeat visit (service worker)', startup.browserRepeat);
  for (const [name, list] of Object.entries(frames)) {
    for (const partial of [true, false]) {
      const spans = list.filter((entry) => entry.partial === partial);
      console.log(`${name}, ${partial ? 'partial redraws' : 'redrawn whole  '}: ` +
        `CPU ${span(range(spans.map((s) => s.cpuPercentOfOneCore)))} % of a core ` +
        `(gpu process ${span(range(spans.map((s) => s.cpuPercentByProcess['gpu-process'] || 0)))}, ` +
        `renderer ${span(range(spans.map((s) => s.cpuPercentByProcess.renderer || 0)))}); ` +
        `frame interval median ${span(range(spans.map((s) => s.frameIntervalMs.median)), 1)} ms, ` +
        `p99 ${span(range(spans.map((s) => s.frameIntervalMs.p99)), 1)} ms; ` +
        `${span(range(spans.map((s) => s.framesPerSecond)), 1)} frames/s; ` +
        `program ${span(range(spans.map((s) => s.programMsPerFrame)), 2)} ms/frame; ` +
        `redrawn ${span(range(spans.map((s) => s.redrawnPercentPerDrawnFrame)), 1)} % of the screen per drawn frame`);
    }
  }
  console.log(transfer.trim());
  console.log(`load average: ${load}; ${os.cpus().length} cores`);
  console.log(JSON.stringify({ runs, spanMs, screen, startup, frames, phone: baseServer ? phoneRuns : undefined, load }));
}

await main();

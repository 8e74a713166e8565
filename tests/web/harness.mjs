// What the browser tests share: the site served on loopback, Debian's Chromium driven by
// playwright-core, and waits on the page's own progress.
import { spawn, execFileSync } from 'node:child_process';
import { once } from 'node:events';
import { createInterface } from 'node:readline';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const buildDir = process.env.FLINDLE_WEB_BUILD || path.join(root, 'build-web');
export const probeSite = path.join(buildDir, 'probe-site');

// The devices the tests hold the page to: a landscape phone at 3x and a tablet at 2x.
export const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
export const tablet = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// Users' browsers may live elsewhere: FLINDLE_CHROMIUM, else chromium on PATH.
function chromiumPath() {
  if (process.env.FLINDLE_CHROMIUM) return process.env.FLINDLE_CHROMIUM;
  return execFileSync('sh', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();
}

export async function serve(siteDir) {
  const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), siteDir, '0'], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const lines = createInterface({ input: server.stdout });
  const [address] = await once(lines, 'line');
  return {
    url: address,
    async close() {
      server.kill();
      await once(server, 'exit');
    },
  };
}

export async function launch(extraArgs = []) {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // Without these Chromium reaches for outside hosts that a closed network refuses.
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
      '--disable-quic', '--autoplay-policy=no-user-gesture-required', ...extraArgs],
  });
}

// A page with the program started; console errors are collected for the test to check.
export async function openProgram(context, url) {
  const page = await context.newPage();
  page.errors = [];
  page.on('console', (message) => {
    if (message.type() === 'error') page.errors.push(message.text());
  });
  page.on('pageerror', (error) => page.errors.push(String(error)));
  await page.goto(url);
  await waitForProgram(page);
  return page;
}

// A context of its own (storage, cache) in the served site's browser, with the program's page open
// at the site's address and this query.
export async function programPage(served, options = {}, query = '') {
  const context = await served.browser.newContext(options);
  const page = await openProgram(context, served.server.url + query);
  return { context, page };
}

export async function waitForProgram(page) {
  await page.waitForFunction(() => window.Module && window.Module.calledRun === true);
}

// Calls an exported function of the probe (which takes the probe first); 'text' results are
// strings the program allocated, 'json' the same parsed.
export async function call(page, name, returns, types, args) {
  const result = await page.evaluate(([name, returns, types, args]) => {
    types = ['number', ...types];
    args = [window.Module.probe, ...args];
    if (returns === 'text' || returns === 'json') {
      const pointer = window.Module.ccall(name, 'number', types, args);
      const text = window.Module.UTF8ToString(pointer);
      window.Module._free(pointer);
      return text;
    }
    return window.Module.ccall(name, returns, types, args);
  }, [name, returns, types, args]);
  return returns === 'json' ? JSON.parse(result) : result;
}

// A new page of the context on a slow mobile link: about 1.6 Mbit/s down with 150 ms latency
// (Chromium's network emulation).
export async function slowLinkPage(context) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 200 * 1000, uploadThroughput: 100 * 1000,
  });
  return page;
}

// Serves a site and starts Chromium for the tests of one file, both closed after them; `server`
// and `browser` are there once the tests start.
export function servedSite(siteDir) {
  const held = {};
  before(async () => {
    held.server = await serve(siteDir);
    held.browser = await launch();
  });
  after(async () => {
    await held.browser.close();
    await held.server.close();
  });
  return held;
}

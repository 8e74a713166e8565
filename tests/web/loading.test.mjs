// Loading the game's site as a phone on its first visit: every file sent once, only the phone's
// picture scale, the rest after the first screen takes input; a repeat visit, and one after an
// unchanged rebuild, served by the worker; the splash and its progress on a slow link; the server
// gone in the middle of the load, then back: a message, a retry, the game.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { cpSync, createReadStream, mkdtempSync, readFileSync, statSync, existsSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { root, launch, buildDir, slowLinkPage, phone } from './harness.mjs';
import { gameSite, shots } from './game.mjs';

const browser = await launch();
after(() => browser.close());

const siteIndex = (site = gameSite) =>
  JSON.parse(/<script id="resources" type="application\/json">(.*?)<\/script>/s.exec(readFileSync(path.join(site, 'index.html'), 'utf8'))[1]);
const versionOf = (site) => /const VERSION = '([^']+)'/.exec(readFileSync(path.join(site, 'service-worker.js'), 'utf8'))[1];
const gameStarted = (page) =>
  page.waitForFunction(() => window.flindleTest.ready() && document.getElementById('splash').hidden, null, { timeout: 120000 });

// The site's own server, with its access log.
async function realServer(site = gameSite) {
  const log = path.join(mkdtempSync(path.join(os.tmpdir(), 'flindle-access-')), 'log');
  const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), site, '0', '--access-log', log], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const [url] = await once(createInterface({ input: server.stdout }), 'line');
  return {
    url,
    answers: () => (existsSync(log) ? readFileSync(log, 'utf8').trim().split('\n').filter(Boolean).map((line) => line.split(' ')) : []),
    async close() {
      server.kill();
      await once(server, 'exit');
    },
  };
}

test('a first visit receives each file once, the phone\'s picture scale only, the rest after the first screen', async () => {
  const server = await realServer();
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  // The page's clock when the program's first screen took input (its own line says).
  const firstScreen = new Promise((resolve) =>
    page.on('console', (message) => {
      const found = /first screen open to input at (\d+) ms/.exec(message.text());
      if (found) resolve(Number(found[1]));
    })
  );
  await page.goto(server.url);
  await gameStarted(page);
  await page.waitForFunction(() => window.flindleTest.packagesStored(), null, { timeout: 120000 });
  const answers = server.answers();
  const paths = answers.map(([file]) => file);
  assert.deepEqual(paths.filter((file, i) => paths.indexOf(file) !== i), [], 'nothing sent twice');
  const packages = Object.fromEntries(siteIndex().packages.map((entry) => ['/' + entry.file, entry.name]));
  const loaded = paths.filter((file) => packages[file]).map((file) => packages[file]).sort();
  // 2436 x 1125 device pixels: the content fitted at 2.93, the @2x pictures.
  assert.deepEqual(loaded, ['first', 'images@2x', 'later']);
  const later = siteIndex().packages.find((entry) => entry.name === 'later').file;
  const laterAsked = await page.evaluate(
    (file) => performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/' + file)).startTime,
    later
  );
  const firstScreenMs = await firstScreen;
  assert.ok(laterAsked >= firstScreenMs, `the rest asked for at ${laterAsked} ms, the first screen at ${firstScreenMs} ms`);
  const total = answers.reduce((sum, [, , bytes]) => sum + Number(bytes), 0);
  console.log(`first visit, phone: ${answers.length} answers, ${total} bytes`);
  // The page chose the scale the program draws at.
  const { scale } = await page.evaluate(() => window.flindleTest.contentArea());
  assert.equal(scale >= 3 ? '@4x' : scale >= 1.5 ? '@2x' : '', '@2x');
  await context.close();
  await server.close();
});

test('a repeat visit, and a visit after an unchanged rebuild, receive only the worker script', async () => {
  // A copy of the site, rebuilt in place from the same program and resources.
  const site = mkdtempSync(path.join(os.tmpdir(), 'flindle-redeploy-'));
  cpSync(gameSite, site, { recursive: true });
  const server = await realServer(site);
  const context = await browser.newContext(phone);
  let page = await context.newPage();
  await page.goto(server.url);
  await gameStarted(page);
  await page.waitForFunction(() => window.flindleTest.packagesStored() && navigator.serviceWorker.controller !== null, null, { timeout: 120000 });
  await page.close();
  const version = versionOf(site);

  const game = path.join(buildDir, 'game');
  for (const visit of ['repeat visit', 'after an unchanged rebuild']) {
    if (visit !== 'repeat visit') {
      execFileSync('python3', [path.join(root, 'engine/backend/web/page/assemble_site.py'), '--program', path.join(game, 'web'),
        '--resources', path.join(game, 'resources'), '--cache', path.join(game, 'site-cache'), '--source-root', root, '--out', site]);
      assert.equal(versionOf(site), version, 'the same version');
    }
    const before = server.answers().length;
    page = await context.newPage();
    await page.goto(server.url);
    await gameStarted(page);
    const answers = server.answers().slice(before);
    const bytes = answers.reduce((sum, [, , size]) => sum + Number(size), 0);
    assert.deepEqual([...new Set(answers.map(([file]) => file))], answers.length ? ['/service-worker.js'] : [], visit);
    assert.ok(bytes <= 50 * 1000, `${visit}: ${bytes} bytes`);
    await page.close();
  }
  await context.close();
  await server.close();
});

test('on a slow link the splash shows from the first paint with its progress, then the game', async () => {
  const server = await realServer();
  const context = await browser.newContext(phone);
  const page = await slowLinkPage(context);
  await page.goto(server.url, { waitUntil: 'commit' });
  // Part-way: the splash up and its bar between empty and full.
  await page.waitForFunction(() => {
    const bar = document.getElementById('progress');
    const value = bar && Number(bar.getAttribute('aria-valuenow'));
    return value > 0 && value < 100 && !document.getElementById('splash').hidden;
  }, null, { timeout: 60000 });
  await page.screenshot({ path: path.join(shots, 'splash-loading.png') });
  const colour = await page.evaluate(() => getComputedStyle(document.getElementById('splash')).backgroundImage);
  assert.match(colour, /gradient/, 'the sky, not black');
  await gameStarted(page);
  await context.close();
  await server.close();
});

// A plain server of the site that, while `held.stall` names a file, sends half of it and then waits,
// so the test can stop it in the middle of the answer, and while `held.damage` names one, sends it
// with a byte changed.
function stallingServer(stall, damage = null) {
  const sockets = new Set();
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
  const held = { stall, damage, reached: null };
  let reached;
  held.reached = new Promise((resolve) => (reached = resolve));
  const server = http.createServer((request, response) => {
    let name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(gameSite, name);
    if (!file.startsWith(gameSite) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const size = statSync(file).size;
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Content-Length': size, 'Cache-Control': 'no-cache' });
    if (held.damage && name === '/' + held.damage) {
      const bytes = readFileSync(file);
      bytes[bytes.length >> 1] ^= 0xff;
      response.end(bytes);
      reached();
      return;
    }
    if (held.stall && name === '/' + held.stall) {
      response.write(readFileSync(file).subarray(0, size >> 1));
      reached();
      return;
    }
    createReadStream(file).pipe(response);
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });
  return {
    held,
    async listen(port) {
      server.listen(port, '127.0.0.1');
      await once(server, 'listening');
      return server.address().port;
    },
    async stop() {
      server.close();
      for (const socket of sockets) socket.destroy();
      await once(server, 'close');
    },
  };
}

// Taken up again by the button, or by itself when the browser is back online.
const retries = [
  ['the retry button', (page) => page.click('#retry')],
  ['the network back', async (page) => {
    await page.context().setOffline(true);
    await page.context().setOffline(false);
  }],
];
for (const [how, retry] of retries) {
  test(`the server stopped in the middle of the load: a message, then ${how} starts the game`, async () => {
    const pictures = siteIndex().packages.find((entry) => entry.name === 'images@2x').file;
    const first = stallingServer(pictures);
    const port = await first.listen(0);
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await page.goto(`http://127.0.0.1:${port}/`);
    await first.held.reached;
    await first.stop();
    await page.waitForFunction(() => !document.getElementById('trouble').hidden);
    await page.screenshot({ path: path.join(shots, 'load-failed.png') });

    const again = stallingServer(null);
    await again.listen(port);
    await retry(page);
    await gameStarted(page);
    assert.equal(await page.evaluate(() => document.getElementById('trouble').hidden), true);
    await context.close();
    await again.stop();
  });
}

test('a damaged package: a message, and a retry that receives it whole starts the game', async () => {
  const pictures = siteIndex().packages.find((entry) => entry.name === 'images@2x').file;
  const server = stallingServer(null, pictures);
  const port = await server.listen(0);
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await server.held.reached;
  await page.waitForFunction(() => !document.getElementById('trouble').hidden);
  server.held.damage = null;
  await page.click('#retry');
  await gameStarted(page);
  await context.close();
  await server.stop();
});

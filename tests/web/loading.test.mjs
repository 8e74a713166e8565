// Loading the game's site as a phone on its first visit: every file sent once, only the phone's
// picture scale, the rest after the first screen takes input; the splash and its progress on a
// slow link; the server gone in the middle of the load, then back: a message, a retry, the game.
import { test, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { once } from 'node:events';
import { createReadStream, mkdtempSync, readFileSync, statSync, existsSync } from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import { root, launch } from './harness.mjs';
import { gameSite, shots } from './game.mjs';

const phone = { viewport: { width: 812, height: 375 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const browser = await launch();
after(() => browser.close());

const siteIndex = () =>
  JSON.parse(/<script id="resources" type="application\/json">(.*?)<\/script>/s.exec(readFileSync(path.join(gameSite, 'index.html'), 'utf8'))[1]);
const gameStarted = (page) =>
  page.waitForFunction(() => window.flindleTest.ready() && document.getElementById('splash').hidden, null, { timeout: 120000 });

// The site's own server, with its access log.
async function realServer() {
  const log = path.join(mkdtempSync(path.join(os.tmpdir(), 'flindle-access-')), 'log');
  const server = spawn('python3', [path.join(root, 'scripts/web-serve.py'), gameSite, '0', '--access-log', log], {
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
  let answersBeforeInput = null;
  page.on('console', (message) => {
    if (answersBeforeInput === null && /first screen open to input/.test(message.text())) answersBeforeInput = server.answers().length;
  });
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
  const laterAt = paths.findIndex((file) => packages[file] === 'later');
  assert.ok(answersBeforeInput !== null && laterAt >= answersBeforeInput, 'the rest came after the first screen took input');
  const total = answers.reduce((sum, [, , bytes]) => sum + Number(bytes), 0);
  console.log(`first visit, phone: ${answers.length} answers, ${total} bytes`);
  await context.close();
  await server.close();
});

test('on a slow link the splash shows from the first paint with its progress, then the game', async () => {
  const server = await realServer();
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  // About 1.6 Mbit/s with a mobile network's latency.
  await cdp.send('Network.emulateNetworkConditions', {
    offline: false, latency: 150, downloadThroughput: 200 * 1000, uploadThroughput: 100 * 1000,
  });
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

// A plain server of the site that, while `stall` is set, sends half of that file and then waits, so
// the test can stop it in the middle of the answer.
function stallingServer(stall) {
  const sockets = new Set();
  const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.css': 'text/css' };
  const held = { stall, reached: null };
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

test('the server stopped in the middle of the load: a message, and a retry once it is back starts the game', async () => {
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
  await page.click('#retry');
  await gameStarted(page);
  assert.equal(await page.evaluate(() => document.getElementById('trouble').hidden), true);
  await context.close();
  await again.stop();
});

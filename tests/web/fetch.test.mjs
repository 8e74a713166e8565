// The promotion kit's transfers through FetchWorker and the browser's fetch: the status and body of
// an answer; a failure for a body over the cap, a redirect, a server that never answers (the
// transfer's own time-out), a plain-http address, an untrusted certificate and a server that does
// not allow the page's origin; downloads stored only when whole and 200; cancelling.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { once } from 'node:events';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { servedSite, programPage, waitForProgram, call, probeSite } from './harness.mjs';

const served = servedSite(probeSite);
let kit;
let kitUrl;
const hanging = [];

function throwawayCertificate() {
  const dir = mkdtempSync(path.join(os.tmpdir(), 'flindle-kit-'));
  execFileSync('openssl', ['req', '-x509', '-newkey', 'rsa:2048', '-nodes', '-days', '1', '-subj', '/CN=127.0.0.1',
    '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', path.join(dir, 'key.pem'), '-out', path.join(dir, 'cert.pem')],
  { stdio: 'ignore' });
  return { key: readFileSync(path.join(dir, 'key.pem')), cert: readFileSync(path.join(dir, 'cert.pem')) };
}

function route(request, response) {
  const open = { 'Access-Control-Allow-Origin': '*' };
  switch (request.url) {
    case '/pk/settings/kit.js':
      response.writeHead(200, open).end('{"kit":1}');
      break;
    case '/missing':
      response.writeHead(404, open).end('gone');
      break;
    case '/big':
      response.writeHead(200, open);
      response.write('x'.repeat(600));
      response.end('y'.repeat(600));
      break;
    case '/big-declared':
      response.writeHead(200, { ...open, 'Content-Length': 1200 }).end('z'.repeat(1200));
      break;
    case '/moved':
      response.writeHead(302, { ...open, Location: '/pk/settings/kit.js' }).end();
      break;
    case '/closed':
      response.writeHead(200).end('{"kit":1}');
      break;
    case '/hang':
      hanging.push(response);
      break;
    default:
      response.writeHead(500, open).end();
  }
}

before(async () => {
  kit = https.createServer(throwawayCertificate(), route);
  kit.listen(0, '127.0.0.1');
  await once(kit, 'listening');
  kitUrl = `https://127.0.0.1:${kit.address().port}`;
});
after(async () => {
  hanging.forEach((response) => response.destroy());
  kit.close();
});

// Submits a transfer and waits for FetchWorker to report it.
async function transfer(page, url, { maxBytes = 1000, timeoutMs = 10000, destination = '' } = {}) {
  const id = await call(page, 'probe_fetch_start', 'number', ['string', 'number', 'number', 'string'],
    [url, maxBytes, timeoutMs, destination]);
  await page.waitForFunction(
    (id) => window.Module.ccall('probe_fetch_reported', 'number', ['number', 'number'], [window.Module.probe, id]) === 1,
    id
  );
  return call(page, 'probe_fetch_report', 'json', ['number'], [id]);
}

const answer = (status, response) => ({ isError: false, status, response, errorText: '' });
const failure = (errorText) => ({ isError: true, status: 0, response: '', errorText });

test('answers and failures, as the desktop client reports them', async () => {
  // The throwaway certificate is accepted here; verification itself is the next test's.
  const { context, page } = await programPage(served, { ignoreHTTPSErrors: true });
  const cases = [
    ['/pk/settings/kit.js', {}, answer(200, '{"kit":1}')],
    ['/missing', {}, answer(404, 'gone')],
    ['/big', { maxBytes: 1200 }, answer(200, 'x'.repeat(600) + 'y'.repeat(600))],
    ['/big', {}, failure('response too large')],
    ['/big-declared', {}, failure('response too large')],
    ['/moved', {}, failure('no answer')],
    ['/closed', {}, failure('no answer')],
    ['/hang', { timeoutMs: 300 }, failure('timed out')],
  ];
  for (const [route, options, expected] of cases) {
    assert.deepEqual(await transfer(page, kitUrl + route, options), expected, route);
  }
  const plain = kitUrl.replace('https:', 'http:') + '/pk/settings/kit.js';
  assert.deepEqual(await transfer(page, plain), failure('not an https address'));
  await context.close();
});

test('a download is stored whole after status 200 only, and kept in IndexedDB', async () => {
  const { context, page } = await programPage(served, { ignoreHTTPSErrors: true });
  const file = '/documents/kit.png';
  const read = () => call(page, 'probe_read', 'text', ['string'], [file]);
  assert.deepEqual(await transfer(page, kitUrl + '/missing', { destination: file }), answer(404, ''));
  assert.deepEqual(await transfer(page, kitUrl + '/big', { destination: file }), failure('response too large'));
  assert.equal(await read(), '(none)');
  const synced = await page.evaluate(() => window.flindleTest.documentsSynced());
  assert.deepEqual(await transfer(page, kitUrl + '/pk/settings/kit.js', { destination: file }), answer(200, file));
  assert.equal(await read(), '{"kit":1}');
  await page.waitForFunction((n) => window.flindleTest.documentsSynced() > n, synced);
  await page.reload();
  await waitForProgram(page);
  assert.equal(await read(), '{"kit":1}');
  await context.close();
});

test('an untrusted certificate fails the request', async () => {
  const { context, page } = await programPage(served);
  assert.deepEqual(await transfer(page, kitUrl + '/pk/settings/kit.js'), failure('no answer'));
  await context.close();
});

test('a cancelled transfer never reports', async () => {
  const { context, page } = await programPage(served, { ignoreHTTPSErrors: true });
  const start = (route) =>
    call(page, 'probe_fetch_start', 'number', ['string', 'number', 'number', 'string'], [kitUrl + route, 1000, 10000, '']);
  const cancelled = await start('/pk/settings/kit.js');
  await call(page, 'probe_fetch_cancel', null, ['number'], [cancelled]);
  // A later transfer that reports proves the worker was pumped past the cancelled one's answer.
  const later = await start('/missing');
  await page.waitForFunction(
    (id) => window.Module.ccall('probe_fetch_reported', 'number', ['number', 'number'], [window.Module.probe, id]) === 1,
    later
  );
  assert.equal(await call(page, 'probe_fetch_reported', 'number', ['number'], [cancelled]), 0);
  assert.equal(await call(page, 'probe_fetch_running', 'number', [], []), 0);
  await context.close();
});

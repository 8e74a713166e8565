// The promotion kit's requests over the browser's fetch: the status and body of an answer; a
// failure for a body over the cap, a redirect, a server that never answers (the request's own
// time-out), a plain-http address, an untrusted certificate and a server that does not allow the
// page's origin.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync } from 'node:fs';
import { once } from 'node:events';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { serve, launch, openProgram, call, buildDir } from './harness.mjs';

let site;
let browser;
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

function answer(request, response) {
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
  site = await serve(path.join(buildDir, 'probe-site'));
  browser = await launch();
  kit = https.createServer(throwawayCertificate(), answer);
  kit.listen(0, '127.0.0.1');
  await once(kit, 'listening');
  kitUrl = `https://127.0.0.1:${kit.address().port}`;
});
after(async () => {
  hanging.forEach((response) => response.destroy());
  kit.close();
  await browser.close();
  await site.close();
});

// Starts a request and waits for the glue to settle it: "status\nbody", or "failed".
async function fetchThrough(page, url, maxBytes = 1000, timeoutMs = 10000) {
  const id = await call(page, 'probe_fetch_start', 'number', ['string', 'number', 'number'], [url, maxBytes, timeoutMs]);
  await page.waitForFunction((id) => window.Module.ccall('probe_fetch_state', 'number', ['number'], [id]) !== 0, id);
  const state = await call(page, 'probe_fetch_state', 'number', ['number'], [id]);
  return state === 1 ? call(page, 'probe_fetch_take', 'text', ['number'], [id]) : 'failed';
}

test('answers and failures, as the desktop client reports them', async () => {
  // The throwaway certificate is accepted here; verification itself is the next test's.
  const context = await browser.newContext({ ignoreHTTPSErrors: true });
  const page = await openProgram(context, site.url);
  const cases = [
    ['/pk/settings/kit.js', 1000, '200\n{"kit":1}'],
    ['/missing', 1000, '404\ngone'],
    ['/big', 1200, '200\n' + 'x'.repeat(600) + 'y'.repeat(600)],
    ['/big', 1000, 'failed'],
    ['/big-declared', 1000, 'failed'],
    ['/moved', 1000, 'failed'],
    ['/closed', 1000, 'failed'],
  ];
  for (const [route, maxBytes, expected] of cases) {
    assert.equal(await fetchThrough(page, kitUrl + route, maxBytes), expected, route);
  }
  assert.equal(await fetchThrough(page, kitUrl + '/hang', 1000, 300), 'failed');
  assert.equal(await fetchThrough(page, kitUrl.replace('https:', 'http:') + '/pk/settings/kit.js'), 'failed');
  await context.close();
});

test('an untrusted certificate fails the request', async () => {
  const context = await browser.newContext();
  const page = await openProgram(context, site.url);
  assert.equal(await fetchThrough(page, kitUrl + '/pk/settings/kit.js'), 'failed');
  await context.close();
});

test('a cancelled request never reports', async () => {
  const context = await browser.newContext({ ignoreHTTPSErrors: true });
  const page = await openProgram(context, site.url);
  const id = await call(page, 'probe_fetch_start', 'number', ['string', 'number', 'number'], [kitUrl + '/hang', 1000, 10000]);
  await call(page, 'probe_fetch_cancel', null, ['number'], [id]);
  // A forgotten request reads as failed and carries nothing.
  assert.equal(await call(page, 'probe_fetch_state', 'number', ['number'], [id]), 2);
  assert.equal(await call(page, 'probe_fetch_take', 'text', ['number'], [id]), '0\n');
  await context.close();
});

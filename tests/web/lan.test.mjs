// scripts/web-lan (what `scripts/web --lan` runs) end to end, on loopback only: the certificates it
// makes with openssl, the site over HTTPS with the types and encodings a browser needs, the
// address and a QR code of it printed, and the game played over it in Chromium.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { once } from 'node:events';
import { X509Certificate, createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import https from 'node:https';
import os from 'node:os';
import path from 'node:path';
import { createInterface } from 'node:readline';
import zlib from 'node:zlib';
import { root, launch, phone } from './harness.mjs';
import { gameSite, newGameContext, waitForGame } from './game.mjs';

const certs = mkdtempSync(path.join(os.tmpdir(), 'flindle-lan-'));
const held = {};

// Started once for every test of the file; the lines it prints up to its last one are kept.
before(async () => {
  const child = spawn(path.join(root, 'scripts/web-lan'), [gameSite, '--port', '0', '--address', '127.0.0.1', '--certs', certs], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  held.child = child;
  held.exited = once(child, 'exit');
  held.stderr = '';
  child.stderr.on('data', (data) => (held.stderr += data));
  held.lines = [];
  for await (const line of createInterface({ input: child.stdout })) {
    held.lines.push(line);
    if (line.includes('serving until stopped')) break;
  }
  assert.ok(held.lines.at(-1)?.includes('serving until stopped'), `web-lan ended early:\n${held.lines.join('\n')}\n${held.stderr}`);
  held.url = held.lines.map((line) => line.trim()).find((line) => /^https:\/\//.test(line));
});

after(async () => {
  held.child.kill('SIGTERM');
  await held.exited;
});

const certificate = (name) => new X509Certificate(readFileSync(path.join(certs, name)));

// The QR code as printed (ANSIUTF8: each character two modules, light on the upper and/or lower
// half), read back by Debian's zbarimg from a greyscale picture of it.
function readQr(lines) {
  const halves = { '█': [1, 1], '▀': [1, 0], '▄': [0, 1], ' ': [0, 0] };
  const rows = [];
  for (const line of lines) {
    const plain = line.replace(/\x1b\[[0-9;]*m/g, '');
    if (!/[█▀▄]/.test(plain)) continue;
    const modules = [...plain].map((character) => halves[character] ?? [0, 0]);
    rows.push(modules.map((m) => m[0]), modules.map((m) => m[1]));
  }
  const scale = 4;
  const width = rows[0].length * scale;
  const pixels = Buffer.alloc(width * rows.length * scale);
  rows.forEach((row, y) => row.forEach((light, x) => {
    for (let dy = 0; dy < scale; ++dy) pixels.fill(light ? 255 : 0, ((y * scale + dy) * width + x * scale), (y * scale + dy) * width + (x + 1) * scale);
  }));
  const file = path.join(certs, 'qr.pgm');
  writeFileSync(file, Buffer.concat([Buffer.from(`P5 ${width} ${rows.length * scale} 255\n`), pixels]));
  return execFileSync('zbarimg', ['--quiet', '--raw', file], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }).trim();
}

test('prints the address it serves and a QR code that reads as that address', () => {
  assert.match(held.url, /^https:\/\/127\.0\.0\.1:\d+\/$/);
  assert.equal(readQr(held.lines), held.url);
  // Loopback is no address a phone can reach, and it says so.
  assert.match(held.stderr, /127\.0\.0\.1 is not a private network address/);
});

test('makes an authority and a server certificate for the address, the authority for private networks only', () => {
  const authority = certificate('flindle-lan-ca.crt');
  const server = certificate('server.crt');
  assert.ok(authority.ca);
  assert.ok(!server.ca);
  assert.equal(server.issuer, authority.subject);
  assert.ok(server.verify(authority.publicKey));
  assert.equal(server.checkIP('127.0.0.1'), '127.0.0.1');
  assert.deepEqual(server.keyUsage, ['1.3.6.1.5.5.7.3.1']); // serverAuth
  const days = (Date.parse(server.validTo) - Date.parse(server.validFrom)) / 86400000;
  assert.ok(days <= 825, `valid for ${days} days`);
  for (const name of ['ca.key', 'server.key']) {
    assert.equal(execFileSync('stat', ['-c', '%a', path.join(certs, name)], { encoding: 'utf8' }).trim(), '600');
  }
  // A certificate the authority signs verifies for private network addresses and for nothing else,
  // the one served on loopback included.
  const verifies = (address) => {
    const dir = mkdtempSync(path.join(certs, 'sign-'));
    const ext = path.join(dir, 'ext');
    writeFileSync(ext, `subjectAltName=IP:${address}\nextendedKeyUsage=serverAuth\n`);
    execFileSync('openssl', ['req', '-newkey', 'rsa:2048', '-nodes', '-subj', `/CN=${address}`, '-keyout', path.join(dir, 'key'),
      '-out', path.join(dir, 'csr')], { stdio: 'ignore' });
    execFileSync('openssl', ['x509', '-req', '-in', path.join(dir, 'csr'), '-CA', path.join(certs, 'flindle-lan-ca.crt'),
      '-CAkey', path.join(certs, 'ca.key'), '-CAcreateserial', '-days', '30', '-extfile', ext, '-out', path.join(dir, 'crt')], { stdio: 'ignore' });
    return openSslVerifies(path.join(dir, 'crt'));
  };
  const openSslVerifies = (file) => {
    try {
      execFileSync('openssl', ['verify', '-CAfile', path.join(certs, 'flindle-lan-ca.crt'), file], { stdio: 'ignore' });
      return true;
    } catch {
      return false;
    }
  };
  for (const [address, trusted] of [['192.168.1.20', true], ['10.4.0.7', true], ['172.20.3.4', true], ['172.32.0.1', false],
    ['8.8.8.8', false]]) {
    assert.equal(verifies(address), trusted, address);
  }
  assert.equal(openSslVerifies(path.join(certs, 'server.crt')), false);
});

// One answer over HTTPS, the server's certificate checked to be the one made.
function get(url, encoding) {
  return new Promise((resolve, reject) => {
    const request = https.get(url, { agent: false, rejectUnauthorized: false, headers: encoding ? { 'Accept-Encoding': encoding } : {} }, (response) => {
      const peer = response.socket.getPeerCertificate();
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => resolve({ response, body: Buffer.concat(chunks), peer }));
    });
    request.on('error', reject);
  });
}

test('serves the site over HTTPS with its types and precompressed encodings', async () => {
  const files = readdirSync(gameSite);
  const named = (pattern) => files.find((name) => pattern.test(name));
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (body) => body };
  const cases = [
    // file, accepted encodings, type, encoding sent
    ['index.html', 'br, gzip', 'text/html', 'br'],
    [named(/^flindle\.[0-9a-f]{16}\.wasm$/), 'br, gzip', 'application/wasm', 'br'],
    [named(/^flindle\.[0-9a-f]{16}\.wasm$/), 'gzip', 'application/wasm', 'gzip'],
    [named(/^flindle\.[0-9a-f]{16}\.wasm$/), null, 'application/wasm', undefined],
    [named(/^flindle\.[0-9a-f]{16}\.js$/), 'gzip, deflate, br', 'text/javascript', 'br'],
    [named(/^first\.[0-9a-f]{16}\.pack$/), 'br', 'application/octet-stream', 'br'],
    ['manifest.webmanifest', 'gzip', 'application/manifest+json', 'gzip'],
    ['service-worker.js', 'br', 'text/javascript', 'br'],
    [named(/^icon-192\.[0-9a-f]{16}\.png$/), 'br, gzip', 'image/png', undefined],
  ];
  const served = certificate('server.crt').fingerprint256;
  for (const [file, encoding, type, sent] of cases) {
    const { response, body, peer } = await get(new URL(file, held.url), encoding);
    const label = `${file} (${encoding})`;
    assert.equal(peer.fingerprint256, served, label);
    assert.equal(response.statusCode, 200, label);
    assert.equal(response.headers['content-type'].split(';')[0], type, label);
    assert.equal(response.headers['content-encoding'], sent, label);
    assert.ok(decode[sent](body).equals(readFileSync(path.join(gameSite, file))), label);
  }
});

test('the game plays over it in Chromium as in a secure page, its worker installed', async () => {
  // Chromium trusts the made certificate by its key, as a phone trusting the authority would.
  const spki = createHash('sha256').update(certificate('server.crt').publicKey.export({ type: 'spki', format: 'der' })).digest('base64');
  const browser = await launch([`--ignore-certificate-errors-spki-list=${spki}`]);
  try {
    const context = await newGameContext(browser, phone);
    const page = await context.newPage();
    await page.goto(held.url);
    await waitForGame(page);
    assert.equal(await page.evaluate(() => window.isSecureContext), true);
    await page.evaluate(() => navigator.serviceWorker.ready);
  } finally {
    await browser.close();
  }
});

// The test server must give the browser the right types (a wasm module served as anything but
// application/wasm fails to stream-compile) and never a file outside the folders it serves.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { startServer } from './server.mjs';

let tmp;
let server;

before(async () => {
  // tmp/secret.txt sits next to the served folders: no request may reach it.
  tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'cv-server-test-'));
  const site = path.join(tmp, 'site');
  const scenarios = path.join(tmp, 'scen');
  fs.mkdirSync(path.join(site, 'sub'), { recursive: true });
  fs.mkdirSync(scenarios);
  fs.writeFileSync(path.join(tmp, 'secret.txt'), 'the-hidden-bytes');
  fs.writeFileSync(path.join(site, 'page.html'), '<p>page</p>');
  fs.writeFileSync(path.join(site, 'game.js'), 'var x;');
  fs.writeFileSync(path.join(site, 'game.wasm'), Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]));
  fs.writeFileSync(path.join(site, 'game.data'), Buffer.alloc(3));
  fs.writeFileSync(path.join(site, 'sub', 'index.html'), 'sub index');
  fs.writeFileSync(path.join(site, 'a file.txt'), 'spaced');
  fs.writeFileSync(path.join(scenarios, 'first.scenario'), 'expect scene Location\n');
  fs.symlinkSync(path.join(tmp, 'secret.txt'), path.join(site, 'link-out.txt'));
  server = await startServer({
    mounts: [
      { prefix: '/', dir: site },
      { prefix: '/scenarios/', dir: scenarios },
    ],
  });
});

after(async () => {
  await server?.close();
  if (tmp) fs.rmSync(tmp, { recursive: true, force: true });
});

// fetch() normalises '..' away before sending; a raw socket sends the path exactly as written.
function rawGet(rawPath) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(server.port, '127.0.0.1', () => {
      socket.write(`GET ${rawPath} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n`);
    });
    let data = '';
    socket.setEncoding('latin1');
    socket.on('data', (chunk) => (data += chunk));
    socket.on('end', () => {
      const status = Number(data.split(' ', 2)[1]);
      resolve({ status, body: data.slice(data.indexOf('\r\n\r\n') + 4) });
    });
    socket.on('error', reject);
  });
}

test('serves each mount with the type the browser needs', async () => {
  const cases = [
    ['/page.html', 'text/html; charset=utf-8', '<p>page</p>'],
    ['/game.js', 'text/javascript; charset=utf-8', 'var x;'],
    ['/game.wasm', 'application/wasm', null],
    ['/game.data', 'application/octet-stream', null],
    ['/scenarios/first.scenario', 'text/plain; charset=utf-8', 'expect scene Location\n'],
    ['/sub/', 'text/html; charset=utf-8', 'sub index'],
    ['/a%20file.txt', 'text/plain; charset=utf-8', 'spaced'],
    ['/page.html?script=/scenarios/first.scenario', 'text/html; charset=utf-8', '<p>page</p>'],
  ];
  for (const [url, type, body] of cases) {
    const res = await fetch(server.url + url);
    assert.equal(res.status, 200, url);
    assert.equal(res.headers.get('content-type'), type, url);
    assert.equal(res.headers.get('cache-control'), 'no-store', url);
    const bytes = Buffer.from(await res.arrayBuffer());
    if (body !== null) assert.equal(bytes.toString(), body, url);
  }
  const wasm = Buffer.from(await (await fetch(server.url + '/game.wasm')).arrayBuffer());
  assert.ok(WebAssembly.validate(wasm), 'the wasm file arrives byte for byte');
});

test('never serves a file outside the served folders', async () => {
  const cases = [
    ['/../secret.txt', 403],
    ['/scenarios/../../secret.txt', 403],
    ['/%2e%2e/secret.txt', 403],
    ['/%2E%2E%2Fsecret.txt', 403],
    ['/scenarios/..%2f..%2fsecret.txt', 403],
    ['/sub/..%5c..%5csecret.txt', 403],
    ['/link-out.txt', 403],
    ['/page.html%00.txt', 403],
    ['/%E0%A4%A', 400],
    ['/missing.html', 404],
    ['/scenarios/missing.scenario', 404],
  ];
  for (const [url, status] of cases) {
    const res = await rawGet(url);
    assert.equal(res.status, status, `${url} answered ${res.status}`);
    assert.doesNotMatch(res.body, /the-hidden-bytes/, url);
  }
});

test('answers only GET and HEAD, and lets a handler answer first', async () => {
  assert.equal((await fetch(server.url + '/page.html', { method: 'POST', body: 'x' })).status, 405);
  const head = await fetch(server.url + '/page.html', { method: 'HEAD' });
  assert.equal(head.status, 200);
  assert.equal(head.headers.get('content-length'), String('<p>page</p>'.length));

  const seen = [];
  const custom = await startServer({
    mounts: [{ prefix: '/', dir: path.join(tmp, 'site') }],
    handle: (req, res, pathname) => {
      seen.push(pathname);
      if (pathname !== '/api/ping') return false;
      res.writeHead(200, { 'Content-Type': 'application/json' });
      res.end('{"pong":true}');
      return true;
    },
  });
  try {
    assert.deepEqual(await (await fetch(custom.url + '/api/ping?x=1')).json(), { pong: true });
    assert.equal(await (await fetch(custom.url + '/page.html')).text(), '<p>page</p>');
    assert.deepEqual(seen, ['/api/ping', '/page.html']);
    assert.deepEqual(custom.requests.map((r) => r.status), [200, 200]);
  } finally {
    await custom.close();
  }
});

test('refuses mounts that cannot work', async () => {
  await assert.rejects(startServer({ mounts: [] }), /at least one/);
  await assert.rejects(startServer({ mounts: [{ prefix: 'x/', dir: tmp }] }), /start and end with '\/'/);
  await assert.rejects(startServer({ mounts: [{ prefix: '/', dir: path.join(tmp, 'nope') }] }), /is not a folder/);
});

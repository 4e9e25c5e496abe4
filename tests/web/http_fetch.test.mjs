// The HTTP client of the web build, through the browser's fetch: the probe page
// (tests/web/http_probe) runs its cases against a server on another origin (so every answer
// goes through the browser's CORS checks) and prints one line per case; this checks every
// line and what the server saw.
//
// The probe's files come from HTTP_PROBE_DIR, else $CAT_VILLAGE_WEB_BUILD/tests/web/http_probe
// (CAT_VILLAGE_WEB_BUILD defaults to build/web).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { startServer } from './lib/server.mjs';
import { launchBrowser, openPhonePage, consoleLines } from './lib/browser.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const webBuild = process.env.CAT_VILLAGE_WEB_BUILD || path.join(repo, 'build/web');
const probeDir = process.env.HTTP_PROBE_DIR || path.join(webBuild, 'tests/web/http_probe');
const PROBE_BOUND_MS = 60_000; // only a fault gets near it: a working probe ends in about 2 s

const CORS = { 'Access-Control-Allow-Origin': '*' };
const TEXT = { ...CORS, 'Content-Type': 'text/plain; charset=utf-8' };

// The endpoints the probe calls. `seen` lists every request; `hungUp` the paths whose answer the
// client cut off before it was complete.
function startApi() {
  const seen = [];
  const hungUp = new Set();
  const timers = new Set();
  const every = (ms, res, path, tick) => {
    const timer = setInterval(tick, ms);
    timers.add(timer);
    res.on('close', () => {
      clearInterval(timer);
      timers.delete(timer);
      if (!res.writableFinished) hungUp.add(path);
    });
  };
  const server = http.createServer((req, res) => {
    const path = req.url.split('?')[0];
    const chunks = [];
    req.on('data', (c) => chunks.push(c));
    req.on('end', () => {
      const body = Buffer.concat(chunks).toString('utf8');
      seen.push({ method: req.method, path, headers: req.headers, body });
      if (req.method === 'OPTIONS') {
        res.writeHead(204, {
          ...CORS,
          'Access-Control-Allow-Methods': 'GET, PUT',
          'Access-Control-Allow-Headers': 'content-type, token',
        });
        return res.end();
      }
      switch (`${req.method} ${path}`) {
        case 'GET /ok':
          res.writeHead(200, TEXT);
          return res.end('cat village');
        case 'GET /bare':
          res.writeHead(200, CORS);
          return res.end();
        case 'GET /old':
          res.writeHead(302, { ...CORS, Location: '/ok' });
          return res.end();
        case 'GET /missing':
          res.writeHead(404, TEXT);
          return res.end('no such table');
        case 'GET /slow': {
          // A byte every 200 ms of 100: no read waits long, the whole answer would take 20 s.
          res.writeHead(200, { ...TEXT, 'Content-Length': 100 });
          return every(200, res, path, () => res.write('x'));
        }
        case 'GET /big': {
          // Declares more than the probe's limit, sends a first piece and then nothing: only
          // refusing on the declared length ends it before the deadline.
          res.writeHead(200, { ...CORS, 'Content-Type': 'application/octet-stream', 'Content-Length': 5000 });
          res.write('x'.repeat(100));
          return every(1000, res, path, () => {});
        }
        case 'GET /big-stream':
          // No declared length and no end: only counting what arrived stops it.
          res.writeHead(200, { ...CORS, 'Content-Type': 'application/octet-stream' });
          return every(20, res, path, () => res.write('x'.repeat(500)));
        case 'GET /endless':
          res.writeHead(200, TEXT);
          return every(50, res, path, () => res.write('row\n'));
        case 'PUT /echo':
          res.writeHead(200, { ...CORS, 'Content-Type': 'application/json' });
          return res.end(
            JSON.stringify({
              contentType: req.headers['content-type'] ?? null,
              token: req.headers.token ?? null,
              body,
            }),
          );
        default:
          res.writeHead(404, TEXT);
          return res.end('unknown');
      }
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}`,
        seen,
        hungUp,
        close: () =>
          new Promise((done) => {
            for (const timer of timers) clearInterval(timer);
            server.closeAllConnections();
            server.close(() => done());
          }),
      });
    });
  });
}

// A port that nothing listens on: taken, then given back.
async function refusedAddress() {
  const probe = net.createServer();
  await new Promise((resolve) => probe.listen(0, '127.0.0.1', resolve));
  const { port } = probe.address();
  await new Promise((resolve) => probe.close(resolve));
  return `http://127.0.0.1:${port}`;
}

async function until(what, predicate, boundMs) {
  const end = Date.now() + boundMs;
  while (!predicate()) {
    if (Date.now() > end) throw new Error(`gave up waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

const LINE = /^\[log\] probe (\S+) done net=([01]) http=([01]) status=(\d+) type=(none|"(?:[^"\\]|\\.)*") body=("(?:[^"\\]|\\.)*") error=("(?:[^"\\]|\\.)*")$/;

function parseCase(line) {
  const m = LINE.exec(line);
  if (!m) return null;
  return {
    name: m[1],
    net: Number(m[2]),
    http: Number(m[3]),
    status: Number(m[4]),
    type: m[5] === 'none' ? null : JSON.parse(m[5]),
    body: JSON.parse(m[6]),
    error: JSON.parse(m[7]),
  };
}

let api;
let site;
let chrome;
let lines = [];
const results = new Map();

before(async () => {
  const page = path.join(probeDir, 'http_probe.html');
  if (!fs.existsSync(page)) {
    throw new Error(`no ${page}: build the web target http_probe, or point HTTP_PROBE_DIR at its folder`);
  }
  api = await startApi();
  const refused = await refusedAddress();
  site = await startServer({ mounts: [{ prefix: '/', dir: probeDir }] });
  chrome = await launchBrowser();
  const tab = await openPhonePage(chrome.browser);
  const query = new URLSearchParams({ base: api.url, refused });
  await tab.goto(`${site.url}/http_probe.html?${query}`);
  try {
    await until('the probe to end', () => consoleLines(tab).includes('[log] probe end'), PROBE_BOUND_MS);
    // Its runtime ends on its own once no fetch holds it; a fetch that never lets go keeps it.
    await until('the probe to exit', () => consoleLines(tab).includes('[log] probe exited'), 5_000).catch(() => {});
  } finally {
    lines = [...consoleLines(tab)];
  }
  for (const line of lines) {
    const result = parseCase(line);
    if (result) results.set(result.name, result);
  }
});

after(async () => {
  await chrome?.close();
  await site?.close();
  await api?.close();
});

function resultOf(name) {
  const result = results.get(name);
  assert.ok(result, `no line for case ${name}; the page said:\n${lines.join('\n')}`);
  return result;
}

const answer = (status, type, body) => ({ net: 0, http: status >= 300 ? 1 : 0, status, type, body });
const failure = (error) => ({ net: 1, http: 0, status: 0, type: null, body: '', error });

test('every case ends once, the page raises no error and its runtime then ends', () => {
  const names = lines.map(parseCase).filter(Boolean).map((r) => r.name);
  assert.deepEqual(names.toSorted(), [...new Set(names)].toSorted(), 'a case reported twice');
  assert.equal(names.length, 10, `cases reported: ${names.join(', ')}`);
  assert.deepEqual(lines.filter((l) => l.startsWith('[pageerror]') || l.startsWith('[crash]')), []);
  assert.ok(lines.includes('[log] probe exited'), 'the runtime is still kept alive after every request ended');
});

test('answers keep their status, body and Content-Type, redirects are followed', () => {
  const cases = [
    ['get_ok', { ...answer(200, 'text/plain; charset=utf-8', 'cat village'), error: '' }],
    ['get_bare', { ...answer(200, null, ''), error: '' }],
    ['get_redirect', { ...answer(200, 'text/plain; charset=utf-8', 'cat village'), error: '' }],
    ['get_404', { ...answer(404, 'text/plain; charset=utf-8', 'no such table'), error: 'HTTP 404 Not Found' }],
  ];
  for (const [name, expected] of cases) {
    const { name: _, ...got } = resultOf(name);
    assert.deepEqual(got, expected, name);
  }
  const hops = api.seen.filter((r) => r.path === '/old' || r.path === '/ok').map((r) => r.path);
  assert.deepEqual(hops.toSorted(), ['/ok', '/ok', '/old'].toSorted());
});

test('the deadline and the answer limit end a request as a network error and cut its connection', async () => {
  const cases = [
    ['get_slow', failure('No complete answer within 1 s')],
    ['over_limit_declared', failure('The answer is larger than 1000 bytes')],
    ['over_limit_streamed', failure('The answer is larger than 1000 bytes')],
  ];
  for (const [name, expected] of cases) {
    const { name: _, ...got } = resultOf(name);
    assert.deepEqual(got, expected, name);
  }
  // /slow would trickle for 20 s, /big and /big-stream (30 s deadlines) for ever, had the client
  // not hung up.
  await until('the client to hang up on /slow, /big and /big-stream',
    () => ['/slow', '/big', '/big-stream'].every((p) => api.hungUp.has(p)), 10_000).catch(() => {});
  assert.deepEqual(['/slow', '/big', '/big-stream'].filter((p) => !api.hungUp.has(p)), []);
});

test('a PUT sends its body and headers, Content-Type once', () => {
  const { name: _, body, ...got } = resultOf('put_echo');
  assert.deepEqual(got, { net: 0, http: 0, status: 200, type: 'application/json', error: '' });
  assert.deepEqual(JSON.parse(body), {
    contentType: 'application/json',
    token: 't-42',
    body: '{"data":"abc"}',
  });
  const put = api.seen.find((r) => r.method === 'PUT' && r.path === '/echo');
  assert.equal(put.headers['content-type'], 'application/json');
});

test('what the browser cannot send fails with a reason naming no address, and is never sent', () => {
  const cases = [
    ['put_bad_header', failure('The browser refused a request header')],
    ['get_refused', failure('Cannot connect to the server')],
  ];
  for (const [name, expected] of cases) {
    const { name: _, ...got } = resultOf(name);
    assert.deepEqual(got, expected, name);
  }
  assert.deepEqual(api.seen.filter((r) => r.path === '/echo-bad'), []);
});

test('releasing a request in flight cuts its connection long before its deadline', async () => {
  assert.ok(lines.includes('[log] probe release_in_flight released'), lines.join('\n'));
  assert.ok(api.seen.some((r) => r.path === '/endless'), 'the endless request never reached the server');
  // Its deadline is 30 s away: only the release can end it within this bound.
  await until('the client to hang up on /endless', () => api.hungUp.has('/endless'), 10_000).catch(() => {});
  assert.ok(api.hungUp.has('/endless'), 'the released request still streams');
});

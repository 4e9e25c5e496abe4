// A static file server for the browser tests, on 127.0.0.1 at a random free port.
//
//   import { startServer } from './lib/server.mjs';
//   const server = await startServer({
//     mounts: [{ prefix: '/', dir: buildDir }, { prefix: '/scenarios/', dir: scenariosDir }],
//     handle: (req, res, pathname) => false,   // optional: return true when it answered itself
//   });
//   server.url          // 'http://127.0.0.1:PORT' (no trailing slash)
//   server.requests     // [{ method, path, status }] in the order they came (status null until answered)
//   await server.close();
//
// - The longest matching prefix wins; a prefix ends with '/'. A folder serves its index.html.
// - Only GET and HEAD (405 otherwise). Nothing is cached (Cache-Control: no-store), so a reload
//   fetches the page again.
// - A path that leaves its folder — '..' segments, encoded ones (%2e%2e, %2f), NUL bytes or
//   symbolic links pointing out — gets 403 (malformed encoding 400), never a file outside.
// - `handle` runs first for every request, for tests that need a fake endpoint on the same origin.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';

const MIME_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json; charset=utf-8',
  '.map': 'application/json; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.txt': 'text/plain; charset=utf-8',
  '.scenario': 'text/plain; charset=utf-8',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ttf': 'font/ttf',
  '.woff2': 'font/woff2',
};

export function mimeType(file) {
  return MIME_TYPES[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

function normaliseMounts(mounts) {
  if (!Array.isArray(mounts) || mounts.length === 0) {
    throw new Error('startServer: `mounts` must list at least one { prefix, dir }');
  }
  return mounts
    .map(({ prefix, dir }) => {
      if (typeof prefix !== 'string' || !prefix.startsWith('/') || !prefix.endsWith('/')) {
        throw new Error(`startServer: prefix ${JSON.stringify(prefix)} must start and end with '/'`);
      }
      if (!fs.existsSync(dir) || !fs.statSync(dir).isDirectory()) {
        throw new Error(`startServer: ${dir} (served at ${prefix}) is not a folder`);
      }
      return { prefix, root: fs.realpathSync(dir) };
    })
    .sort((a, b) => b.prefix.length - a.prefix.length);
}

function isInside(root, file) {
  return file === root || file.startsWith(root + path.sep);
}

// Maps a request path to a file inside one of the mounts: { file } or { status } when refused.
function resolveRequest(mounts, rawPath) {
  let decoded;
  try {
    decoded = decodeURIComponent(rawPath);
  } catch {
    return { status: 400 };
  }
  if (decoded.includes('\0')) return { status: 403 };
  const mount = mounts.find((m) => decoded.startsWith(m.prefix) || decoded + '/' === m.prefix);
  if (!mount) return { status: 404 };
  const rest = decoded.slice(mount.prefix.length);
  if (rest.split(/[\\/]/).some((segment) => segment === '..')) return { status: 403 };
  const file = path.resolve(mount.root, '.' + path.sep + rest);
  if (!isInside(mount.root, file)) return { status: 403 };
  let real;
  try {
    real = fs.realpathSync(file);
  } catch {
    return { status: 404 };
  }
  if (!isInside(mount.root, real)) return { status: 403 };
  if (fs.statSync(real).isDirectory()) {
    const index = path.join(real, 'index.html');
    return fs.existsSync(index) ? { file: index } : { status: 404 };
  }
  return { file: real };
}

export async function startServer({ mounts, handle } = {}) {
  const table = normaliseMounts(mounts);
  const requests = [];

  const server = http.createServer((req, res) => {
    const pathname = (req.url ?? '/').split(/[?#]/, 1)[0];
    // Recorded on arrival: the status is read when asked, as the answer may still be on its way.
    requests.push({ method: req.method, path: req.url, get status() { return res.headersSent ? res.statusCode : null; } });
    const refuse = (status) => {
      res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', 'Cache-Control': 'no-store' });
      res.end(`${status} ${http.STATUS_CODES[status]}: ${pathname}\n`);
    };
    try {
      if (handle && handle(req, res, pathname)) return;
    } catch {
      if (res.headersSent) res.destroy();
      else refuse(500);
      return;
    }
    if (req.method !== 'GET' && req.method !== 'HEAD') return refuse(405);
    const { file, status } = resolveRequest(table, pathname);
    if (!file) return refuse(status);
    const size = fs.statSync(file).size;
    res.writeHead(200, { 'Content-Type': mimeType(file), 'Content-Length': size, 'Cache-Control': 'no-store' });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(file)
      .on('error', () => res.destroy())
      .pipe(res);
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', resolve);
  });
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    port,
    requests,
    close: () =>
      new Promise((resolve) => {
        server.closeAllConnections?.();
        server.close(() => resolve());
      }),
  };
}

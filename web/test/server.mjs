// The built folder served on 127.0.0.1 as a static host serves it: each file with its type, and
// its `.br` or `.gz` copy beside it sent instead, with Content-Encoding, to a browser that accepts
// that encoding. Every answer is logged with the bytes it put on the wire. No dependencies, so
// that the benchmark (bench/web) uses it too.
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import path from 'node:path';

export const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

// The encodings a host prefers, best first, with the suffix of their copies.
const encodings = [['br', '.br'], ['gzip', '.gz']];

function accepted(header = '') {
  return new Set(header.split(',').map((part) => part.split(';')[0].trim()).filter(Boolean));
}

async function readOrNull(file) {
  try {
    return await readFile(file);
  } catch {
    return null;
  }
}

// `alter(name, body)` may answer with other bytes, as a new build of a file would (then the file
// is sent as it is, uncompressed). `compress: false` serves the plain files only.
export async function serve(folder, {alter = null, compress = true} = {}) {
  const root = path.resolve(folder);
  const served = [];
  const server = createServer(async (request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    const plain = file.startsWith(root + path.sep) ? await readOrNull(file) : null;
    if (!plain) {
      served.push({name, bytes: 0, missing: true});
      response.writeHead(404).end();
      return;
    }
    let body = alter ? alter(name, plain) : plain;
    const headers = {
      'Content-Type': types[path.extname(file)] ?? 'application/octet-stream',
      'Vary': 'Accept-Encoding',
    };
    if (compress && body === plain) {
      const wanted = accepted(request.headers['accept-encoding']);
      for (const [encoding, suffix] of encodings) {
        const copy = wanted.has(encoding) ? await readOrNull(file + suffix) : null;
        if (copy) {
          body = copy;
          headers['Content-Encoding'] = encoding;
          break;
        }
      }
    }
    served.push({name, bytes: body.length, encoding: headers['Content-Encoding'] ?? null});
    response.writeHead(200, headers);
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  const origin = `http://127.0.0.1:${server.address().port}`;
  // Closed, it refuses every connection at once: the browser's open ones end too.
  const close = () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
  return {origin, served, close};
}

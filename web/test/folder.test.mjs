// The pages' folder as the build leaves it for a static host: each name that carries a hash is
// its content's, each compressed copy is its file's, and what the pages and the worker name is
// there.
import assert from 'node:assert/strict';
import {createHash} from 'node:crypto';
import {readdir, readFile} from 'node:fs/promises';
import path from 'node:path';
import {test} from 'node:test';
import {brotliDecompressSync, gunzipSync} from 'node:zlib';

import {pagesDir} from './harness.mjs';

const read = (name) => readFile(path.join(pagesDir, name));
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const files = await readdir(pagesDir);

test('a hashed name is its content\'s hash, and a .gz or .br copy is its file', async () => {
  const hashed = files.filter((name) => /^[^.]+\.[0-9a-f]{12}\.[a-z]+$/.test(name));
  assert.ok(hashed.some((name) => name.endsWith('.wasm')), `hashed names: ${hashed}`);
  for (const name of hashed)
    assert.ok(sha256(await read(name)).startsWith(name.split('.')[1]), `${name} is not its content's hash`);
  for (const [suffix, decompress] of [['.gz', gunzipSync], ['.br', brotliDecompressSync]]) {
    for (const copy of files.filter((name) => name.endsWith(suffix))) {
      const name = copy.slice(0, -suffix.length);
      assert.ok(files.includes(name), `${copy} has no file`);
      assert.deepEqual(decompress(await read(copy)), await read(name), `${copy} is not ${name}`);
    }
  }
  // Each text file has its copies.
  for (const name of files.filter((name) => /\.(html|js|css|wasm|svg|webmanifest)$/.test(name)))
    assert.ok(files.includes(`${name}.gz`) && files.includes(`${name}.br`), `${name} has no compressed copies`);
});

test('every file the pages, the manifest and the worker name is in the folder, with its hash', async () => {
  const worker = String(await read('worker.js'));
  const listed = new Map([...worker.matchAll(/\['([^']+)', '([0-9a-f]{64})'\]/g)].map((match) => [match[1], match[2]]));
  for (const [name, hash] of listed) assert.equal(sha256(await read(name)), hash, `${name} in worker.js`);
  const manifest = files.find((name) => name.endsWith('.webmanifest'));
  for (const page of ['index.html', 'guide.html']) {
    const html = String(await read(page));
    for (const [, name] of html.matchAll(/(?:src|href|data-wasm)="([^":#][^":]*)"/g))
      assert.ok(listed.has(name), `${page} names ${name}, which the worker does not keep`);
  }
  for (const icon of JSON.parse(await read(manifest)).icons)
    assert.ok(listed.has(icon.src), `the manifest names ${icon.src}, which the worker does not keep`);
  assert.ok(listed.has('index.html') && listed.has('guide.html') && listed.has(manifest));
});

// The pages kept by their service worker: installable from their manifest, a first visit that
// fetches each file once, playing with the server gone after one visit, and a new build's files
// kept apart from the old one's.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {test} from 'node:test';

import {
  answer, Menu_Prompt, newCharacter, open, pagesDir, player, press, serve, Size_Budget, until, usePages, waitForEnd,
  waitForScreen,
} from './harness.mjs';

// What a first visit may fetch over the wire, compressed as a static host sends it.
const First_Visit_Bytes = 900000;

const pages = usePages();

// Once the page's service worker has kept every file.
function kept(page) {
  return page.evaluate(() => navigator.serviceWorker.ready.then(() => caches.keys()));
}

test('the manifest names the game, its icons load, and the worker keeps every file the pages load', async (t) => {
  const {context, page} = await pages.fresh();
  await waitForScreen(page, Menu_Prompt);
  const manifest = await page.evaluate(async () => {
    const response = await fetch(document.querySelector('link[rel="manifest"]').href);
    return response.json();
  });
  assert.equal(manifest.name, 'Ferrowmoor');
  assert.equal(manifest.display, 'standalone');
  assert.equal(manifest.start_url, 'index.html');
  assert.equal(manifest.theme_color, await page.$eval('meta[name="theme-color"]', (meta) => meta.content));
  // Each icon is what it says: a PNG's own width and height are in its header.
  const icons = await page.evaluate((icons) => Promise.all(icons.map(async (icon) => {
    const response = await fetch(icon.src);
    const bytes = new DataView(await response.arrayBuffer());
    const type = response.headers.get('Content-Type');
    return {...icon, ok: response.ok, size: type === 'image/png' ? `${bytes.getUint32(16)}x${bytes.getUint32(20)}` : 'any'};
  })), manifest.icons);
  for (const icon of icons) assert.ok(icon.ok && icon.size === icon.sizes, JSON.stringify(icon));
  assert.deepEqual(icons.map((icon) => icon.sizes).sort(), ['192x192', '512x512', 'any']);

  assert.equal((await kept(page)).length, 1);
  const guide = await open(context, `${pages.server.origin}/guide.html`);
  await waitForScreen(guide, 'What would you like to see?');
  const loaded = [...new Set([...page.requests, ...guide.requests])].filter((url) => !url.endsWith('/worker.js'));
  const {missing, bytes} = await page.evaluate(async (urls) => {
    const missing = [];
    for (const url of urls) if (!(await caches.match(url))) missing.push(url);
    let bytes = 0;
    const cache = await caches.open((await caches.keys())[0]);
    for (const request of await cache.keys()) bytes += (await (await cache.match(request)).arrayBuffer()).byteLength;
    return {missing, bytes};
  }, loaded);
  assert.deepEqual(missing, []);
  t.diagnostic(`the worker keeps ${bytes} bytes`);
  assert.ok(bytes < Size_Budget, `the worker keeps ${bytes} bytes`);
  await context.close();
});

test('a first visit fetches each file once, compressed, and at most 900,000 bytes, the worker\'s copies too', async (t) => {
  const server = await serve();
  const context = await pages.browser.createBrowserContext();
  try {
    const page = await open(context, `${server.origin}/index.html`);
    await waitForScreen(page, Menu_Prompt);
    assert.equal((await kept(page)).length, 1);
    const times = new Map();
    for (const {name} of server.served) times.set(name, (times.get(name) ?? 0) + 1);
    assert.deepEqual([...times].filter(([, count]) => count > 1), [], 'files fetched more than once');
    assert.deepEqual(server.served.filter((answer) => answer.missing), []);
    assert.deepEqual(server.served.filter((answer) => !answer.encoding && !answer.name.endsWith('.png')), [],
                     'text files sent uncompressed');
    const bytes = server.served.reduce((sum, answer) => sum + answer.bytes, 0);
    t.diagnostic(`a first visit: ${bytes} bytes in ${server.served.length} requests`);
    assert.ok(bytes <= First_Visit_Bytes, `a first visit fetches ${bytes} bytes`);
  } finally {
    await context.close();
    await server.close();
  }
});

test('the worker keeps only its own build\'s copy of a file: one of another build is fetched anew, and never kept', async () => {
  const build = await readFile(path.join(pagesDir, 'index.html'));
  const older = Buffer.concat([build, Buffer.from('<!-- another build -->\n')]);
  const cases = [
    // The page loaded an older index.html than the worker's: the worker asks the server again.
    {answers: (count) => (count === 1 ? older : build), kept: true},
    // The server gives another build's all along: the worker keeps nothing, for now.
    {answers: () => older, kept: false},
  ];
  for (const {answers, kept: keeps} of cases) {
    let count = 0;
    const server = await serve({alter: (name, body) => (name === '/index.html' ? answers(++count) : body)});
    const context = await pages.browser.createBrowserContext();
    try {
      const page = await context.newPage();
      // What became of the worker the page asks for: kept (active) or given up (redundant).
      await page.evaluateOnNewDocument(() => {
        const register = navigator.serviceWorker.register.bind(navigator.serviceWorker);
        window.workerOutcome = new Promise((resolve) => {
          navigator.serviceWorker.register = (...args) => register(...args).then((registration) => {
            const worker = registration.installing ?? registration.waiting ?? registration.active;
            const settle = () => {
              if (worker.state === 'activated') resolve('kept');
              if (worker.state === 'redundant') resolve('given up');
            };
            worker.addEventListener('statechange', settle);
            settle();
            return registration;
          });
        });
      });
      await page.goto(`${server.origin}/index.html`);
      await waitForScreen(page, Menu_Prompt);
      assert.equal(await page.evaluate(() => window.workerOutcome), keeps ? 'kept' : 'given up');
      const copy = await page.evaluate(async () => {
        const response = await caches.match('index.html');
        return response ? Array.from(new Uint8Array(await response.arrayBuffer())) : null;
      });
      assert.deepEqual(copy && Buffer.from(copy), keeps ? build : null);
      assert.equal(count, 2, 'index.html fetched by the page, then once more from the server by the worker');
    } finally {
      await context.close();
      await server.close();
    }
  }
});

test('after one visit the game and the guide play with the server gone, and the save loads', async () => {
  const server = await serve();
  const context = await pages.browser.createBrowserContext();
  try {
    const page = await open(context, `${server.origin}/index.html`);
    await newCharacter(page, 'Away');
    await press(page, 'Escape');
    await waitForScreen(page, 'Would you like to save the game?');
    await answer(page, '1');
    await waitForScreen(page, 'Would you like to continue playing or quit?');
    await answer(page, '2');
    await waitForEnd(page);
    await kept(page);

    await server.close();
    await page.reload({waitUntil: 'load'});
    await waitForScreen(page, Menu_Prompt);
    await answer(page, '2');
    await waitForScreen(page, 'Away');
    await waitForScreen(page, 'Health: 10');
    const start = await player(page);
    await press(page, 'ArrowRight');
    await until(async () => (await player(page))?.column === start.column + 1);
    assert.deepEqual(await player(page), {row: start.row, column: start.column + 1});

    const guide = await open(context, `${server.origin}/guide.html`);
    await waitForScreen(guide, 'What would you like to see?');
  } finally {
    await context.close();
    await server.close();
  }
});

test('a new build is kept apart, and serves once no page of the old build is open', async () => {
  let build = null;  // the name the worker gives its files, once a new build is served
  const server = await serve({
    alter: (name, body) =>
      name === '/worker.js' && build ? Buffer.from(String(body).replace(/'[0-9a-f]{16}'/, `'${build}'`)) : body,
  });
  const context = await pages.browser.createBrowserContext();
  try {
    const url = `${server.origin}/index.html`;
    const first = await open(context, url);
    const [old] = await kept(first);

    build = 'fedcba9876543210';
    const second = await open(context, `${server.origin}/guide.html`);
    await second.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting?.state === 'installed');
    assert.deepEqual((await second.evaluate(() => caches.keys())).sort(), [old, old.replace(/\S+$/, build)].sort());
    await waitForScreen(second, 'What would you like to see?');  // still the old build's files, whole
    await first.close();
    await second.close();

    const third = await open(context, url);
    await third.waitForFunction(
      (build) => caches.keys().then((names) => names.length === 1 && names[0].endsWith(` ${build}`)), {}, build);
    await waitForScreen(third, Menu_Prompt);
  } finally {
    await context.close();
    await server.close();
  }
});

// What the page tests share: the built folder served on 127.0.0.1 by a small static server of
// their own (server.mjs), Debian's Chromium driven headless by puppeteer-core (no browser is
// downloaded), and reading the page's terminal through window.terminal.
import {mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {after, before} from 'node:test';
import puppeteer from 'puppeteer-core';

import {serve as serveFolder} from './server.mjs';

export const pagesDir = path.resolve(process.env.PAGES_DIR ?? new URL('../../build-web', import.meta.url).pathname);
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';

// The built folder served as a static host serves it, compressed copies and all (server.mjs).
export function serve(options) {
  return serveFolder(pagesDir, options);
}

// A browser with a profile of its own, which reaches no host but this machine.
export async function launch() {
  const profile = await mkdtemp(path.join(tmpdir(), 'pages-test-'));
  const browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    userDataDir: profile,
    args: [
      '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    ],
  });
  return {
    browser,
    close: async () => {
      await browser.close();
      await rm(profile, {recursive: true, force: true});
    },
  };
}

// A phone held upright, as Chromium emulates one: its size, touch, and a mobile viewport.
export const Phone = {width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3};
export const Sideways = {...Phone, width: 844, height: 390};

// Opens a page of the folder at a window size (or a phone's viewport); every request the page
// makes is recorded.
export async function open(browser, url, viewport = {width: 1000, height: 700}) {
  const page = await browser.newPage();
  page.requests = [];
  page.errors = [];
  page.on('request', (request) => page.requests.push(request.url()));
  page.on('pageerror', (error) => page.errors.push(String(error)));
  // A file the page's security policy refused, say.
  page.on('console', (message) => message.type() === 'error' && page.errors.push(message.text()));
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await page.waitForFunction(() => window.terminal !== undefined);
  return page;
}

// A test file's server and browser, made before its tests and closed after them; fresh() opens
// a page in a browser context of its own (its own storage).
export function usePages() {
  const pages = {
    async fresh(name = 'index.html', viewport) {
      const context = await pages.browser.createBrowserContext();
      const page = await open(context, `${pages.server.origin}/${name}`, viewport);
      return {context, page};
    },
  };
  let closeBrowser;
  before(async () => {
    pages.server = await serve();
    ({browser: pages.browser, close: closeBrowser} = await launch());
  });
  after(async () => {
    await closeBrowser?.();
    await pages.server?.close();
  });
  return pages;
}

// The terminal's window as text, one line a row.
export function screen(page) {
  return page.evaluate(() => {
    const buffer = window.terminal.buffer.active;
    const rows = [];
    for (let row = 0; row < window.terminal.rows; ++row)
      rows.push(buffer.getLine(buffer.viewportY + row)?.translateToString(true, 0, window.terminal.cols).trimEnd() ?? '');
    return rows.join('\n');
  });
}

// Waits until the window shows `wanted` (a string or a RegExp); gives what it shows then.
export async function waitForScreen(page, wanted, timeout = 10000) {
  const until = Date.now() + timeout;
  for (;;) {
    const text = await screen(page);
    if (typeof wanted === 'string' ? text.includes(wanted) : wanted.test(text)) return text;
    if (Date.now() > until)
      throw new Error(`the screen never showed ${wanted}; it shows:\n${text}\n(page errors: ${page.errors.join('; ')})`);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

// Types into the terminal as a player would: keys go to xterm.js, which sends a terminal's bytes.
export async function type(page, text) {
  await page.focus('.xterm-helper-textarea');
  await page.keyboard.type(text);
}

export async function press(page, key, times = 1) {
  await page.focus('.xterm-helper-textarea');
  for (let n = 0; n < times; ++n) await page.keyboard.press(key);
}

// Types an answer and Enter.
export async function answer(page, text) {
  await type(page, text);
  await press(page, 'Enter');
}

// Where the '@' stands on the screen: {row, column}, or null.
export async function player(page) {
  const rows = (await screen(page)).split('\n');
  for (let row = 0; row < rows.length; ++row) {
    const column = rows[row].indexOf('@');
    if (column >= 0) return {row, column};
  }
  return null;
}

export const Menu_Prompt = ' Make your choice:';
// What the pages may load together, icons and all.
export const Size_Budget = 1.5 * 1000 * 1000;

// From the start menu to the map with a new character who does not gamble.
export async function newCharacter(page, name) {
  await waitForScreen(page, Menu_Prompt);
  await answer(page, '1');
  await waitForScreen(page, 'What is your name?');
  await answer(page, name);
  await waitForScreen(page, 'Do you like gambeling?');
  await answer(page, '2');
  await waitForScreen(page, 'Health: 10');
}

// What the page says once the program has ended; empty while it runs.
export function endedText(page) {
  return page.evaluate(() =>
    document.getElementById('ended').hidden ? '' : document.getElementById('ended-text').textContent);
}

export async function waitForEnd(page) {
  await page.waitForFunction(() => !document.getElementById('ended').hidden, {timeout: 10000});
}

// Polls `done` for up to 5 s.
export async function until(done) {
  for (let tries = 0; tries < 100 && !(await done()); ++tries)
    await new Promise((resolve) => setTimeout(resolve, 50));
}

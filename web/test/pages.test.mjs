// The built pages in a real browser: the game and the guide played through the page's terminal
// as a player would, each test in a browser context of its own (its own IndexedDB).
import assert from 'node:assert/strict';
import {mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import path from 'node:path';
import {test} from 'node:test';

import {
  answer, endedText, Menu_Prompt, newCharacter, open, player, press, screen, Size_Budget, type, until, usePages,
  waitForEnd, waitForScreen,
} from './harness.mjs';

const pages = usePages();

test('each page loads only files of its folder, under 1.5 MB together, and starts', async (t) => {
  const loaded = new Map();
  for (const [name, shows] of [['index.html', Menu_Prompt], ['guide.html', 'What would you like to see?']]) {
    const first = pages.server.served.length;
    const {context, page} = await pages.fresh(name);
    await waitForScreen(page, shows);
    for (const url of page.requests)
      assert.ok(url.startsWith(`${pages.server.origin}/`), `${name} asked for ${url}`);
    for (const {name: file, bytes, missing} of pages.server.served.slice(first)) {
      assert.ok(!missing, `${name} asked for ${file}, which is not in the folder`);
      loaded.set(file, bytes);
    }
    assert.deepEqual(page.errors, []);
    await context.close();
  }
  const total = [...loaded.values()].reduce((sum, bytes) => sum + bytes, 0);
  t.diagnostic(`loaded by both pages: ${[...loaded].map(([f, b]) => `${f} ${b}`).join(', ')}; ` +
               `${total} bytes in all`);
  assert.ok(total < Size_Budget, `the pages load ${total} bytes`);
});

test('a new character reaches the map, arrows move the @, a question is answered', async () => {
  const {context, page} = await pages.fresh();
  await waitForScreen(page, Menu_Prompt);
  await answer(page, '1');
  await waitForScreen(page, 'What is your name?');
  // Backspace erases what was typed, as on a terminal.
  await page.keyboard.type('Adx');
  await press(page, 'Backspace');
  await answer(page, 'a');
  await waitForScreen(page, 'So, your name is Ada?');
  await answer(page, '2');
  await waitForScreen(page, 'Health: 10');

  const start = await player(page);
  assert.ok(start, 'the map shows the @');
  // The map in colour: the colour of the first cell showing each of the @, water and a wall (-1
  // for the terminal's own colour; the page is drawn in true colour).
  const colours = await page.evaluate(() => {
    const buffer = window.terminal.buffer.active;
    const found = {};
    for (let row = 0; row < window.terminal.rows; ++row) {
      const line = buffer.getLine(buffer.viewportY + row);
      for (let column = 0; column < window.terminal.cols; ++column) {
        const cell = line.getCell(column);
        const glyph = cell.getChars();
        if ('@W#'.includes(glyph) && glyph !== '' && !(glyph in found))
          found[glyph] = cell.isFgDefault() ? -1 : cell.getFgColor();
      }
    }
    return found;
  });
  assert.notEqual(colours['@'], -1, 'the @ has a colour');
  assert.notEqual(colours['W'], -1, 'water has a colour');
  assert.notEqual(colours['@'], colours['W']);
  const steps = [
    ['ArrowRight', 0, 1],
    ['ArrowDown', 1, 0],
    ['ArrowLeft', 0, -1],
    ['ArrowUp', -1, 0],
  ];
  let at = start;
  for (const [key, rows, columns] of steps) {
    await press(page, key);
    const want = {row: at.row + rows, column: at.column + columns};
    await until(async () => JSON.stringify(await player(page)) === JSON.stringify(want));
    assert.deepEqual(await player(page), want, `${key} moves the @`);
    at = want;
  }

  // Escape asks; 3 keeps playing.
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '3');
  await waitForScreen(page, 'Health: 10');
  // The question and its answer stay in the pane beside the map until the next key.
  assert.match(await screen(page), /^#.*Would you like to save the game\?/m);
  assert.deepEqual(await player(page), start);
  assert.equal(await endedText(page), '');
  await context.close();
});

test('a monster shows itself over timed waits; keys pressed meanwhile are dropped', async () => {
  const {context, page} = await pages.fresh();
  await newCharacter(page, 'Brave');
  // The first area's nearest monster: a 1 on the map (its 47 columns) with open ground above it,
  // on the @'s row.
  const start = await player(page);
  const rows = (await screen(page)).split('\n');
  const monster = {row: start.row + 1, column: rows[start.row + 1].slice(0, 47).indexOf('1')};
  assert.ok(monster.column > start.column, `a monster below the first row:\n${rows.join('\n')}`);
  await press(page, 'ArrowRight', monster.column - start.column);
  await until(async () => (await player(page))?.column === monster.column);
  assert.deepEqual(await player(page), {row: start.row, column: monster.column});

  await press(page, 'ArrowDown');
  const emerged = await waitForScreen(page, /has emerged\./);
  assert.doesNotMatch(emerged, /Enemy:/, 'the first wait has not ended yet');
  // Typed during the waits, three seconds or more before the question after them: dropped.
  await answer(page, '1');
  assert.doesNotMatch(await screen(page), /You ready your weapon/, 'typed before the waits ended');
  await waitForScreen(page, 'Enemy:');
  await waitForScreen(page, 'You ready your weapon in the: 1 Defencive Position, 2 Offencive Position.');
  // The waits are over. A key typed now shows on the answer's line once everything typed before
  // it has been read: had the 1 and Enter been kept, they would have answered already.
  await type(page, '2');
  // The answer stays after its question: in the dialogue, or in the pane beside the map.
  const asked = await waitForScreen(page, /Offencive Position\.\n *2$/m);
  assert.doesNotMatch(asked, /for the Rat to attack/);
  await press(page, 'Enter');
  await waitForScreen(page, 'Health: 10');
  assert.deepEqual(await player(page), {row: start.row, column: monster.column});
  await context.close();
});

test('a save survives a reload and loads; the game has ended and starts again', async () => {
  const {context, page} = await pages.fresh();
  await newCharacter(page, 'Kept');
  await press(page, 'ArrowRight');
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '1');
  await waitForScreen(page, 'Would you like to continue playing or quit? 1 Play, 2 Quit');
  assert.doesNotMatch(await screen(page), /could not be saved/);
  await answer(page, '2');
  await waitForEnd(page);
  assert.equal(await endedText(page), 'The game has ended.');

  await page.reload({waitUntil: 'load'});
  await waitForScreen(page, Menu_Prompt);
  await answer(page, '2');
  await waitForScreen(page, 'Kept');
  await waitForScreen(page, 'Health: 10');

  // Escape then 2: nothing saved, the page offers a new start, which begins at the menu.
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '2');
  await waitForEnd(page);
  assert.equal(await endedText(page), 'The game has ended.');
  await page.click('#again');
  await waitForScreen(page, Menu_Prompt);
  assert.equal(await endedText(page), '');
  await answer(page, '2');
  await waitForScreen(page, 'Kept');
  await context.close();
});

test('a save the browser refuses says so and keeps the one before', async () => {
  const {context, page} = await pages.fresh();
  await newCharacter(page, 'First');
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '1');
  await waitForScreen(page, 'Would you like to continue playing or quit?');
  await answer(page, '1');
  await waitForScreen(page, 'Health: 10');

  // Storage full from now on.
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    };
  });
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '1');
  const shown = await waitForScreen(page, 'Would you like to continue playing or quit?');
  assert.match(shown, /^The game could not be saved\.$/m);
  await answer(page, '2');
  await waitForEnd(page);

  // What the browser kept is the first save, whole.
  await page.reload({waitUntil: 'load'});
  await waitForScreen(page, Menu_Prompt);
  await answer(page, '2');
  await waitForScreen(page, 'First');
  await context.close();
});

test('with the browser\'s storage blocked, a save says so', async () => {
  const context = await pages.browser.createBrowserContext();
  const page = await context.newPage();
  // As a browser that refuses this site any storage does.
  await page.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () {
      throw new DOMException('Storage is blocked.', 'SecurityError');
    };
  });
  await page.goto(`${pages.server.origin}/index.html`, {waitUntil: 'load'});
  await newCharacter(page, 'Nowhere');
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '1');
  const shown = await waitForScreen(page, 'Would you like to continue playing or quit?');
  assert.match(shown, /^The game could not be saved\.$/m);
  await page.click('#download');
  await page.waitForFunction(() => /No save yet/.test(document.getElementById('status').textContent));
  await context.close();
});

test('Save.txt uploaded from a file loads, and downloads as it was', async () => {
  const folder = await mkdtemp(path.join(tmpdir(), 'pages-save-'));
  try {
    // A save from elsewhere, with CR LF line ends as the Windows build writes them: the name,
    // area 2, then the other 147 values.
    const values = ['Brought', '2', '1', '0', '0', ...Array(15).fill('1'), ...Array(127).fill('0'), '28', '2800'];
    assert.equal(values.length, 149);
    const upload = path.join(folder, 'Save.txt');
    await writeFile(upload, values.join('\r\n') + '\r\n');

    const {context, page} = await pages.fresh();
    await waitForScreen(page, Menu_Prompt);
    const input = await page.$('#upload');
    await input.uploadFile(upload);
    await page.waitForFunction(() => /uploaded/.test(document.getElementById('status').textContent));
    await answer(page, '2');
    await waitForScreen(page, 'Brought');

    const downloads = path.join(folder, 'downloads');
    const session = await page.createCDPSession();
    await session.send('Page.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads});
    await page.click('#download');
    const saved = path.join(downloads, 'Save.txt');
    let bytes = null;
    await until(async () => (bytes = await readFile(saved).catch(() => null)) !== null);
    assert.deepEqual(bytes, await readFile(upload));
    await context.close();
  } finally {
    await rm(folder, {recursive: true, force: true});
  }
});

test('a damaged Save.txt uploaded is told of, and the next save keeps it beside the new one', async () => {
  const folder = await mkdtemp(path.join(tmpdir(), 'pages-save-'));
  try {
    const upload = path.join(folder, 'Save.txt');
    await writeFile(upload, 'Broken\n3\nnot a number\n');
    const {context, page} = await pages.fresh();
    await waitForScreen(page, Menu_Prompt);
    await (await page.$('#upload')).uploadFile(upload);
    await page.waitForFunction(() => /uploaded/.test(document.getElementById('status').textContent));
    await answer(page, '2');
    await waitForScreen(page, 'Save.txt is damaged: the values from line 3 on');
    await waitForScreen(page, 'The next save keeps that file as Save.txt.damaged.');
    await press(page, 'Escape');
    await waitForScreen(page, 'Would you like to save the game?');
    await answer(page, '1');
    const shown = await waitForScreen(page, 'Would you like to continue playing or quit?');
    assert.doesNotMatch(shown, /could not be saved/);
    await answer(page, '2');
    await waitForEnd(page);

    // Both files are in the browser's IndexedDB, where the save folder is kept.
    const files = await page.evaluate(async () => {
      const db = await new Promise((resolve, reject) => {
        const request = indexedDB.open('/saves');
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      const text = (name) => new Promise((resolve, reject) => {
        const request = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(`/saves/${name}`);
        request.onsuccess = () => resolve(request.result && new TextDecoder().decode(request.result.contents));
        request.onerror = () => reject(request.error);
      });
      return {kept: await text('Save.txt.damaged'), save: await text('Save.txt')};
    });
    assert.equal(files.kept, await readFile(upload, 'utf8'));
    assert.match(files.save, /^Broken\n3\n/);
    await context.close();
  } finally {
    await rm(folder, {recursive: true, force: true});
  }
});

test('a resize draws the window anew, also in the middle of a question', async () => {
  const {context, page} = await pages.fresh('index.html', {width: 1100, height: 700});
  await newCharacter(page, 'Wide');
  const columns = () => page.evaluate(() => window.terminal.cols);
  const wide = await columns();
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');

  await page.setViewport({width: 520, height: 500});
  await page.waitForFunction((before) => window.terminal.cols < before, {}, wide);
  // The question is laid out anew for the narrow window: its end, past the width it had, shows.
  const question = "Would you like to save the game? 1 Yes, save, 2 No, don't save and quit, 3 Don't " +
                   'save and keep playing';
  assert.ok(await columns() < question.indexOf('keep playing'));
  await waitForScreen(page, /keep playing/);
  await answer(page, '3');
  await waitForScreen(page, 'Health: 10');
  assert.ok(await player(page), 'the @ is in view');
  await context.close();
});

test('the guide shows a page in its pager, returns to its menu, and q leaves it', async () => {
  const {context, page} = await pages.fresh('guide.html', {width: 800, height: 500});
  const menu = /What would you like to see\?\s+1 = Wood\/Firemaking/;
  await waitForScreen(page, menu);
  assert.equal(await page.$eval('#saves', (saves) => saves.hidden), true);
  await answer(page, '1');
  await waitForScreen(page, /^Wood\/Firemaking:/);
  assert.doesNotMatch(await screen(page), /Crystal Logs/, 'the page is longer than the window');
  // The keys a terminal sends for End and Home scroll the page.
  await press(page, 'End');
  await waitForScreen(page, 'Crystal Logs, 14 Exp each');
  await press(page, 'Home');
  await waitForScreen(page, /^Wood\/Firemaking:/);
  await press(page, 'Enter');
  await waitForScreen(page, menu);

  await type(page, 'q');
  await waitForEnd(page);
  assert.equal(await endedText(page), 'The guide has ended.');
  await page.click('#again');
  await waitForScreen(page, menu);
  await context.close();
});

test('a second tab of the game is told, and playing there ends the first tab\'s game unsaved', async () => {
  const context = await pages.browser.createBrowserContext();
  const first = await open(context, `${pages.server.origin}/index.html`);
  await newCharacter(first, 'Kept');
  await press(first, 'Escape');
  await waitForScreen(first, 'Would you like to save the game?');
  await answer(first, '1');
  await waitForScreen(first, 'Would you like to continue playing or quit?');
  await answer(first, '2');
  await waitForEnd(first);
  await first.click('#again');
  await newCharacter(first, 'Lost');

  const second = await open(context, `${pages.server.origin}/index.html`);
  await second.waitForSelector('#elsewhere:not([hidden])');
  assert.equal((await screen(second)).trim(), '', 'no game starts in the second tab');
  assert.equal(await endedText(first), '');
  await second.click('#here');
  await waitForScreen(second, Menu_Prompt);
  await waitForEnd(first);
  assert.equal(await endedText(first), 'The game has ended unsaved: it is played in another tab now.');
  await answer(second, '2');
  await waitForScreen(second, 'Kept');

  // Starting again in the first tab finds the game in the other one.
  await first.bringToFront();
  await first.click('#again');
  await first.waitForSelector('#elsewhere:not([hidden])');
  await context.close();
});

test('leaving or reloading in the middle of a game asks first, and not once it has ended', async () => {
  const {context, page} = await pages.fresh();
  await newCharacter(page, 'Stay');
  const asked = new Promise((resolve) => page.once('dialog', resolve));
  await page.evaluate(() => setTimeout(() => location.reload()));
  const dialog = await asked;
  assert.equal(dialog.type(), 'beforeunload');
  await dialog.dismiss();
  // Still in the game.
  await press(page, 'Escape');
  await waitForScreen(page, 'Would you like to save the game?');
  await answer(page, '2');
  await waitForEnd(page);

  const dialogs = [];
  page.on('dialog', (shown) => {
    dialogs.push(shown.type());
    shown.accept();
  });
  await page.reload({waitUntil: 'load'});
  await waitForScreen(page, Menu_Prompt);
  assert.deepEqual(dialogs, []);
  await context.close();
});

test('reading aloud turns on the terminal\'s screen reader mode, and the page remembers it', async () => {
  const {context, page} = await pages.fresh();
  page.on('dialog', (shown) => shown.accept());  // leaving the game asks
  const reading = () => page.evaluate(() => [
    window.terminal.options.screenReaderMode, document.getElementById('reader').getAttribute('aria-pressed')]);
  await waitForScreen(page, Menu_Prompt);
  assert.deepEqual(await reading(), [false, 'false']);
  await page.click('#reader');
  // What the screen shows is there for a screen reader to read.
  await page.waitForFunction(() => /Make your choice/.test(document.querySelector('.xterm-accessibility-tree')?.textContent));
  for (const on of [true, false]) {
    await page.reload({waitUntil: 'load'});
    await waitForScreen(page, Menu_Prompt);
    assert.deepEqual(await reading(), [on, String(on)]);
    await page.click('#reader');
  }
  await context.close();
});

// The pages on a phone Chromium emulates (touch, a mobile viewport): played with taps on the bar
// of keys and on the terminal, and laid out for the map upright and sideways.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {
  Menu_Prompt, newCharacter, Phone, player, screen, Sideways, until, usePages, waitForEnd, waitForScreen,
} from './harness.mjs';

const pages = usePages();

// The bar's key named `name`: its label, or what it tells a screen reader.
function key(page, name) {
  return page.evaluateHandle((wanted) => [...document.querySelectorAll('#keys button')]
    .find((button) => (button.getAttribute('aria-label') ?? button.textContent) === wanted), name);
}

async function tapKey(page, name) {
  await (await key(page, name)).tap();
}

// Taps the digits of an answer, then Enter.
async function tapAnswer(page, digits) {
  for (const digit of digits) await tapKey(page, digit);
  await tapKey(page, 'Enter');
}

// The middle of a cell of the terminal's window (0-based, as player() gives), and a row's height.
function cellPoint(page, {row, column}) {
  return page.evaluate(({row, column}) => {
    const box = document.querySelector('#terminal .xterm-screen').getBoundingClientRect();
    const width = box.width / window.terminal.cols, height = box.height / window.terminal.rows;
    return {x: box.left + (column + 0.5) * width, y: box.top + (row + 0.5) * height, height};
  }, {row, column});
}

// A finger drawn up (rows > 0) or down over the terminal by that many rows, in a few moves.
async function swipe(page, rows) {
  const rowCount = await page.evaluate(() => window.terminal.rows);
  const {x, y, height} = await cellPoint(page, {row: rows > 0 ? rowCount - 2 : 1, column: 10});
  const finger = await page.touchscreen.touchStart(x, y);
  const distance = (Math.abs(rows) + 0.5) * height * Math.sign(rows);
  for (let step = 1; step <= 4; ++step) await finger.move(x, y - distance * step / 4);
  await finger.end();
}

const focusedOnTerminal = (page) =>
  page.evaluate(() => document.activeElement?.classList.contains('xterm-helper-textarea') ?? false);

// Taps an arrow `times` times, each once the @ has made the step before.
async function walk(page, arrow, times = 1) {
  const [rows, columns] = {Up: [-1, 0], Down: [1, 0], Left: [0, -1], Right: [0, 1]}[arrow];
  for (let n = 0; n < times; ++n) {
    const at = await player(page);
    const want = {row: at.row + rows, column: at.column + columns};
    await tapKey(page, arrow);
    await until(async () => JSON.stringify(await player(page)) === JSON.stringify(want));
    assert.deepEqual(await player(page), want, `${arrow} moves the @`);
  }
}

test('on a phone the game plays by taps alone: a name typed on its keyboard, a walk to area 2, mining, a save that loads', async () => {
  const {context, page} = await pages.fresh('index.html', Phone);
  await waitForScreen(page, Menu_Prompt);
  await tapAnswer(page, '1');
  await waitForScreen(page, 'What is your name?');
  await page.evaluate(() => document.activeElement?.blur());
  await tapKey(page, 'Keyboard');
  assert.ok(await focusedOnTerminal(page), 'the keyboard key gives the terminal the focus');
  await page.keyboard.type('Tapper');
  await tapKey(page, 'Enter');
  assert.ok(await focusedOnTerminal(page), 'a key of the bar leaves the focus where it was');
  await waitForScreen(page, 'Do you like gambeling?');
  await tapAnswer(page, '2');
  await waitForScreen(page, 'Health: 10');
  for (const arrow of ['Right', 'Down', 'Left', 'Up']) await walk(page, arrow);

  await tapKey(page, 'Tab');
  await waitForScreen(page, 'Light a fire?');
  await tapAnswer(page, '1');
  await waitForScreen(page, 'What type of wood would you like to burn?');
  await tapAnswer(page, '0');
  await waitForScreen(page, 'Health: 10');

  // The first area's pick axe, then its way on, at the bottom left.
  await walk(page, 'Down', 14);
  await walk(page, 'Right');
  await tapKey(page, 'Right');
  await waitForScreen(page, 'Would you like to take the pick axe?');
  await tapAnswer(page, '1');
  await waitForScreen(page, 'Health: 10');
  await walk(page, 'Down', 3);
  await tapKey(page, 'Left');
  // Area 2 starts at the top left, over a rock.
  await until(async () => JSON.stringify(await player(page)) === '{"row":1,"column":1}');
  await walk(page, 'Down', 5);
  await walk(page, 'Right', 7);
  await tapKey(page, 'Down');
  await waitForScreen(page, 'Would you like to mine?');
  await tapAnswer(page, '1');
  await waitForScreen(page, '1 copper, 2 tin');
  await tapAnswer(page, '1');
  await waitForScreen(page, 'You mine some copper.');
  await until(async () => !(await screen(page)).includes('You mine some copper.'));

  await tapKey(page, 'Esc');
  await waitForScreen(page, 'Would you like to save the game?');
  await tapAnswer(page, '1');
  await waitForScreen(page, 'Would you like to continue playing or quit?');
  await tapAnswer(page, '2');
  await waitForEnd(page);

  await page.reload({waitUntil: 'load'});
  await waitForScreen(page, Menu_Prompt);
  await tapAnswer(page, '2');
  await waitForScreen(page, 'Tapper');
  await tapKey(page, 'Q');
  await waitForScreen(page, 'You have: 1 Copper');
  await tapKey(page, 'E');
  await waitForScreen(page, 'Area #2');
  await context.close();
});

test('on a phone the map fits: 47 columns upright at 12 pixels or more, panels beside it sideways; keys never cover the terminal', async () => {
  const {context, page} = await pages.fresh('index.html', Phone);
  await newCharacter(page, 'Fitting');
  const wall = '#'.repeat(47);
  const cases = [
    // Upright the bar is under the terminal, and the whole map's width shows.
    {viewport: Phone, shows: new RegExp(`^${wall}$`, 'm'), bar: (bar, terminal) => bar.top >= terminal.bottom},
    // Sideways the bar stands beside it, and the name and health beside the map.
    {viewport: Sideways, shows: /^#.{45}#  Health: 10$/m, bar: (bar, terminal) => bar.left >= terminal.right},
  ];
  for (const {viewport, shows, bar} of cases) {
    await page.setViewport(viewport);
    const shown = await waitForScreen(page, shows);
    const layout = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect().toJSON();
      return {
        terminal: box(document.getElementById('terminal')),
        bar: box(document.getElementById('keys')),
        keys: [...document.querySelectorAll('#keys button')].map((button) => ({name: button.textContent, ...box(button)})),
        columns: window.terminal.cols,
        font: window.terminal.options.fontSize,
      };
    });
    const name = `${viewport.width}x${viewport.height}`;
    assert.ok(layout.font >= 12, `${name}: the font is ${layout.font} pixels`);
    assert.ok(shown.split('\n').some((line) => line.startsWith(wall)), `${name}: the map's 47 columns show:\n${shown}`);
    assert.ok(bar(layout.bar, layout.terminal), `${name}: the bar is at ${JSON.stringify(layout.bar)}`);
    for (const k of layout.keys) {
      assert.ok(k.width >= 44 && k.height >= 44, `${name}: ${k.name} is ${k.width}x${k.height}`);
      assert.ok(k.right <= viewport.width && k.bottom <= viewport.height, `${name}: ${k.name} is on the screen`);
      const overlaps = k.left < layout.terminal.right && layout.terminal.left < k.right &&
                       k.top < layout.terminal.bottom && layout.terminal.top < k.bottom;
      assert.ok(!overlaps, `${name}: ${k.name} covers the terminal`);
    }
  }
  await context.close();
});

test('a tap is a click where the program asked for clicks, a swipe turns the wheel, and without clicks a swipe sends arrows', async () => {
  const {context, page} = await pages.fresh('guide.html', Phone);
  await waitForScreen(page, 'What would you like to see?');
  // What reaches the program, as the terminal hands it over.
  await page.evaluate(() => {
    window.sent = '';
    window.terminal.onData((data) => { window.sent += data; });
  });
  const report = (button, end) => `\\x1b\\[<${button};\\d+;\\d+${end}`;
  const cases = [
    {clicks: true, tap: {row: 2, column: 4}, sent: /^\x1b\[<0;5;3M\x1b\[<0;5;3m$/},
    {clicks: true, rows: 3, sent: new RegExp(`^(${report(65, 'M')}){3}$`)},
    {clicks: true, rows: -2, sent: new RegExp(`^(${report(64, 'M')}){2}$`)},
    {clicks: false, rows: 3, sent: /^(\x1b\[B){3}$/},
    {clicks: false, rows: -2, sent: /^(\x1b\[A){2}$/},
    {clicks: false, tap: {row: 2, column: 4}, sent: /^$/},
  ];
  for (const {clicks, tap, rows, sent} of cases) {
    // As the program asks for clicks (button presses, in the SGR form) and gives them back.
    await page.evaluate((on) => window.terminal.write(on ? '\x1b[?1000h\x1b[?1006h' : '\x1b[?1000l\x1b[?1006l'), clicks);
    await page.waitForFunction((on) => (window.terminal.modes.mouseTrackingMode !== 'none') === on, {}, clicks);
    await page.evaluate(() => {
      window.sent = '';
      document.activeElement?.blur();
    });
    if (tap) {
      const {x, y} = await cellPoint(page, tap);
      await page.touchscreen.tap(x, y);
    } else {
      await swipe(page, rows);
    }
    // A key of the bar after it: what came before that key is what the gesture sent.
    await tapKey(page, '9');
    await page.waitForFunction(() => window.sent.endsWith('9'));
    const name = `${tap ? 'a tap' : `a swipe of ${rows} rows`} ${clicks ? 'with' : 'without'} clicks`;
    assert.match(await page.evaluate(() => window.sent.slice(0, -1)), sent, name);
    if (tap && clicks) assert.ok(!(await focusedOnTerminal(page)), `${name} brings up no keyboard`);
  }
  await context.close();
});

test('a swipe scrolls a page of the guide; the bar pages it and returns to the menu', async () => {
  const {context, page} = await pages.fresh('guide.html', Phone);
  const menu = /What would you like to see\?\s+1 = Wood\/Firemaking/;
  await waitForScreen(page, menu);
  await tapAnswer(page, '4');
  const top = (await waitForScreen(page, /^Level UP Guide:/)).split('\n');
  const firstRow = async () => (await screen(page)).split('\n')[0];
  const scrolledTo = async (row) => {
    await until(async () => (await firstRow()) === row);
    assert.equal(await firstRow(), row);
  };
  await swipe(page, 6);  // the finger goes up: what is below comes up
  await scrolledTo(top[6]);
  await swipe(page, -6);
  await scrolledTo(top[0]);
  await tapKey(page, 'PgDn');
  await until(async () => (await firstRow()) !== top[0]);
  assert.doesNotMatch(await screen(page), /^Level UP Guide:/m);
  await tapKey(page, 'PgUp');
  await scrolledTo(top[0]);
  await tapKey(page, 'Enter');
  await waitForScreen(page, menu);
  await context.close();
});

test('a tap on the map walks the @ there', async () => {
  const {context, page} = await pages.fresh('index.html', Phone);
  await newCharacter(page, 'Walker');
  const start = await player(page);
  const target = {row: start.row, column: start.column + 4};
  assert.equal((await screen(page)).split('\n')[target.row].slice(start.column + 1, target.column + 1), '    ',
               'open ground between the @ and the cell');
  const {x, y} = await cellPoint(page, target);
  await page.touchscreen.tap(x, y);
  await until(async () => JSON.stringify(await player(page)) === JSON.stringify(target));
  assert.deepEqual(await player(page), target);
  await context.close();
});

test('with a fine pointer the bar shows only when asked for, and its keys leave the focus on the terminal', async () => {
  const {context, page} = await pages.fresh();
  await waitForScreen(page, Menu_Prompt);
  const shown = () => page.$eval('#keys', (bar) => getComputedStyle(bar).display !== 'none');
  assert.equal(await shown(), false);
  assert.equal(await page.evaluate(() => window.terminal.options.fontSize), 16);
  await page.click('#show-keys');
  assert.equal(await shown(), true);
  await page.focus('.xterm-helper-textarea');
  await (await key(page, '1')).click();
  await (await key(page, 'Enter')).click();
  await waitForScreen(page, 'What is your name?');
  assert.ok(await focusedOnTerminal(page));
  await page.click('#show-keys');
  assert.equal(await shown(), false);
  await context.close();
});

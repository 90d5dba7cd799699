// The pages as everyone can use them: axe-core's rules on the game's and the guide's page, on a
// desktop and on a phone, with its program running; and on a phone every control a finger's size.
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import {createRequire} from 'node:module';
import {test} from 'node:test';

import {Menu_Prompt, Phone, Sideways, usePages, waitForScreen} from './harness.mjs';

const pages = usePages();
const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

const Desktop = {width: 1000, height: 700};
const Finger = 44;  // CSS pixels a control needs each way on a touch screen

const programs = [
  {name: 'index.html', shows: Menu_Prompt},
  {name: 'guide.html', shows: 'What would you like to see?'},
];

// The notices come up as the program ends or another tab plays: shown here as they would be, so
// that their controls are checked too.
function showNotices(page) {
  return page.evaluate(() => document.querySelectorAll('.notice').forEach((notice) => { notice.hidden = false; }));
}

test('axe-core finds nothing on the game\'s and the guide\'s page, on a desktop and a phone', async () => {
  for (const {name, shows} of programs) {
    for (const [device, viewport] of [['desktop', Desktop], ['phone', Phone], ['phone sideways', Sideways]]) {
      const {context, page} = await pages.fresh(name, viewport);
      await waitForScreen(page, shows);
      await showNotices(page);
      // Evaluated as the browser's tools do, past the page's own security policy.
      await page.evaluate(axeSource);
      const violations = await page.evaluate(async () => {
        const results = await window.axe.run(document, {
          // Besides the default rules: the name a control is spoken by holds its visible label,
          // and a target is large enough.
          rules: {'label-content-name-mismatch': {enabled: true}, 'target-size': {enabled: true}},
        });
        return results.violations.map((violation) =>
          `${violation.id}: ${violation.nodes.map((node) => node.target.join(' ')).join(', ')}`);
      });
      assert.deepEqual(violations, [], `${name} on a ${device}`);
      await context.close();
    }
  }
});

test('on a phone every control of the page is at least 44x44 pixels and on the screen', async () => {
  for (const {name, shows} of programs) {
    for (const viewport of [Phone, Sideways]) {
      const {context, page} = await pages.fresh(name, viewport);
      await waitForScreen(page, shows);
      await showNotices(page);
      const controls = await page.evaluate(() =>
        [...document.querySelectorAll('button, a[href], label.button, [role="button"]')]
          .filter((control) => control.checkVisibility())
          .map((control) => ({name: control.textContent.trim(), ...control.getBoundingClientRect().toJSON()})));
      const where = `${name} at ${viewport.width}x${viewport.height}`;
      const names = controls.map((control) => control.name);
      for (const shown of ['Keys', 'Read aloud', 'Start again', 'Play here instead', 'Enter', 'The guide'])
        if (shown !== 'The guide' || name === 'index.html') assert.ok(names.includes(shown), `${where}: ${shown} is shown`);
      for (const control of controls) {
        assert.ok(control.width >= Finger && control.height >= Finger,
                  `${where}: "${control.name}" is ${control.width}x${control.height}`);
        assert.ok(control.left >= 0 && control.top >= 0 && control.right <= viewport.width &&
                  control.bottom <= viewport.height, `${where}: "${control.name}" is on the screen`);
      }
      await context.close();
    }
  }
});

import puppeteer from 'puppeteer-core';
import {serve} from '../../web/test/server.mjs';
const server = await serve('../../build-web');
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox','--disable-gpu']});
const page = await browser.newPage();
await page.emulate({viewport: {width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true}, userAgent: 'Mozilla/5.0 (Linux; Android 11; moto g power (2022)) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/130.0.0.0 Mobile Safari/537.36'});
await page.evaluateOnNewDocument(() => {
  window.lcps = [];
  new PerformanceObserver((list) => { for (const e of list.getEntries()) window.lcps.push(`${Math.round(e.startTime)} ${e.size} ${e.element?.tagName}.${e.element?.className} ${String(e.element?.textContent).slice(0,40)}`); }).observe({type: 'largest-contentful-paint', buffered: true});
});
await page.goto(`${server.origin}/index.html`, {waitUntil: 'load'});
await new Promise(r => setTimeout(r, 4000));
console.log(await page.evaluate(() => window.lcps.join('\n')));
console.log(await page.evaluate(() => performance.getEntriesByType('paint').map(e => `${e.name} ${Math.round(e.startTime)}`).join(', ')));
await page.screenshot({path: '/tmp/prof/phone.png'});
await browser.close(); await server.close();

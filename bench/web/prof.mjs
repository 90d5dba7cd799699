import puppeteer from 'puppeteer-core';
import {serve} from '../../web/test/server.mjs';
const server = await serve('../../build-web');
const browser = await puppeteer.launch({executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox','--disable-gpu']});
const page = await browser.newPage();
await page.emulate({viewport: {width: 412, height: 823, deviceScaleFactor: 1.75, isMobile: true, hasTouch: true}, userAgent: 'Mozilla/5.0 (Linux; Android 11) Mobile'});
const cdp = await page.createCDPSession();
await cdp.send('Profiler.enable');
await cdp.send('Profiler.setSamplingInterval', {interval: 100});
await cdp.send('Profiler.start');
await page.goto(`${server.origin}/index.html`, {waitUntil: 'load'});
await page.waitForFunction(() => document.querySelector('.xterm-rows')?.textContent.includes('Make your choice'), {timeout: 30000});
await new Promise(r => setTimeout(r, 1000));
const {profile} = await cdp.send('Profiler.stop');
const byId = new Map(profile.nodes.map(n => [n.id, n]));
const self = new Map();
const dt = profile.timeDeltas;
for (let i = 0; i < profile.samples.length; i++) {
  const n = byId.get(profile.samples[i]);
  const key = `${n.callFrame.functionName || '(anon)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber}:${n.callFrame.columnNumber}`;
  self.set(key, (self.get(key) ?? 0) + (dt[i] ?? 0));
}
const top = [...self].sort((a,b) => b[1]-a[1]).slice(0, 30);
for (const [k, us] of top) console.log(`${(us/1000).toFixed(1)}ms ${k}`);
await browser.close(); await server.close();

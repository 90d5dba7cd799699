// The pages as a phone on a slow network loads them: Lighthouse's mobile profile (a simulated
// slow 4G network and a CPU four times slower) on the built game page, served as a static host
// serves it (web/test/server.mjs: the .br/.gz copies with Content-Encoding), a few runs and their
// median; then the bytes and requests of a first visit, service worker and all.
//
//   (cd bench/web && npm ci && node lighthouse.mjs [pages folder] [runs])
//
// Defaults: ../../build-web and 3 runs. Chromium is Debian's (CHROMIUM to use another); nothing
// downloads a browser. The figures depend on the machine's load, printed beside them: measure
// on an idle machine. Exits with status 1 when the page misses a target.
import {mkdtemp, rm} from 'node:fs/promises';
import {loadavg, tmpdir} from 'node:os';
import path from 'node:path';

import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';

import {serve} from '../../web/test/server.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const pagesDir = path.resolve(process.argv[2] ?? path.join(here, '../../build-web'));
const runs = Number(process.argv[3] ?? 3);
const chromium = process.env.CHROMIUM ?? '/usr/bin/chromium';
const flags = [
  '--headless=new', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
];

// What the page is held to: the least score of each category, and the most of each metric.
const Least_Scores = {'performance': 90, 'accessibility': 100, 'best-practices': 100, 'seo': 100};
const Most = {
  'largest-contentful-paint': 2500,        // ms
  'total-blocking-time': 200,              // ms
  'cumulative-layout-shift': 0.1,
};
const First_Visit_Bytes = 900000;

const metrics = [
  ['first-contentful-paint', 'FCP', 'ms'],
  ['largest-contentful-paint', 'LCP', 'ms'],
  ['total-blocking-time', 'TBT', 'ms'],
  ['cumulative-layout-shift', 'CLS', ''],
  ['speed-index', 'SI', 'ms'],
  ['interactive', 'TTI', 'ms'],
];

const load = () => loadavg().map((n) => n.toFixed(2)).join(' ');
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function lighthouseRun(url) {
  const profile = await mkdtemp(path.join(tmpdir(), 'lighthouse-'));
  const chrome = await chromeLauncher.launch({chromePath: chromium, chromeFlags: flags, userDataDir: profile});
  try {
    const result = await lighthouse(url, {
      port: chrome.port,
      output: 'json',
      logLevel: 'error',
      onlyCategories: Object.keys(Least_Scores),
    });
    const {categories, audits} = result.lhr;
    const failed = Object.values(categories)
      .filter((category) => category.id !== 'performance')
      .flatMap((category) => category.auditRefs)
      .map((ref) => audits[ref.id])
      .filter((audit) => audit.scoreDisplayMode === 'binary' && audit.score !== 1)
      .map((audit) => audit.id);
    const mainThread = (audits['bootup-time'].details?.items ?? [])
      .map((item) => `${path.basename(item.url)} ${Math.round(item.total)} ms`);
    const work = (audits['mainthread-work-breakdown'].details?.items ?? [])
      .map((item) => `${item.groupLabel ?? item.group} ${Math.round(item.duration)} ms`);
    const longTasks = (audits['long-tasks'].details?.items ?? [])
      .map((item) => `${path.basename(item.url)} at ${Math.round(item.startTime)} for ${Math.round(item.duration)} ms`);
    return {
      scores: Object.fromEntries(Object.keys(Least_Scores).map((id) => [id, Math.round(categories[id].score * 100)])),
      values: Object.fromEntries(metrics.map(([id]) => [id, audits[id].numericValue])),
      bytes: audits['total-byte-weight'].numericValue,
      failed,
      mainThread,
      work,
      longTasks,
      largest: audits['largest-contentful-paint-element'].details?.items?.[0]?.items?.[0]?.node?.snippet ?? '',
      load: load(),
    };
  } finally {
    chrome.kill();
    await rm(profile, {recursive: true, force: true});
  }
}

// A first visit in a fresh profile: the page until its menu shows and its service worker has
// kept every file, counted at the server.
async function firstVisit(origin, server) {
  const profile = await mkdtemp(path.join(tmpdir(), 'first-visit-'));
  const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile,
                                          args: flags.filter((flag) => !flag.startsWith('--headless'))});
  try {
    const before = server.served.length;
    const page = await browser.newPage();
    await page.goto(`${origin}/index.html`, {waitUntil: 'load'});
    await page.waitForFunction(() => window.terminal?.buffer.active.getLine(0) !== undefined);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration?.active?.state === 'activated';
    }, {timeout: 60000});
    const served = server.served.slice(before);
    const times = new Map();
    for (const {name} of served) times.set(name, (times.get(name) ?? 0) + 1);
    return {
      requests: served.length,
      bytes: served.reduce((sum, {bytes}) => sum + bytes, 0),
      twice: [...times].filter(([, count]) => count > 1).map(([name, count]) => `${name} ${count}x`),
    };
  } finally {
    await browser.close();
    await rm(profile, {recursive: true, force: true});
  }
}

const server = await serve(pagesDir);
let missed = [];
try {
  const url = `${server.origin}/index.html`;
  console.log(`${url} (${pagesDir}), Lighthouse's mobile profile, ${runs} runs; load average ${load()}`);
  const results = [];
  for (let run = 1; run <= runs; ++run) {
    const result = await lighthouseRun(url);
    results.push(result);
    const scores = Object.values(result.scores).join(' / ');
    const values = metrics.map(([id, name, unit]) =>
      `${name} ${unit ? Math.round(result.values[id]) : result.values[id].toFixed(3)}${unit}`).join(', ');
    console.log(`run ${run}: ${scores}; ${values}; ${result.bytes} bytes (load average ${result.load})`);
    if (result.failed.length) console.log(`  failed: ${result.failed.join(', ')}`);
    console.log(`  main thread by file: ${result.mainThread.join(', ')}`);
    console.log(`  by kind: ${result.work.join(', ')}`);
    console.log(`  long tasks: ${result.longTasks.join(', ')}`);
    console.log(`  largest paint: ${result.largest}`);
  }

  console.log(`median of ${runs}:`);
  for (const [id, least] of Object.entries(Least_Scores)) {
    const score = median(results.map((result) => result.scores[id]));
    console.log(`  ${id}: ${score} (at least ${least})`);
    if (score < least) missed.push(id);
  }
  for (const [id, name, unit] of metrics) {
    const value = median(results.map((result) => result.values[id]));
    const most = Most[id];
    console.log(`  ${name}: ${unit ? `${Math.round(value)} ${unit}` : value.toFixed(3)}` +
                (most === undefined ? '' : ` (at most ${most}${unit ? ` ${unit}` : ''})`));
    if (most !== undefined && value > most) missed.push(name);
  }

  const visit = await firstVisit(server.origin, server);
  console.log(`a first visit: ${visit.bytes} bytes in ${visit.requests} requests (at most ${First_Visit_Bytes})` +
              (visit.twice.length ? `; fetched more than once: ${visit.twice.join(', ')}` : ''));
  if (visit.bytes > First_Visit_Bytes) missed.push('first visit bytes');
  if (visit.twice.length) missed.push('files fetched twice');
  console.log(`load average ${load()}`);
} finally {
  await server.close();
}
if (missed.length) {
  console.log(`missed: ${missed.join(', ')}`);
  process.exitCode = 1;
}

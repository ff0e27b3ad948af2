// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the page in Debian's Chromium (figures to read, not a test):
//   - ready to type (the form painted) and ready to compute (the module loaded), the
//     network throttled to DevTools' "fast 3G" (562.5 ms latency, 180 kB/s down, 84 kB/s
//     up) and the CPU slowed down 4 times, first visits, from the navigation's start and
//     from the page's headers (DevTools' throttling hands over the headers at once and
//     holds back the body by the latency, where a real network holds back both);
//   - later visits (the service worker's copy), from the start of the navigation;
//   - one birth in the page (the module's whole answer, as the page asks for it and as
//     the command line's --json gives it), against the native whole calculation and
//     the native whole answer measured in the same run (lunovid-bench);
//   - turning the month grid; a place query once its part of the atlas has arrived;
//   - what the server sends (gzip as static hosts send it) until the first calculation
//     at typed coordinates is shown and the service worker has kept the site for
//     visits offline, the service worker's own requests included; and for a first
//     calculation at a place picked from the list.
//   node measure.mjs [--bench PATH/lunovid-bench] [--visits N]
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { parseArgs } from 'node:util';
import { openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const { values: options } = parseArgs({
  options: { bench: { type: 'string' }, visits: { type: 'string', default: '3' } },
});
const FAST_3G = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };
const BIRTH = { date: '08.03.1990', time: '12:00', zone: '+03:00', lat: '55,75', lon: '37,62', asWindow: true,
  checkListing: true };

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (v) => `${v.toFixed(v < 10 ? 2 : 0)} ms`;

// The engine of the page, built in the page from engine.js: the figures of the module
// itself, without the page's form around it.
const engineSource = (await readFile(path.join(here, '../../web/site/engine.js'), 'utf8')).replace(/^export /gm, '');
async function inPage(page, body) {
  await page.evaluate(() => { delete window.lunovidMeasured; });
  await page.addScriptTag({ type: 'module', content: `${engineSource}
    const engine = await loadEngine(await bytesFromPage(document.getElementById('lunovid-wasm').textContent));
    engine.loadRows(new Uint8Array(await (await fetch('horoscope.csv')).arrayBuffer()));
    const timed = (f, rounds = 15, each = 20) => {
      for (let i = 0; i < each; ++i) f();
      const times = [];
      for (let r = 0; r < rounds; ++r) {
        const t = performance.now();
        for (let i = 0; i < each; ++i) f();
        times.push((performance.now() - t) / each);
      }
      return times;
    };
    window.lunovidMeasured = await (async () => { ${body} })();` });
  await page.waitForFunction(() => window.lunovidMeasured !== undefined, null, { timeout: 120000 });
  return page.evaluate(() => window.lunovidMeasured);
}

let sentBytes = 0;
const server = await serve(siteDir, { gzip: true, sent: (file, bytes) => { sentBytes += bytes; } });
const results = { firstVisit: [], laterVisit: [], transferred: [], transferredPlace: [] };
let birth;
let monthTurn;
let search;
for (let visit = 0; visit < Number(options.visits); ++visit) {
  // The figures of the module are measured by a script of this program slipped into
  // the page, which the page's own policy would refuse.
  const browser = await openBrowser({ bypassCSP: true });
  try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', FAST_3G);
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    sentBytes = 0;
    await page.goto(server.url);
    await pageReady(page);
    results.firstVisit.push(await page.evaluate(() => {
      const at = performance.getEntriesByName('lunovid-ready')[0].startTime;
      const painted = performance.getEntriesByName('first-contentful-paint')[0].startTime;
      const headers = performance.getEntriesByType('navigation')[0].responseStart;
      return { afterHeaders: at - headers, fromStart: at, paintedFromStart: painted, paintedAfterHeaders: painted - headers };
    }));
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 1 });
    // The first calculation: typed and computed, the table fetched on the way.
    for (const [id, text] of [['date', '08.03.1990'], ['time', '12:00'], ['lat', '55,75'], ['lon', '37,62'], ['zone', '+03:00']]) {
      await page.locator(`#${id}`).fill(text);
    }
    await page.locator('#compute').click();
    await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
    // The site kept for visits offline, and the place list fetched once ready, too.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(3000);
    results.transferred.push(sentBytes);
    // A place picked: its part of the atlas, the checks of the parts and its zone.
    sentBytes = 0;
    await page.locator('#place').fill('новосибирск');
    await page.locator('#places [role=option]').first().waitFor();
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('zone-source').textContent !== '');
    await page.locator('#compute').click();
    await page.waitForFunction(() => document.getElementById('result').textContent.includes('Новосибирск'));
    results.transferredPlace.push(sentBytes);

    for (let later = 0; later < 5; ++later) {
      await page.reload();
      await pageReady(page);
      results.laterVisit.push(await page.evaluate(() => performance.getEntriesByName('lunovid-ready')[0].startTime));
    }
    if (visit > 0) continue;

    await cdp.send('Network.emulateNetworkConditions', { ...FAST_3G, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    birth = await inPage(page, `
      const request = ${JSON.stringify(BIRTH)};
      const answer = { ...request, asWindow: false, checkListing: false, lat: '55.75', lon: '37.62' };
      return { view: timed(() => engine.birth(request)), answer: timed(() => engine.answer(answer)) };`);
    search = await inPage(page, `
      const out = {};
      for (const [key, typed] of [['но', 'новосибирск'], ['sa', 'san francisco']]) {
        engine.addPart(key, new Uint8Array(await (await fetch(partFile(key))).arrayBuffer()));
        const times = [];
        for (let n = 2; n <= typed.length; ++n) {
          const t = performance.now();
          engine.search(typed.slice(0, n));
          times.push(performance.now() - t);
        }
        out[key] = times;
      }
      return out;`);

    for (const [id, text] of [['date', '15.03.2027'], ['time', '12:00'], ['lat', '55.7558'], ['lon', '37.6173'], ['zone', '+03:00']]) {
      await page.locator(`#${id}`).fill(text);
    }
    await page.locator('#show-calendar').click();
    await page.locator('#month-grid').waitFor();
    monthTurn = await page.evaluate(() => {
      const next = document.getElementById('next-month');
      const times = [];
      for (let i = 0; i < 24; ++i) {
        const t = performance.now();
        next.click();
        void document.body.offsetHeight;  // the layout of the new grid too
        times.push(performance.now() - t);
      }
      return times;
    });
  } finally {
    await browser.close();
  }
}
await server.close();

// The native calculation and the native whole answer in the same run. On a machine
// others share, every figure counts their turns too: the least of the rounds on both
// sides is the nearest to each side's own speed.
const native = {};
if (options.bench) {
  const out = execFileSync(options.bench, ['--benchmark_filter=^(WholeCalculation|BirthAnswer)$', '--benchmark_format=json',
    '--benchmark_repetitions=10'], { encoding: 'utf8' });
  for (const run of JSON.parse(out).benchmarks.filter((b) => b.run_type === 'iteration')) {
    const t = run.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[run.time_unit];
    native[run.run_name] = Math.min(native[run.run_name] ?? Infinity, t);
  }
}

const first = results.firstVisit;
console.log(`first visit, fast 3G, CPU 4x slower: ready to type (painted) ${ms(median(first.map((r) => r.paintedFromStart)))} ` +
  `from the navigation's start, ${ms(median(first.map((r) => r.paintedAfterHeaders)))} after the headers; ` +
  `ready to compute ${ms(median(first.map((r) => r.fromStart)))} from the start ` +
  `(${first.map((r) => ms(r.fromStart)).join(', ')}), ${ms(median(first.map((r) => r.afterHeaders)))} after the headers`);
console.log(`later visits: ready ${ms(median(results.laterVisit))} from the navigation's start ` +
  `(${ms(Math.max(...results.laterVisit))} at most of ${results.laterVisit.length})`);
const versus = (v, name) => (native[name] ? `; native ${name} ${ms(native[name])}: ${(v / native[name]).toFixed(2)}x` : '');
const least = (values) => Math.min(...values);
console.log(`one birth in Chromium, the page's answer (with the check listing): ${ms(least(birth.view))}` +
  versus(least(birth.view), 'BirthAnswer') + versus(least(birth.view), 'WholeCalculation') +
  ` (the least of the page's ${birth.view.length} rounds and of the benchmark's 10; median here ${ms(median(birth.view))})`);
console.log(`one birth in Chromium, the --json answer: ${ms(least(birth.answer))}` +
  versus(least(birth.answer), 'BirthAnswer') + versus(least(birth.answer), 'WholeCalculation') +
  ` (median here ${ms(median(birth.answer))})`);
console.log(`month grid turned: ${ms(median(monthTurn))} (${ms(Math.max(...monthTurn))} at most of ${monthTurn.length})`);
for (const [key, times] of Object.entries(search)) {
  console.log(`place query in the part "${key}" once it has arrived: ${ms(median(times))} (${ms(Math.max(...times))} at most, ` +
    `typing ${times.length} letters)`);
}
console.log(`sent until the first calculation and the offline copy: ${(median(results.transferred) / 1024).toFixed(1)} KB ` +
  `(gzip); then a place picked and computed: ${(median(results.transferredPlace) / 1024).toFixed(1)} KB more`);

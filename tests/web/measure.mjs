// SPDX-License-Identifier: GPL-3.0-or-later
// Measures the page in Debian's Chromium (figures to read, not a test):
//   - ready to compute after the first byte of the page, the network throttled to
//     DevTools' "fast 3G" (562.5 ms latency, 180 kB/s down, 84 kB/s up), first visits;
//   - later visits (the service worker's copy), from the start of the navigation;
//   - one whole calculation (new moons of the year, 41 dates of moonrises, the count)
//     in the page, against the native one measured in the same run (lunovid-bench);
//   - turning the month grid;
//   - what the first calculation transfers, gzip as static hosts send it.
//   node measure.mjs [--bench PATH/lunovid-bench]
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { gzipSync } from 'node:zlib';
import { openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const { values: options } = parseArgs({
  options: { bench: { type: 'string' }, visits: { type: 'string', default: '3' } },
});
const FAST_3G = { offline: false, latency: 562.5, downloadThroughput: 180000, uploadThroughput: 84375 };
const WHOLE = { year: 1990, month: 3, day: 8, hour: 12, minute: 0, zoneHours: 3, latitude: 55.75, longitude: 37.62 };

const median = (values) => {
  const s = [...values].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
const ms = (v) => `${v.toFixed(v < 10 ? 2 : 0)} ms`;

// Ready to compute, counted from the first byte of the page and from the navigation's start.
const readyTimes = (page) => page.evaluate(() => {
  const ready = performance.getEntriesByName('lunovid-ready')[0].startTime;
  return { afterFirstByte: ready - performance.getEntriesByType('navigation')[0].responseStart, fromStart: ready };
});

const server = await serve(siteDir, { gzip: true });
const results = { firstVisit: [], laterVisit: [], transferred: [] };
let inPage;
let monthTurn;
for (let visit = 0; visit < Number(options.visits); ++visit) {
  const browser = await openBrowser();
  try {
    const page = await browser.context.newPage();
    const cdp = await browser.context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Network.emulateNetworkConditions', FAST_3G);
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
    await page.goto(server.url);
    await pageReady(page);
    results.firstVisit.push(await readyTimes(page));
    results.transferred.push(bytes);
    await page.evaluate(() => navigator.serviceWorker.ready);

    for (let later = 0; later < 5; ++later) {
      await page.reload();
      await pageReady(page);
      results.laterVisit.push(await readyTimes(page));
    }
    if (visit > 0) continue;

    await cdp.send('Network.emulateNetworkConditions', { ...FAST_3G, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
    inPage = await page.evaluate(async (birth) => {
      const { bytesFromHex, loadEngine } = await import('./engine.js');
      const engine = await loadEngine(bytesFromHex(document.getElementById('lunovid-wasm').textContent));
      for (let i = 0; i < 20; ++i) engine.lunarDay(birth, { checkListing: true });
      const times = [];
      for (let round = 0; round < 15; ++round) {
        const t = performance.now();
        for (let i = 0; i < 20; ++i) engine.lunarDay(birth, { checkListing: true });
        times.push((performance.now() - t) / 20);
      }
      return times;
    }, WHOLE);

    for (const [id, text] of [['date', '15.03.2027'], ['time', '12:00'], ['lat', '55.7558'], ['lon', '37.6173'], ['zone', '+03:00']]) {
      await page.locator(`#${id}`).fill(text);
    }
    await page.locator('#show-calendar').click();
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

// The native calculation in the same run.
let native = null;
if (options.bench) {
  const out = execFileSync(options.bench, ['--benchmark_filter=^WholeCalculation$', '--benchmark_format=json',
    '--benchmark_repetitions=5', '--benchmark_report_aggregates_only=true'], { encoding: 'utf8' });
  const run = JSON.parse(out).benchmarks.find((b) => b.aggregate_name === 'median');
  native = run.real_time * { ns: 1e-6, us: 1e-3, ms: 1 }[run.time_unit];
}

const gzip = {};
for (const f of ['index.html', 'sw.js']) gzip[f] = gzipSync(await readFile(path.join(siteDir, f)), { level: 9 }).length;

const birth = median(inPage);
console.log(`first visit, fast 3G: ready ${ms(median(results.firstVisit.map((r) => r.afterFirstByte)))} after the first byte ` +
  `(${results.firstVisit.map((r) => ms(r.afterFirstByte)).join(', ')}); ${ms(median(results.firstVisit.map((r) => r.fromStart)))} from the navigation's start`);
console.log(`later visits: ready ${ms(median(results.laterVisit.map((r) => r.fromStart)))} from the navigation's start ` +
  `(${ms(Math.max(...results.laterVisit.map((r) => r.fromStart)))} at most of ${results.laterVisit.length})`);
console.log(`one whole calculation in Chromium: ${ms(birth)}` +
  (native ? `; native ${ms(native)} (lunovid-bench WholeCalculation, same run): ${(birth / native).toFixed(2)}x` : ''));
console.log(`month grid turned: ${ms(median(monthTurn))} (${ms(Math.max(...monthTurn))} at most of ${monthTurn.length})`);
console.log(`transfer of the first visit: ${(median(results.transferred) / 1024).toFixed(1)} KB as sent (gzip); ` +
  `gzip -9: index.html ${(gzip['index.html'] / 1024).toFixed(1)} KB (all the first calculation needs), ` +
  `sw.js ${(gzip['sw.js'] / 1024).toFixed(1)} KB`);

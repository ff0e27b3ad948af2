// SPDX-License-Identifier: GPL-3.0-or-later
// How the page looks and reads, in Debian's Chromium: on paper (the birth, the answer,
// the pictures, no controls), the four pictures, in the dark colour scheme, to axe's
// accessibility rules in both schemes at a phone's and a desktop's width; installed as
// an app; its sources, licence and source code; what a first visit sends.
//   node --test looks.test.mjs   (LUNOVID_SITE names another folder)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { after, before, test } from 'node:test';
import { openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const axeSource = await readFile(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');

let server;
let browser;
before(async () => {
  server = await serve(siteDir);
  // axe is slipped into the page as a script of its own, which the page's policy refuses.
  browser = await openBrowser({ bypassCSP: true });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const BIRTH = '?date=08.03.1990&time=12:00&place=Москва, Россия';

async function openBirth(viewport = { width: 1280, height: 900 }) {
  const page = await browser.context.newPage();
  await page.setViewportSize(viewport);
  await page.goto(new URL(BIRTH, server.url).href);
  await pageReady(page);
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
  return page;
}

const shownOnScreen = (page, selector) => page.locator(selector).evaluateAll((list) => list
  .filter((e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden').length);

test('printed, the page shows the birth, the answer and the pictures, and no form control or button', async () => {
  const page = await openBirth();
  await page.locator('#show-lunation').click();
  // "Печать" opens the four pictures, fetched, and the browser's printing.
  await page.evaluate(() => { window.print = () => { window.printed = true; }; });
  await page.locator('#print').click();
  await page.waitForFunction(() => window.printed === true);
  await page.emulateMedia({ media: 'print' });
  for (const selector of ['input', 'button', 'select', 'textarea', 'form', 'summary', '#calendar-section']) {
    assert.equal(await shownOnScreen(page, selector), 0, `${selector} printed`);
  }
  assert.match(await page.locator('#result').innerText(), /^Рождение: 08\.03\.1990 12:00, Москва, Россия/);
  assert.equal(await shownOnScreen(page, '#result .result-line'), 4);
  assert.equal(await shownOnScreen(page, '#lunation svg'), 1);
  assert.equal(await shownOnScreen(page, '#pictures img'), 4, 'the four pictures');
  assert.equal(await page.locator('#pictures img').evaluateAll((list) => list.filter((i) => i.naturalWidth > 0).length), 4);
  await page.emulateMedia({ media: 'screen' });
  assert.ok(await shownOnScreen(page, 'button') > 3, 'on the screen the buttons are back');
  await page.close();
});

test('the four pictures of the window\'s buttons are shown, each fetched when opened, the amulet of the sex', async () => {
  const page = await openBirth();
  const requested = [];
  page.on('request', (r) => { if (r.url().includes('/pictures/')) requested.push(new URL(r.url()).pathname); });
  assert.deepEqual(await page.locator('#pictures summary').allInnerTexts(),
    ['Значение периода', 'Оберегающий массаж', 'Гимнастика', 'Оберег']);
  assert.deepEqual(requested, [], 'nothing fetched before a picture is opened');
  const files = [];
  for (const summary of await page.locator('#pictures summary').all()) {
    await summary.click();
    const img = summary.locator('xpath=following-sibling::img');
    await page.waitForFunction((e) => e.complete && e.naturalWidth > 0, await img.elementHandle());
    files.push(await img.getAttribute('src'));
  }
  assert.deepEqual(files, ['pictures/period.jpg', 'pictures/massage.jpg', 'pictures/gymnastics.jpg', 'pictures/amulet-male.jpg']);
  // Another sex, another amulet.
  await page.locator('input[value=female]').check();
  await page.locator('#compute').click();
  await page.waitForFunction(() => document.querySelector('#pictures img[alt=Оберег]').getAttribute('src') ===
    'pictures/amulet-female.jpg');
  assert.deepEqual(requested.sort(), ['/pictures/amulet-female.jpg', '/pictures/amulet-male.jpg', '/pictures/gymnastics.jpg',
    '/pictures/massage.jpg', '/pictures/period.jpg']);
  await page.close();
});

test('in the dark colour scheme the page is dark, the answer stays on its paper', async () => {
  const page = await openBirth();
  const colours = () => page.evaluate(() => ({
    page: getComputedStyle(document.body).backgroundColor === 'rgba(0, 0, 0, 0)'
      ? getComputedStyle(document.documentElement).backgroundColor : getComputedStyle(document.body).backgroundColor,
    ink: getComputedStyle(document.body).color,
    result: getComputedStyle(document.getElementById('result')).backgroundColor,
  }));
  const light = await colours();
  await page.emulateMedia({ colorScheme: 'dark' });
  const dark = await colours();
  const brightness = (rgb) => rgb.match(/\d+/g).slice(0, 3).map(Number).reduce((a, b) => a + b, 0) / 3;
  assert.ok(brightness(light.page) > 200 && brightness(dark.page) < 60, `${light.page} / ${dark.page}`);
  assert.ok(brightness(dark.ink) > 180, dark.ink);
  assert.equal(dark.result, 'rgb(255, 255, 255)', 'the window\'s colours of the lines on white');
  await page.close();
});

test('axe finds no violation, in both colour schemes, at a phone\'s and a desktop\'s width', async () => {
  for (const viewport of [{ width: 390, height: 844 }, { width: 1280, height: 900 }]) {
    for (const colorScheme of ['light', 'dark']) {
      const page = await openBirth(viewport);
      await page.emulateMedia({ colorScheme });
      await page.locator('#show-lunation').click();
      await page.locator('#show-calendar').click();
      await page.locator('#month-grid').waitFor();
      await page.addScriptTag({ content: axeSource });
      const violations = await page.evaluate(async () => (await window.axe.run(document)).violations
        .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
      assert.deepEqual(violations, [], `${viewport.width} px, ${colorScheme}`);
      // A refused input, its message at its field, too.
      await page.locator('#date').fill('31.02.1990');
      await page.locator('#compute').click();
      await page.locator('#message').waitFor();
      const refused = await page.evaluate(async () => (await window.axe.run(document)).violations.map((v) => v.id));
      assert.deepEqual(refused, [], `${viewport.width} px, ${colorScheme}, a message shown`);
      await page.close();
    }
  }
});

test('the page installs: a Russian manifest with icons of 192 and 512 pixels and a maskable one; the installed page opens and computes offline', async () => {
  const own = await openBrowser();
  try {
    const page = await own.context.newPage();
    await page.goto(server.url);
    await pageReady(page);
    const href = await page.locator('link[rel=manifest]').getAttribute('href');
    const manifestUrl = new URL(href, server.url);
    const manifest = JSON.parse(await (await page.request.get(manifestUrl.href)).text());
    assert.equal(manifest.lang, 'ru');
    assert.match(manifest.name, /^Луновид/);
    assert.equal(manifest.display, 'standalone');
    assert.equal(new URL(manifest.start_url, manifestUrl).href, server.url);
    assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
    const icons = [];
    for (const icon of manifest.icons) {
      const body = await (await page.request.get(new URL(icon.src, manifestUrl).href)).body();
      // A PNG's width and height, from its header.
      assert.equal(body.subarray(1, 4).toString(), 'PNG', icon.src);
      icons.push(`${body.readUInt32BE(16)}x${body.readUInt32BE(20)} ${icon.purpose}`);
      assert.equal(icon.sizes, `${body.readUInt32BE(16)}x${body.readUInt32BE(20)}`);
    }
    assert.deepEqual(icons.sort(), ['192x192 any', '512x512 any', '512x512 maskable']);
    // What Chromium itself asks of a page it offers to install.
    const cdp = await own.context.newCDPSession(page);
    assert.deepEqual((await cdp.send('Page.getInstallabilityErrors')).installabilityErrors, []);

    // Opened from the start address without a network, after one visit: it computes.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await own.context.setOffline(true);
    await page.goto(new URL(manifest.start_url, manifestUrl).href);
    await pageReady(page);
    for (const [id, text] of [['date', '08.03.1990'], ['time', '12:00'], ['lat', '55.75'], ['lon', '37.62'], ['zone', '3']]) {
      await page.locator(`#${id}`).fill(text);
    }
    await page.locator('#compute').click();
    await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay === '11');
  } finally {
    await own.close();
  }
});

test('the page names its sources and their licences, links its licence and serves its source code', async () => {
  const page = await browser.context.newPage();
  await page.goto(server.url);
  await pageReady(page);
  const links = await page.locator('footer a').evaluateAll((list) => list.map((a) => [a.textContent.replace(/\s+/g, ' '), a.getAttribute('href')]));
  const byText = Object.fromEntries(links);
  assert.equal(byText.GeoNames, 'https://www.geonames.org/');
  assert.equal(byText['CC BY 4.0'], 'https://creativecommons.org/licenses/by/4.0/deed.ru');
  assert.equal(byText['Unicode CLDR'], 'https://cldr.unicode.org/');
  assert.match(await page.locator('#credits').innerText(), /с нашими изменениями/);
  assert.equal(byText['GNU GPL версии 3 или более поздней'], 'LICENSE.txt');
  const licence = await (await page.request.get(new URL('LICENSE.txt', server.url).href)).text();
  assert.match(licence, /GNU GENERAL PUBLIC LICENSE\s+Version 3, 29 June 2007/);
  // The source code: a tarball of the program that the build made, with this page in it.
  const tarball = await (await page.request.get(new URL(byText['Исходный код программы'], server.url).href)).body();
  const dir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-source-'));
  try {
    await writeFile(path.join(dir, 'source.tar.gz'), tarball);
    const files = execFileSync('tar', ['-tzf', path.join(dir, 'source.tar.gz')], { encoding: 'utf8', maxBuffer: 1 << 26 }).split('\n');
    for (const file of ['lunovid/README.md', 'lunovid/LICENSE', 'lunovid/web/site/app.js', 'lunovid/lunovid/birth/birth.h',
      'lunovid/web/module/lunovid_module.cpp']) {
      assert.ok(files.includes(file), file);
    }
    assert.ok(!files.some((f) => /^lunovid\/build/.test(f)), 'no build folder');
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
  await page.close();
});

test('a first visit sends at most 150 kB (gzip) until the first answer is shown and the site is kept offline', async () => {
  let sent = 0;
  const files = [];
  const zipped = await serve(siteDir, { gzip: true, sent: (file, bytes) => { sent += bytes; files.push(`${file} ${bytes}`); } });
  const own = await openBrowser();
  try {
    const page = await own.context.newPage();
    await page.goto(zipped.url);
    await pageReady(page);
    for (const [id, text] of [['date', '08.03.1990'], ['time', '12:00'], ['lat', '55.75'], ['lon', '37.62'], ['zone', '3']]) {
      await page.locator(`#${id}`).fill(text);
    }
    await page.locator('#compute').click();
    await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay === '11');
    // Kept for visits offline: the page, its script, the table and the place list.
    await page.waitForFunction(async () => {
      const kept = await Promise.all(['./', 'app.js', 'manifest.webmanifest', 'horoscope.csv', 'atlas.ini']
        .map((f) => caches.match(new URL(f, location.href).href)));
      return kept.every(Boolean);
    });
    assert.ok(sent <= 150 * 1024, `${(sent / 1024).toFixed(1)} kB sent: ${files.join(', ')}`);
  } finally {
    await own.close();
    await zipped.close();
  }
});

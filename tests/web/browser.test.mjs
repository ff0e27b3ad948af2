// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's Chromium, served on localhost as a static host serves it: a user
// types births with the keyboard alone and gets the command line's answers; wrong input
// gets the window's messages; the month grid is the command line's calendar; nothing
// lies off a phone's screen; the page works offline and renews its copy.
//   node --test browser.test.mjs   (LUNOVID_SITE, LUNOVID_CLI name other folders)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { cliPath, openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const cli = (...args) => execFileSync(cliPath, args, { encoding: 'utf8' });

let server;
let browser;
before(async () => {
  server = await serve(siteDir);
  browser = await openBrowser();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function freshPage(options = {}) {
  const page = await browser.context.newPage();
  if (options.viewport) await page.setViewportSize(options.viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(options.url ?? server.url);
  await pageReady(page);
  return { page, errors };
}

// The element that has the focus, by its accessible role and name.
async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const label = e.getAttribute('aria-label') ?? e.labels?.[0]?.textContent ?? e.textContent;
    return `${e.id || e.tagName}: ${label.replace(/\s+/g, ' ').trim()}`;
  });
}

// Types a birth as a user does: Tab from the top of the page, the texts, Enter.
async function typeBirth(page, birth) {
  const steps = [
    ['date: Дата рождения', birth.date],
    ['time: Время рождения', birth.time],
    ['INPUT: Мужской', null],
    ['lat: Широта', birth.lat],
    ['lon: Долгота', birth.lon],
    ['zone: разница в часах по времени места рождения с гринвичем', birth.zone],
    ['lunar-day: Лунный день', birth.lunarDay ?? null],
    ['check-dates: добавить даты для проверки', null],
    ['compute: расчет', null],
  ];
  for (const [expected, text] of steps) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), expected, 'the Tab order and the accessible names');
    if (text) await page.keyboard.type(text);
    if (expected.startsWith('check-dates') && birth.checkDates) await page.keyboard.press('Space');
  }
  await page.keyboard.press('Enter');
}

async function shownAnswer(page) {
  const result = page.locator('#result');
  return {
    lunarDay: Number(await result.getAttribute('data-lunar-day')),
    text: await result.innerText(),
    listing: await page.locator('#listing').evaluate((e) => (e.hidden ? null : e.textContent.split('\n'))),
  };
}

test('births typed with the keyboard get the command line\'s lunar day and check listing', async () => {
  const births = [
    { date: '08.03.1990', time: '12:00', lat: '55,75', lon: '37.62', zone: '+03:00', checkDates: true },
    // Above the Arctic circle in summer, where the Moon may stay up or down for days.
    { date: '15.06.2027', time: '01:30', lat: '69.3535', lon: '88.2027', zone: '+07:00' },
    { date: '29.02.2000', time: '23:59', lat: '-34.9285', lon: '138.6007', zone: '9:30', checkDates: true },
    { date: '01.01.1950', time: '00:00', lat: '0', lon: '-179.5', zone: '-12' },
  ];
  for (const birth of births) {
    const { page, errors } = await freshPage();
    await typeBirth(page, birth);
    const shown = await shownAnswer(page);
    const args = ['--date', birth.date, '--time', birth.time, '--zone', birth.zone, '--lat', birth.lat.replace(',', '.'),
      '--lon', birth.lon.replace(',', '.'), '--no-horoscope'];
    const native = JSON.parse(cli(...args, '--json'));
    const where = `${birth.date} ${birth.time} ${birth.lat} ${birth.lon} ${birth.zone}`;
    assert.equal(shown.lunarDay, native.lunarDay, where);
    const [d, t] = native.precedingNewMoon.split('T');
    assert.match(shown.text, new RegExp(`предшествующее новолуние: ${d.split('-').reverse().join('\\.')} ${t}`), where);
    if (birth.checkDates) {
      const text = cli(...args, '--check-dates').split('\n');
      assert.deepEqual(shown.listing, text.slice(0, text.findIndex((l) => l.startsWith('birth:'))), where);
    } else {
      assert.equal(shown.listing, null, where);
    }
    assert.deepEqual(errors, []);
    await page.close();
  }
});

test('wrong input gets the window\'s message at its field, and the answer shown stays', async () => {
  const { page } = await freshPage();
  await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '3' });
  const answer = await page.locator('#result').innerText();
  const cases = [
    { field: 'date', text: '30.02.1990', message: 'Такой даты нет: «30.02.1990». Введите дату рождения в виде ДД.ММ.ГГГГ (годы от 1583 до 9998)' },
    { field: 'time', text: '25:00', message: 'Такого времени нет: «25:00». Введите время рождения в виде ЧЧ:ММ' },
    { field: 'lat', text: '91', message: 'Широта должна лежать между -90 и 90 градусами, а введено «91»' },
    { field: 'lon', text: '37,6x', message: 'Долгота должна быть числом, а введено «37,6x»' },
    { field: 'zone', text: '+15:00', message: 'Разница с гринвичем должна лежать между -12:00 и +14:00 (например +03:00 или 5:30), а введено «+15:00»' },
    { field: 'lunar-day', text: '31', message: 'Лунный день должен быть от 1 до 30, а введено «31»' },
  ];
  for (const c of cases) {
    const field = page.locator(`#${c.field}`);
    const before = await field.inputValue();
    await field.focus();
    await page.keyboard.press('Control+A');
    await page.keyboard.type(c.text);
    await page.keyboard.press('Enter');
    assert.equal(await page.locator('#message').innerText(), c.message, c.field);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', c.field);
    assert.equal(await page.evaluate(() => document.activeElement.id), c.field, 'the focus goes to the field');
    assert.equal(await page.locator('#result').innerText(), answer, 'the answer shown stays');
    await page.keyboard.press('Control+A');
    await page.keyboard.type(before || ' ');
    if (!before) await page.keyboard.press('Backspace');
  }
  await page.keyboard.press('Enter');
  assert.equal(await page.locator('#message').isHidden(), true, 'corrected, the message goes');
  await page.close();
});

// The lines the grid shows for each date, from the command line's calendar.
function calendarLines(year, month) {
  const rows = cli('--calendar', `${year}-${String(month).padStart(2, '0')}`, '--lat', '55.7558', '--lon', '37.6173',
    '--zone', '3', '--csv').trim().split('\n').slice(1);
  const lines = {};
  for (const row of rows) {
    const [number, begins, , , atNewMoon] = row.split(',');
    const [date, time] = begins.split(' ');
    const [y, m, d] = date.split('-').map(Number);
    if (y !== year || m !== month) continue;
    lines[d] ??= [];
    if (atNewMoon === 'yes') lines[d].push(`● новолуние ${time}`);
    lines[d].push(`${number} — ${time}`);
  }
  return lines;
}

async function gridLines(page) {
  return page.locator('#month-grid td').evaluateAll((cells) => {
    const lines = {};
    for (const td of cells) {
      const spans = [...td.querySelectorAll('span:not(.visually-hidden)')].map((s) => s.textContent);
      if (spans.length > 1) lines[Number(spans[0])] = spans.slice(1);
    }
    return lines;
  });
}

test('the month grid is the command line\'s calendar, turned with Page Down and Page Up', async () => {
  const { page } = await freshPage();
  await typeBirth(page, { date: '15.03.2027', time: '12:00', lat: '55.7558', lon: '37.6173', zone: '+03:00' });
  await page.locator('#show-calendar').focus();
  await page.keyboard.press('Enter');
  for (const [key, year, month] of [[null, 2027, 3], ['PageDown', 2027, 4], ['PageDown', 2027, 5], ['PageUp', 2027, 4]]) {
    if (key) await page.keyboard.press(key);
    const months = ['Март', 'Апрель', 'Май'];
    assert.equal(await page.locator('#month-grid caption').innerText(), `${months[month - 3]} ${year}`);
    assert.deepEqual(await gridLines(page), calendarLines(year, month), `${year}-${month}`);
  }
  await page.close();
});

test('at a phone\'s width nothing lies off the screen', async () => {
  const width = 360;
  const { page } = await freshPage({ viewport: { width, height: 740 } });
  await typeBirth(page, { date: '26.03.1990', time: '23:15', lat: '55.7558', lon: '37.6173', zone: '+03:00', checkDates: true });
  await page.locator('#show-calendar').click();
  const outside = await page.evaluate((w) => {
    const off = [];
    for (const e of document.querySelectorAll('body *')) {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || e.closest('.visually-hidden')) continue;
      if (r.left < -0.5 || r.right > w + 0.5) off.push(`${e.tagName}#${e.id}.${e.className} ${r.left}..${r.right}`);
    }
    return { off, scrollWidth: document.documentElement.scrollWidth };
  }, width);
  assert.deepEqual(outside.off, []);
  assert.ok(outside.scrollWidth <= width, `the page scrolls sideways: ${outside.scrollWidth} px`);
  await page.close();
});

test('after one visit the page computes offline, and a new version replaces the old copy', async () => {
  // A copy of the site of its own, so that a new version can be made.
  const dir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-site-'));
  await cp(siteDir, dir, { recursive: true });
  const own = await serve(dir);
  const offline = await openBrowser();
  try {
    const page = await offline.context.newPage();
    await page.goto(own.url);
    await pageReady(page);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const firstCaches = await page.evaluate(() => caches.keys());
    assert.equal(firstCaches.length, 1);

    await offline.context.setOffline(true);
    await page.reload();
    await pageReady(page);
    await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '+03:00' });
    assert.equal((await shownAnswer(page)).lunarDay, 11, 'computed offline');
    await offline.context.setOffline(false);

    // A new version: another page text and the service worker's version.
    const html = await readFile(path.join(dir, 'index.html'), 'utf8');
    await writeFile(path.join(dir, 'index.html'), html.replace('<h1>', '<h1 data-version="2">'));
    const sw = await readFile(path.join(dir, 'sw.js'), 'utf8');
    await writeFile(path.join(dir, 'sw.js'), sw.replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-2'"));
    await page.reload();
    let caches = firstCaches;
    for (let tries = 0; tries < 100 && (caches.length !== 1 || caches[0] === firstCaches[0]); ++tries) {
      await page.waitForTimeout(100);
      caches = await page.evaluate(() => caches.keys());
    }
    assert.equal(caches.length, 1, 'the old copy is removed');
    assert.notEqual(caches[0], firstCaches[0], 'the new version has a copy of its own');
    await page.reload();
    await pageReady(page);
    assert.equal(await page.locator('h1').getAttribute('data-version'), '2', 'the new version is shown');
  } finally {
    await offline.close();
    await own.close();
    await rm(dir, { recursive: true, force: true });
  }
});

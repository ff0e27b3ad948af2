// SPDX-License-Identifier: GPL-3.0-or-later
// The page's main path in a second engine: Debian's firefox-esr, driven by puppeteer-core
// over WebDriver BiDi: a birth at a place picked from the list, a birth at typed
// coordinates, a refused input (its message at its field, the answer gone), each
// against the command line.
//   node --test firefox.test.mjs   (LUNOVID_FIREFOX names another Firefox)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';
import { cliPath, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const cli = (...args) => JSON.parse(execFileSync(cliPath, [...args, '--json'], { encoding: 'utf8' }));

let server;
let browser;
before(async () => {
  server = await serve(siteDir, { gzip: true });
  browser = await puppeteer.launch({
    browser: 'firefox',
    protocol: 'webDriverBiDi',
    executablePath: process.env.LUNOVID_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    // This machine's network is closed: Firefox's own connections stay off.
    extraPrefsFirefox: { 'network.captive-portal-service.enabled': false, 'app.update.enabled': false,
      'browser.safebrowsing.malware.enabled': false, 'browser.safebrowsing.phishing.enabled': false,
      'intl.accept_languages': 'ru-RU' },
  });
});
after(async () => {
  await browser?.close();
  await server?.close();
});

async function openPage() {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(server.url);
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
  return { page, errors };
}

const text = (page, selector) => page.$eval(selector, (e) => e.innerText);
const resultLines = (page) => page.$$eval('#result .result-line', (list) => list.map((p) => p.innerText));
async function type(page, id, value) {
  await page.click(`#${id}`, { count: 3 });
  await page.keyboard.press('Backspace');
  await page.type(`#${id}`, value);
}

test('Firefox: a birth at a place picked from the list gets the command line\'s answer', async () => {
  const { page, errors } = await openPage();
  const label = 'Новосибирск, Новосибирская область, Россия';
  await type(page, 'date', '15.07.1985');
  await type(page, 'time', '12:00');
  await page.type('#place', 'новосиб');
  await page.waitForFunction((label) => [...document.querySelectorAll('#places [role=option]')]
    .some((o) => o.textContent === label), {}, label);
  const labels = await page.$$eval('#places [role=option]', (list) => list.map((o) => o.textContent));
  for (let i = 0; i <= labels.indexOf(label); ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('zone-source').textContent !== '');
  assert.equal(await text(page, '#zone-source'), 'Asia/Novosibirsk, летнее время');
  await page.click('#compute');
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
  const native = cli('--date', '15.07.1985', '--time', '12:00', '--place', label);
  assert.deepEqual(await resultLines(page), native.resultLines);
  assert.match(await text(page, '#result .heading'), /^Рождение: 15\.07\.1985 12:00, Новосибирск, Новосибирская область, Россия/);
  assert.deepEqual(errors, []);
  await page.close();
});

test('Firefox: a birth at typed coordinates, then a refused date: its message at the field, the answer gone', async () => {
  const { page, errors } = await openPage();
  for (const [id, value] of [['date', '08.03.1990'], ['time', '12:00'], ['lat', '55,75'], ['lon', '37.62'], ['zone', '+03:00']]) {
    await type(page, id, value);
  }
  await page.click('#compute');
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
  const native = cli('--date', '08.03.1990', '--time', '12:00', '--lat', '55.75', '--lon', '37.62', '--zone', '3');
  assert.deepEqual(await resultLines(page), native.resultLines);
  assert.equal(Number(await page.$eval('#result', (e) => e.dataset.lunarDay)), native.lunarDay);
  assert.match(page.url(), /\?date=08\.03\.1990&time=12%3A00&lat=55%2C75&lon=37\.62&zone=%2B03%3A00$/);

  await type(page, 'date', '31.02.1990');
  await page.click('#compute');
  await page.waitForFunction(() => !document.getElementById('message').hidden);
  assert.equal(await text(page, '#message'), 'Такой даты нет: «31.02.1990». Введите дату рождения в виде ДД.ММ.ГГГГ');
  assert.equal(await page.$eval('#date', (e) => e.getAttribute('aria-invalid')), 'true');
  assert.equal(await page.$eval('#result', (e) => e.innerText), '');
  assert.deepEqual(errors, []);
  await page.close();
});

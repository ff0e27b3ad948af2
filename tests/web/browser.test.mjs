// SPDX-License-Identifier: GPL-3.0-or-later
// The page in Debian's Chromium, served on localhost as a static host serves it: a user
// types births with the keyboard alone and gets the command line's answers; a place is
// found by part of its Russian name and brings its zone's history; wrong input gets the
// window's messages; the month grid and its iCalendar file are the command line's;
// nothing lies off a phone's screen; the page works offline and renews its copy.
//   node --test browser.test.mjs   (LUNOVID_SITE, LUNOVID_CLI name other folders)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { cp, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { cliPath, hostDir, openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';
import { shownAnswer, typeBirth } from './typing.mjs';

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
  const page = await (options.context ?? browser.context).newPage();
  if (options.viewport) await page.setViewportSize(options.viewport);
  const errors = [];
  page.on('pageerror', (e) => errors.push(e));
  await page.goto(options.url ?? server.url);
  await pageReady(page);
  return { page, errors };
}

const dotted = (iso) => iso.split('-').reverse().join('.');
// A coordinate as a pick fills its box: four decimals at most, a comma.
const boxText = (v) => v.toFixed(4).replace(/0+$/, '').replace(/\.$/, '').replace('.', ',');

test('births typed with the keyboard get the command line\'s answer, listing and warning', async () => {
  const births = [
    { date: '08.03.1990', time: '12:00', lat: '55,75', lon: '37.62', zone: '+03:00', checkDates: true },
    // Above the Arctic circle in summer, where the Moon may stay up or down for days.
    { date: '15.06.2027', time: '01:30', lat: '69.3535', lon: '88.2027', zone: '+07:00' },
    { date: '29.02.2000', time: '23:59', lat: '-34.9285', lon: '138.6007', zone: '9:30', checkDates: true },
    // Two minutes after the new moon: the lunar day changes close by.
    { date: '25.02.1990', time: '11:56', lat: '55.75', lon: '37.62', zone: '3' },
    { date: '01.01.1950', time: '00:00', lat: '0', lon: '-179.5', zone: '-12' },
  ];
  for (const birth of births) {
    const { page, errors } = await freshPage();
    await typeBirth(page, birth);
    const shown = await shownAnswer(page);
    const args = ['--date', birth.date, '--time', birth.time, `--zone=${birth.zone}`, `--lat=${birth.lat.replace(',', '.')}`,
      `--lon=${birth.lon.replace(',', '.')}`];
    const native = JSON.parse(cli(...args, '--json'));
    const where = `${birth.date} ${birth.time} ${birth.lat} ${birth.lon} ${birth.zone}`;
    assert.equal(shown.lunarDay, native.lunarDay, where);
    const offset = `${native.input.zone < 0 ? '-' : '+'}${String(Math.trunc(Math.abs(native.input.zone))).padStart(2, '0')}:` +
      `${String(Math.round((Math.abs(native.input.zone) % 1) * 60)).padStart(2, '0')}`;
    assert.equal(shown.lines[0], `Рождение: ${birth.date} ${birth.time}, широта ${birth.lat}, долгота ${birth.lon}, ` +
      `разница с Гринвичем ${offset}`, where);
    assert.deepEqual(shown.lines.slice(1, 5), native.resultLines, where);
    if (native.boundaryMinutes <= 5) {
      assert.match(shown.lines[5], new RegExp(`^Внимание: лунный день меняется всего в ${native.boundaryMinutes} мин ` +
        `от времени рождения — новолуние ${dotted(native.precedingNewMoon.slice(0, 10))} ` +
        `${native.precedingNewMoon.slice(11)}\\. Проверьте время рождения\\.$`), where);
    } else {
      assert.equal(shown.lines.length, 5, where);
    }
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

test('a place found by part of its Russian name fills the coordinates and its zone\'s history', async () => {
  const { page, errors } = await freshPage();
  const label = 'Новосибирск, Новосибирская область, Россия';
  await typeBirth(page, { date: '15.07.1985', time: '12:00', place: { typed: 'новосиб', label } });
  // The world atlas's part of the first two letters came too.
  await page.locator('#place').focus();
  await page.keyboard.press('ArrowDown');
  const labels = await page.locator('#places [role=option]').allInnerTexts();
  assert.ok(labels.includes(label), labels.join(' | '));
  await page.keyboard.press('Escape');
  assert.equal(await page.locator('#zone-source').innerText(), 'Asia/Novosibirsk, летнее время');
  const native = JSON.parse(cli('--date', '15.07.1985', '--time', '12:00', '--place', label, '--json'));
  const shown = await shownAnswer(page);
  assert.equal(await page.locator('#zone').inputValue(), '+08:00');
  assert.equal(native.input.zone, 8);
  assert.equal(shown.lines[0], `Рождение: 15.07.1985 12:00, ${label} (широта ${boxText(native.input.lat)}, ` +
    `долгота ${boxText(native.input.lon)}), разница с Гринвичем +08:00`);
  assert.deepEqual(shown.lines.slice(1, 5), native.resultLines);
  assert.equal(shown.lunarDay, native.lunarDay);

  // Another date moves the zone with the history: winter time.
  await page.locator('#date').fill('');
  await page.locator('#date').type('15.01.1985');
  assert.equal(await page.locator('#zone').inputValue(), '+07:00');
  assert.equal(await page.locator('#zone-source').innerText(), 'Asia/Novosibirsk, зимнее (стандартное) время');
  assert.deepEqual(errors, []);
  await page.close();
});

// The rows of the place list as the page shows them: the places, a caption in brackets,
// the names under it.
const placeRows = () => [...document.querySelectorAll('#places li')]
  .map((li) => (li.getAttribute('role') === 'option' ? li.textContent : `[${li.textContent}]`)).join(' | ');

// Types a name into the place box letter by letter and waits until the list is the one
// --places gives for it (every keystroke answers; the last one's list stands). The
// command line's answer, for more checks.
async function typeAsCommandLine(page, typed) {
  const native = JSON.parse(cli('--places', typed, '--json'));
  const nearest = native.nearest ?? [];
  const expected = [...native.places.map((p) => p.label),
    ...(nearest.length ? ['[Возможно, вы имели в виду:]', ...nearest.map((p) => p.label)] : [])].join(' | ');
  await page.locator('#place').fill('');
  await page.keyboard.type(typed, { delay: 30 });
  // A function, not a string: the page's policy forbids evaluating strings.
  await page.waitForFunction((wanted) => [...document.querySelectorAll('#places li')]
    .map((li) => (li.getAttribute('role') === 'option' ? li.textContent : `[${li.textContent}]`))
    .join(' | ') === wanted, expected).catch(async () => {
    assert.equal(await page.evaluate(placeRows), expected, typed);
  });
  return native;
}

test('the place meant comes first by part of its name, a Latin spelling or a former name, as --places lists it',
  async () => {
    const { page, errors } = await freshPage();
    await page.locator('#place').focus();
    const cases = [
      ['Мос', 'Москва, Россия'],
      ['Odessa', 'Одесса, Одесская область, Украина'],
      ['петропавловск-к', 'Петропавловск-Камчатский, Камчатский край, Россия'],
      ['Kharkov', 'Харьков, Харьковская область, Украина'],
      ['Фрунзе', 'Бишкек (Фрунзе, до 1991), Киргизия'],
    ];
    for (const [typed, first] of cases) {
      const native = await typeAsCommandLine(page, typed);
      assert.equal(native.places[0]?.label, first, typed);
      assert.equal(await page.locator('#lat').inputValue(), '', 'nothing taken by itself');
    }
    assert.deepEqual(errors, []);
    await page.close();
  });

test('names a typo away are offered under a caption, as --places offers them, and picked only by hand',
  async () => {
    const { page, errors } = await freshPage();
    await page.locator('#place').focus();
    for (const typed of ['Новосибриск', 'Екатеринбрг', 'Челябинсл', 'Красноярк']) {
      const native = await typeAsCommandLine(page, typed);
      assert.ok(native.nearest.length > 0, typed);
      assert.equal(await page.locator('#lat').inputValue(), '', 'nothing taken by itself');
    }
    // The arrows step over the caption; Enter takes the name under it.
    await typeAsCommandLine(page, 'Новосибриск');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('lat').value !== '');
    assert.equal(await page.locator('#place').inputValue(), 'Новосибирск');
    assert.deepEqual(errors, []);
    await page.close();
  });

// The command line's refusal of a name, as the labels it lists.
function refusedNames(name) {
  try {
    cli('--place', name, '--date', '01.01.2000', '--time', '12:00');
  } catch (e) {
    return e.stderr.split('\n').filter((l) => l.startsWith('  ')).map((l) => l.trim().split('  ')[0]);
  }
  throw new Error(`--place ${name} was not refused`);
}

// The names the command line offers for a name it refuses ("; nearest: A; B").
function nearestOf(name) {
  try {
    cli('--place', name, '--date', '01.01.2000', '--time', '12:00');
  } catch (e) {
    return e.stderr.split('; nearest: ')[1].trim().split('; ');
  }
  throw new Error(`--place ${name} was not refused`);
}

test('a name typed and not picked is read as the window reads it', async () => {
  const { page, errors } = await freshPage();
  const place = page.locator('#place');
  const submitName = async (name) => {
    await place.fill('');
    await place.focus();
    await page.keyboard.type(name);
    await page.keyboard.press('Escape');
    await page.keyboard.press('Enter');
  };
  await page.locator('#date').focus();
  await page.keyboard.type('15.07.1985');
  await page.locator('#time').focus();
  await page.keyboard.type('12:00');

  // Several places of that name: the window's message with their labels.
  await submitName('Троицк');
  const several = refusedNames('Троицк');
  assert.ok(several.length > 1);
  await page.locator('#message', { hasText: 'несколько' }).waitFor();
  assert.equal(await page.locator('#message').innerText(), `Мест с названием «Троицк» несколько: ${several.join('; ')}. ` +
    'Выберите место из списка под полем места рождения или введите широту и долготу.');

  // A former name that is also a village's name today: both listed, neither picked.
  await submitName('Фрунзе');
  const frunze = refusedNames('Фрунзе');
  assert.equal(frunze[0], 'Бишкек (Фрунзе, до 1991), Киргизия');
  await page.locator('#message', { hasText: '«Фрунзе»' }).waitFor();
  assert.equal(await page.locator('#message').innerText(), `Мест с названием «Фрунзе» несколько: ${frunze.join('; ')}. ` +
    'Выберите место из списка под полем места рождения или введите широту и долготу.');
  assert.equal(await page.locator('#lat').inputValue(), '');

  // None: the nearest names.
  await submitName('Маосква');
  await page.locator('#message', { hasText: 'не найдено' }).waitFor();
  assert.equal(await page.locator('#message').innerText(), 'Место «Маосква» не найдено. Возможно, вы имели в виду: ' +
    'Москва, Россия. Выберите место из списка или введите широту и долготу.');

  // A village begins so, the city is a typo away: neither is taken, both are offered,
  // as the command line offers them.
  await submitName('Красноярк');
  await page.locator('#message', { hasText: 'Красноярк»' }).waitFor();
  const offered = nearestOf('Красноярк');
  assert.ok(offered[0].startsWith('Красноярск,'), offered.join(' | '));
  assert.equal(await page.locator('#message').innerText(), `Место «Красноярк» не найдено. Возможно, вы имели в виду: ` +
    `${offered.join('; ')}. Выберите место из списка или введите широту и долготу.`);

  // Part of a hyphenated name is the one place it begins, as --places finds it.
  await submitName('петропавловск-к');
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
  assert.equal(await place.inputValue(), 'Петропавловск-Камчатский');
  const partial = JSON.parse(cli('--place', 'петропавловск-к', '--date', '15.07.1985', '--time', '12:00', '--json'));
  assert.deepEqual((await shownAnswer(page)).lines.slice(1, 5), partial.resultLines);

  // One: picked, its boxes filled, the command line's answer for the same name (the
  // answer for Петропавловск-Камчатский stands until Москва's comes).
  await submitName('москва');
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay &&
    document.querySelector('#result p')?.textContent.includes('Москва'));
  const native = JSON.parse(cli('--place', 'москва', '--date', '15.07.1985', '--time', '12:00', '--json'));
  assert.equal(await page.locator('#lat').inputValue(), boxText(native.input.lat));
  assert.equal(await page.locator('#zone-source').innerText(), 'Europe/Moscow, летнее время');
  assert.deepEqual((await shownAnswer(page)).lines.slice(1, 5), native.resultLines);

  // A time the clocks of the place skipped: said beside the zone, and refused at the time.
  await page.locator('#date').fill('31.03.1985');
  await page.locator('#time').fill('02:30');
  assert.equal(await page.locator('#zone-source').innerText(), 'Europe/Moscow: такого времени не было — часы переводились вперёд');
  await page.keyboard.press('Enter');
  await page.locator('#message', { hasText: 'не было' }).waitFor();
  assert.equal(await page.locator('#message').innerText(),
    'Такого времени не было: «31.03.1985 02:30» — часы в Europe/Moscow переводились вперёд. Введите разницу с Гринвичем');
  assert.deepEqual(errors, []);
  await page.close();
});

test('wrong input gets the window\'s message at its field, and the previous birth\'s answer goes', async () => {
  const { page } = await freshPage();
  await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '3' });
  assert.match(await page.locator('#result').innerText(), /08\.03\.1990/);
  const cases = [
    { field: 'date', text: '30.02.1990', message: 'Такой даты нет: «30.02.1990». Введите дату рождения в виде ДД.ММ.ГГГГ' },
    { field: 'date', text: '1990-03-08', message: 'Дата введена не полностью: «1990-03-08». Введите дату рождения в виде ДД.ММ.ГГГГ' },
    { field: 'date', text: '01.01.1500', message: 'Дата «01.01.1500» лежит вне расчётного диапазона программы: введите дату рождения с 01.01.1583 по 31.12.9999' },
    { field: 'time', text: '25:00', message: 'Такого времени нет: «25:00». Введите время рождения в виде ЧЧ:ММ' },
    { field: 'lat', text: '91', message: 'Широта должна лежать между -90 и 90 градусами, а введено «91»' },
    { field: 'lon', text: '37,6x', message: 'Долгота должна быть числом, а введено «37,6x»' },
    { field: 'lat', text: '', message: 'нет данных о широте' },
    { field: 'zone', text: '+15:00', message: 'Разница с Гринвичем должна лежать между -12:00 и +14:00 (например, +03:00 или 5:30), а введено «+15:00»' },
    { field: 'lunar-day', text: '31', message: 'Лунный день должен быть от 1 до 30, а введено «31»' },
    { field: 'lunar-day', text: 'x', message: 'В поле лунного дня должно быть целое число, а введено «x»' },
  ];
  for (const c of cases) {
    const field = page.locator(`#${c.field}`);
    const before = await field.inputValue();
    await field.focus();
    await page.keyboard.press('Control+A');
    if (c.text) await page.keyboard.type(c.text);
    else await page.keyboard.press('Backspace');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('message').hidden);
    assert.equal(await page.locator('#message').innerText(), c.message, c.field);
    assert.equal(await field.getAttribute('aria-invalid'), 'true', c.field);
    assert.equal(await page.evaluate(() => document.activeElement.id), c.field, 'the focus goes to the field');
    // The answer of 08.03.1990 would read as this input's: it goes.
    assert.equal(await page.locator('#result').innerText(), '', 'no answer under the message');
    assert.equal(await page.locator('#result').getAttribute('data-lunar-day'), null);
    assert.equal(await page.locator('#show-lunation').isDisabled(), true);
    await page.keyboard.press('Control+A');
    if (before) await page.keyboard.type(before);
    else await page.keyboard.press('Backspace');
  }
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('message').hidden);
  assert.match(await page.locator('#result').innerText(), /08\.03\.1990/, 'the birth computed again');
  await page.close();
});

// The lines the grid shows for each date, from the command line's calendar: the lunar
// days that begin on it, else the one that goes on all of it.
function calendarLines(year, month, where) {
  const two = (n) => String(n).padStart(2, '0');
  const rows = cli('--calendar', `${year}-${two(month)}`, ...where, '--csv').trim().split('\n').slice(1)
    .map((row) => row.split(','));
  const lines = {};
  for (const [number, begins, , , atNewMoon] of rows) {
    const [date, time] = begins.split(' ');
    const [y, m, d] = date.split('-').map(Number);
    if (y !== year || m !== month) continue;
    lines[d] ??= [];
    if (atNewMoon === 'yes') lines[d].push(`● новолуние ${time}`);
    lines[d].push(`${number} — ${time}`);
  }
  for (let d = 1; d <= new Date(Date.UTC(year, month, 0)).getUTCDate(); ++d) {
    const midnight = `${year}-${two(month)}-${two(d)} 00:00`;
    const whole = rows.find(([, begins, ends]) => begins <= midnight && midnight < ends);
    if (!lines[d] && whole) lines[d] = [`${whole[0]} — весь день`];
  }
  return lines;
}

async function gridLines(page) {
  return page.locator('#month-grid td').evaluateAll((cells) => {
    const lines = {};
    for (const td of cells) {
      const spans = [...td.querySelectorAll('span:not(.visually-hidden)')].map((s) => s.textContent.replaceAll('\u00AD', ''));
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
  await page.locator('#month-grid').waitFor();
  const where = ['--lat', '55.7558', '--lon', '37.6173', '--zone', '3'];
  assert.equal(await page.locator('#calendar-place').innerText(), 'широта 55.7558, долгота 37.6173, разница с Гринвичем +03:00');
  for (const [key, year, month] of [[null, 2027, 3], ['PageDown', 2027, 4], ['PageDown', 2027, 5], ['PageUp', 2027, 4]]) {
    if (key) await page.keyboard.press(key);
    const months = ['Март', 'Апрель', 'Май'];
    assert.equal(await page.locator('#month-grid caption').innerText(), `${months[month - 3]} ${year}`);
    assert.deepEqual(await gridLines(page), calendarLines(year, month, where), `${year}-${month}`);
  }
  // Under the grid what its lines mean, as under the window's (in March 2027 the 26th
  // shows "18 — весь день": no lunar day begins on it).
  assert.match(await page.locator('#month-legend').innerText(), /^«11 — 14:51»: в 14:51 начинается 11-й лунный день; «11 — весь день»/);
  await page.close();
});

// RFC 5545 read strictly: CRLF line ends, lines folded at 75 octets at most, BEGIN and
// END paired, every event from its start to a later end. The events' lines unfolded.
function readIcs(text) {
  assert.ok(text.endsWith('\r\n'), 'the file ends with CRLF');
  const physical = text.slice(0, -2).split('\r\n');
  for (const l of physical) {
    assert.ok(!l.includes('\n') && !l.includes('\r'), 'CRLF alone ends a line');
    assert.ok(Buffer.byteLength(l) <= 75, `a line of ${Buffer.byteLength(l)} octets`);
  }
  const lines = [];
  for (const l of physical) {
    if (l.startsWith(' ')) lines[lines.length - 1] += l.slice(1);
    else lines.push(l);
  }
  const open = [];
  const events = [];
  for (const l of lines) {
    const [name, ...rest] = l.split(':');
    const value = rest.join(':');
    if (name === 'BEGIN') open.push(value);
    else if (name === 'END') assert.equal(open.pop(), value, 'BEGIN and END paired');
    if (name === 'BEGIN' && value === 'VEVENT') events.push({});
    else if (open.at(-1) === 'VEVENT') events.at(-1)[name] = value;
  }
  assert.deepEqual(open, []);
  for (const e of events) {
    assert.match(e.DTSTART, /^\d{8}T\d{6}Z$/);
    assert.ok(e.DTSTART < e.DTEND, `${e.DTSTART} < ${e.DTEND}`);
    delete e.DTSTAMP;
  }
  return { lines, events };
}

test('a place\'s month follows its clock changes, and its iCalendar file is the command line\'s, read by libical', async () => {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-ics-'));
  const { page } = await freshPage();
  try {
    await typeBirth(page, { date: '15.03.1990', time: '12:00', place: { typed: 'моск', label: 'Москва, Россия' } });
    await page.locator('#show-calendar').click();
    await page.locator('#month-grid').waitFor();
    assert.equal(await page.locator('#calendar-place').innerText(),
      'Москва, Россия, широта 55,75, долгота 37,6167, часовой пояс Europe/Moscow');
    // Summer time began on 25 March 1990: the days after it begin an hour later by the clock.
    assert.deepEqual(await gridLines(page), calendarLines(1990, 3, ['--place', 'Москва']));

    const [download] = await Promise.all([page.waitForEvent('download'), page.locator('#download-ics').click()]);
    assert.equal(download.suggestedFilename(), 'лунный-календарь-1990-03.ics');
    const shown = readIcs(await readFile(await download.path(), 'utf8'));
    const file = path.join(dir, 'native.ics');
    cli('--calendar', '1990-03', '--place', 'Москва', '--ics', file);
    const native = readIcs(await readFile(file, 'utf8'));
    assert.ok(shown.events.length >= 30);
    assert.deepEqual(shown.events, native.events);
    // As the usual calendars read it (libical): the program's own PRODID, no METHOD of a
    // scheduling message, every event, no fault.
    const read = JSON.parse(execFileSync(path.join(hostDir, 'tests/web/native/ics_check'), [await download.path()],
      { encoding: 'utf8' }));
    const version = cli('--version').match(/\d+\.\d+\.\d+/)[0];
    assert.deepEqual(read, { calendar: true, prodid: `-//Lunovid//Lunovid ${version}//RU`, version: '2.0', method: false,
      events: shown.events.length, restrictions: true, errors: [] });
  } finally {
    await page.close();
    await rm(dir, { recursive: true, force: true });
  }
});

test('the lunation picture shows the answer\'s lunar days, the new moon and the birth', async () => {
  const { page } = await freshPage();
  await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '3' });
  await page.locator('#show-lunation').click();
  const picture = page.locator('#lunation svg');
  await picture.waitFor();
  assert.equal(await page.locator('#lunation-title').innerText(), 'Лунация с новолуния 25.02.1990 11:54 — лунный день 11');
  const native = JSON.parse(cli('--date', '08.03.1990', '--time', '12:00', '--zone', '3', '--lat', '55.75', '--lon', '37.62',
    '--json'));
  // A band for each lunar day up to the next new moon, the birth's highlighted.
  const next = native.newMoons.find((n) => n > native.precedingNewMoon);
  const rises = native.moonrises.filter((m) => m.time && `${m.date}T${m.time}` > native.precedingNewMoon &&
    `${m.date}T${m.time}` < next);
  assert.equal(await picture.locator('rect.day, rect.birth-day').count(), rises.length + 1);
  assert.equal(await picture.locator('rect.birth-day').count(), 1);
  assert.equal(await picture.locator('circle.new-moon').count(), 1);
  assert.equal(await picture.locator('line.birth').count(), 1);
  await page.close();
});

test('at a phone\'s width nothing lies off the screen', async () => {
  const width = 360;
  const { page } = await freshPage({ viewport: { width, height: 740 } });
  await typeBirth(page, { date: '26.03.1990', time: '23:15', lat: '55.7558', lon: '37.6173', zone: '+03:00', checkDates: true });
  await page.locator('#show-lunation').click();
  await page.locator('#show-calendar').click();
  await page.locator('#month-grid').waitFor();
  await page.locator('#place').focus();
  await page.keyboard.type('санкт');
  await page.locator('#places [role=option]').first().waitFor();
  const outside = await page.evaluate((w) => {
    const off = [];
    for (const e of document.querySelectorAll('body *')) {
      const r = e.getBoundingClientRect();
      if (r.width === 0 || e.closest('.visually-hidden') || e.closest('svg')) continue;
      if (r.left < -0.5 || r.right > w + 0.5) off.push(`${e.tagName}#${e.id}.${e.className} ${r.left}..${r.right}`);
    }
    return { off, scrollWidth: document.documentElement.scrollWidth };
  }, width);
  assert.deepEqual(outside.off, []);
  assert.ok(outside.scrollWidth <= width, `the page scrolls sideways: ${outside.scrollWidth} px`);
  await page.close();
});

test('after one visit the page computes offline, places searched before included, and a new version replaces the old copy', async () => {
  // A copy of the site of its own, so that a new version can be made.
  const dir = await mkdtemp(path.join(os.tmpdir(), 'lunovid-site-'));
  await cp(siteDir, dir, { recursive: true });
  const own = await serve(dir);
  const offline = await openBrowser();
  try {
    const { page } = await freshPage({ context: offline.context, url: own.url });
    await page.evaluate(() => navigator.serviceWorker.ready);
    // A place searched and picked once: its part of the atlas and its zone are kept.
    await typeBirth(page, { date: '15.07.1985', time: '12:00', place: { typed: 'новосиб', label: 'Новосибирск, Новосибирская область, Россия' } });
    const online = await shownAnswer(page);
    const firstCaches = (await page.evaluate(() => caches.keys())).sort();
    assert.equal(firstCaches.length, 2, 'the page and its data');

    await offline.context.setOffline(true);
    await page.reload();
    await pageReady(page);
    await typeBirth(page, { date: '15.07.1985', time: '12:00', place: { typed: 'новосиб', label: 'Новосибирск, Новосибирская область, Россия' } });
    assert.deepEqual(await shownAnswer(page), online, 'computed offline with the place searched before');
    await page.reload();
    await pageReady(page);
    await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '+03:00' });
    assert.equal((await shownAnswer(page)).lunarDay, 11, 'computed offline at typed coordinates');
    await offline.context.setOffline(false);

    // A new version of the page: another page text and the service worker's version.
    // The new page with its check, as the build writes them.
    const html = (await readFile(path.join(dir, 'index.html'), 'utf8')).replace('<h1>', '<h1 data-version="2">');
    await writeFile(path.join(dir, 'index.html'), html);
    const check = JSON.stringify({ length: Buffer.byteLength(html), digest: createHash('sha256').update(html).digest('hex').slice(0, 12) });
    const sw = await readFile(path.join(dir, 'sw.js'), 'utf8');
    await writeFile(path.join(dir, 'sw.js'), sw.replace(/const VERSION = '([^']*)'/, "const VERSION = '$1-2'")
      .replace(/"index\.html":\{[^}]*\}/, `"index.html":${check}`));
    await page.reload();
    let caches = firstCaches;
    for (let tries = 0; tries < 100 && caches.includes(firstCaches.find((c) => c.startsWith('lunovid-page-'))); ++tries) {
      await page.waitForTimeout(100);
      caches = (await page.evaluate(() => caches.keys())).sort();
    }
    assert.equal(caches.length, 2, 'the old copy of the page is removed');
    assert.ok(!caches.includes(firstCaches.find((c) => c.startsWith('lunovid-page-'))), 'the new page has a copy of its own');
    assert.ok(caches.includes(firstCaches.find((c) => c.startsWith('lunovid-data-'))), 'the data fetched stays');
    await page.reload();
    await pageReady(page);
    assert.equal(await page.locator('h1').getAttribute('data-version'), '2', 'the new version is shown');
  } finally {
    await offline.close();
    await own.close();
    await rm(dir, { recursive: true, force: true });
  }
});

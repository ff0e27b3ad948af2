// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the form, asks the engine, shows the answer. Every calculation is the
// engine's (the project's C++ core); here are only the form's texts and the words.
import { bytesFromHex, loadEngine, Status } from './engine.js';

const $ = (id) => document.getElementById(id);
const form = $('birth');
let engine = null;

// ---- The form's texts ----------------------------------------------------------------
// Until the engine reads the texts itself, these take them apart as the desktop
// window's boxes do; the engine checks what the numbers mean (a date that exists, the
// ranges).

function readDate(text) {
  const m = /^(\d{1,2})\.(\d{1,2})\.(\d{4})$/.exec(text) ?? /^(\d{2})(\d{2})(\d{4})$/.exec(text);
  return m ? { day: Number(m[1]), month: Number(m[2]), year: Number(m[3]) } : null;
}

function readTime(text) {
  const m = /^(\d{1,2}):(\d{2})$/.exec(text);
  if (!m || Number(m[1]) > 23 || Number(m[2]) > 59) return null;
  return { hour: Number(m[1]), minute: Number(m[2]) };
}

// Minutes east of Greenwich: +05:30, -03:30, 5:45, 3, 5,5 or 5.5.
function readZoneMinutes(text) {
  let m = /^([+-]?)(\d{1,2}):(\d{2})$/.exec(text);
  let minutes;
  if (m) {
    if (Number(m[3]) > 59) return null;
    minutes = Number(m[2]) * 60 + Number(m[3]);
  } else {
    m = /^([+-]?)(\d{1,2})(?:[.,](\d+))?$/.exec(text);
    if (!m) return null;
    minutes = Number(m[2]) * 60 + (m[3] ? Math.round(Number(`0.${m[3]}`) * 60) : 0);
  }
  const value = m[1] === '-' ? -minutes : minutes;
  return value < -12 * 60 || value > 14 * 60 ? null : value;
}

function readCoordinate(text) {
  const t = text.replace(',', '.');
  return /^[+-]?(\d+\.?\d*|\.\d+)$/.test(t) ? Number(t) : null;
}

const two = (n) => String(n).padStart(2, '0');
const offsetText = (minutes) =>
  `${minutes < 0 ? '-' : '+'}${two(Math.floor(Math.abs(minutes) / 60))}:${two(Math.abs(minutes) % 60)}`;
const dateText = (d) => `${two(d.day)}.${two(d.month)}.${d.year}`;
const timeText = (t) => `${two(t.hour)}:${two(t.minute)}`;

// ---- Messages ------------------------------------------------------------------------

class InputError extends Error {
  constructor(message, field) {
    super(message);
    this.field = field;
  }
}

function showMessage(error) {
  const box = $('message');
  for (const input of form.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
  if (!error) {
    box.hidden = true;
    box.textContent = '';
    return;
  }
  box.textContent = error.message;
  box.hidden = false;
  const field = error.field && $(error.field);
  if (field) {
    field.setAttribute('aria-invalid', 'true');
    field.focus();
  }
}

// A fault of the module itself (it stops on a broken invariant) is said, never hidden.
function asMessage(error) {
  if (error instanceof InputError) return error;
  console.error(error);
  return new InputError(`Ошибка расчета: ${error.message}. Обновите страницу и сообщите разработчику, что было введено.`);
}

const zoneMessage = (typed) =>
  `Разница с гринвичем должна лежать между -12:00 и +14:00 (например +03:00 или 5:30), а введено «${typed}»`;
const latitudeRange = (typed) => `Широта должна лежать между -90 и 90 градусами, а введено «${typed}»`;
const longitudeRange = (typed) => `Долгота должна лежать между -180 и 180 градусами, а введено «${typed}»`;

// The engine's refusal of a field, in the window's words.
function statusError(status, texts) {
  switch (status) {
    case Status.badDate:
      return new InputError(`Такой даты нет: «${texts.date}». Введите дату рождения в виде ДД.ММ.ГГГГ (годы от 1583 до 9998)`, 'date');
    case Status.badTime:
      return new InputError(`Такого времени нет: «${texts.time}». Введите время рождения в виде ЧЧ:ММ`, 'time');
    case Status.badZone:
      return new InputError(zoneMessage(texts.zone), 'zone');
    case Status.badLatitude:
      return new InputError(latitudeRange(texts.lat), 'lat');
    case Status.badLongitude:
      return new InputError(longitudeRange(texts.lon), 'lon');
    default:
      return new InputError('Эти данные нельзя рассчитать: новолуние перед датой рождения не найдено');
  }
}

function formTexts() {
  const texts = {};
  for (const name of ['date', 'time', 'zone', 'lat', 'lon', 'lunar-day']) texts[name] = $(name).value.trim();
  texts.checkDates = $('check-dates').checked;
  texts.sex = form.elements.sex.value;
  return texts;
}

function readPlace(texts) {
  const latitude = readCoordinate(texts.lat);
  if (latitude === null) throw new InputError(`Широта должна быть числом, а введено «${texts.lat}»`, 'lat');
  const longitude = readCoordinate(texts.lon);
  if (longitude === null) throw new InputError(`Долгота должна быть числом, а введено «${texts.lon}»`, 'lon');
  const zone = readZoneMinutes(texts.zone);
  if (zone === null) throw new InputError(zoneMessage(texts.zone), 'zone');
  return { latitude, longitude, zoneMinutes: zone, zoneHours: zone / 60 };
}

// ---- The birth -----------------------------------------------------------------------

function computeBirth(texts) {
  if (!texts.lat && !texts.lon) throw new InputError('нет географических данных', 'lat');
  if (!texts.lat) throw new InputError('нет данных о широте', 'lat');
  if (!texts.lon) throw new InputError('нет данных о долготе', 'lon');
  const date = readDate(texts.date);
  if (!date || !engine.validDate(date)) throw statusError(Status.badDate, texts);
  const time = readTime(texts.time);
  if (!time) throw statusError(Status.badTime, texts);
  const zone = readZoneMinutes(texts.zone);
  if (zone === null) throw new InputError(zoneMessage(texts.zone), 'zone');

  let typedDay = null;
  if (texts['lunar-day']) {
    if (!/^[+-]?\d+$/.test(texts['lunar-day'])) {
      throw new InputError(`В поле лунного дня должно быть целое число, а введено «${texts['lunar-day']}»`, 'lunar-day');
    }
    typedDay = Number(texts['lunar-day']);
    if (typedDay < 1 || typedDay > 30) {
      throw new InputError(`Лунный день должен быть от 1 до 30, а введено «${texts['lunar-day']}»`, 'lunar-day');
    }
  }
  const answer = { texts, date, time, zoneMinutes: zone, typedDay };
  if (typedDay !== null) return answer;

  const place = readPlace(texts);
  const r = engine.lunarDay({ ...date, ...time, zoneHours: place.zoneHours, latitude: place.latitude,
    longitude: place.longitude }, { checkListing: texts.checkDates });
  if (r.status !== Status.ok) throw statusError(r.status, texts);
  return { ...answer, ...r };
}

function line(text, className) {
  const p = document.createElement('p');
  p.textContent = text;
  if (className) p.className = className;
  return p;
}

function showBirth(answer) {
  const { texts } = answer;
  const listing = $('listing');
  listing.hidden = !answer.listing;
  listing.textContent = answer.listing ? answer.listing.join('\n') : '';
  const result = $('result');
  result.replaceChildren(
    line(`Рождение: ${dateText(answer.date)} ${timeText(answer.time)}, широта ${texts.lat}, долгота ${texts.lon}, ` +
         `разница с гринвичем ${offsetText(answer.zoneMinutes)}`, 'heading'));
  // The horoscope's four result lines and the boundary note join here with the whole answer.
  if (answer.typedDay !== null) {
    result.append(line(`${answer.typedDay} лунный день`, 'lunar-day'), line('лунный день введен вручную'));
  } else {
    const n = answer.precedingNewMoon;
    result.append(line(`${answer.lunarDay} лунный день`, 'lunar-day'),
      line(`предшествующее новолуние: ${dateText(n)} ${timeText(n)}`));
  }
  result.dataset.lunarDay = String(answer.typedDay ?? answer.lunarDay);
  result.scrollIntoView({ block: 'nearest' });
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (!engine) return;
  try {
    const answer = computeBirth(formTexts());
    showMessage(null);
    showBirth(answer);
  } catch (error) {
    showMessage(asMessage(error));
  }
});

// ---- The lunar calendar --------------------------------------------------------------

const MONTHS = ['Январь', 'Февраль', 'Март', 'Апрель', 'Май', 'Июнь', 'Июль', 'Август', 'Сентябрь', 'Октябрь',
  'Ноябрь', 'Декабрь'];
const WEEKDAYS = ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс'];
// refused: the message shown is the calendar's own, to go when a month is shown.
const calendar = { place: null, year: 0, month: 0, refused: false };

function today() {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

function monthTable(year, month, days) {
  const lines = new Map();
  const newMoonDates = new Set();
  for (const d of days) {
    const cell = lines.get(d.day) ?? [];
    if (d.newMoon) {
      newMoonDates.add(d.day);
      cell.push(`● новолуние ${timeText(d)}`);
    }
    cell.push(`${d.number} — ${timeText(d)}`);
    lines.set(d.day, cell);
  }
  const table = document.createElement('table');
  table.id = 'month-grid';
  table.createCaption().textContent = `${MONTHS[month - 1]} ${year}`;
  const head = table.createTHead().insertRow();
  for (const name of WEEKDAYS) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = name;
    head.append(th);
  }
  const body = table.createTBody();
  const lead = (new Date(Date.UTC(year, month - 1, 1)).getUTCDay() + 6) % 7;
  const length = new Date(Date.UTC(year, month, 0)).getUTCDate();
  const now = today();
  let row = body.insertRow();
  for (let i = 0; i < lead; ++i) row.insertCell();
  for (let day = 1; day <= length; ++day) {
    if (row.cells.length === 7) row = body.insertRow();
    const td = row.insertCell();
    const date = document.createElement('span');
    date.className = 'date';
    date.textContent = String(day);
    td.append(date);
    for (const text of lines.get(day) ?? []) {
      const s = document.createElement('span');
      s.textContent = text;
      td.append(s);
    }
    if (newMoonDates.has(day)) td.classList.add('new-moon');
    if (now.year === year && now.month === month && now.day === day) {
      td.classList.add('today');
      td.title = 'сегодня';
      const mark = document.createElement('span');
      mark.className = 'visually-hidden';
      mark.textContent = 'сегодня';
      td.append(mark);
    }
  }
  while (row.cells.length < 7) row.insertCell();
  return table;
}

function showMonth(year, month) {
  const r = engine.month({ year, month, ...calendar.place });
  if (r.status === Status.badDate) throw new InputError('Лунный календарь считается для годов от 1583 до 9998');
  if (r.status !== Status.ok) throw statusError(r.status, formTexts());
  calendar.year = year;
  calendar.month = month;
  $('calendar').replaceChildren(monthTable(year, month, r.days));
  for (const id of ['previous-month', 'next-month', 'today']) $(id).disabled = false;
}

function turnMonth(step) {
  if (!calendar.place) return;
  const index = calendar.year * 12 + calendar.month - 1 + step;
  try {
    showMonth(Math.floor(index / 12), index % 12 + 1);
    if (calendar.refused) showMessage(null);
    calendar.refused = false;
  } catch (error) {
    showMessage(asMessage(error));
    calendar.refused = true;
  }
}

$('show-calendar').addEventListener('click', () => {
  if (!engine) return;
  const texts = formTexts();
  try {
    if (!texts.lat || !texts.lon) {
      throw new InputError('Для лунного календаря выберите место или введите широту и долготу', texts.lat ? 'lon' : 'lat');
    }
    const place = readPlace(texts);
    calendar.place = { latitude: place.latitude, longitude: place.longitude, zoneHours: place.zoneHours };
    showMessage(null);
    $('calendar-place').textContent =
      `широта ${texts.lat}, долгота ${texts.lon}, разница с гринвичем ${offsetText(place.zoneMinutes)}`;
    const typed = readDate(texts.date);
    const shown = typed && engine.validDate(typed) ? typed : today();
    showMonth(shown.year, shown.month);
  } catch (error) {
    showMessage(asMessage(error));
  }
});
$('previous-month').addEventListener('click', () => turnMonth(-1));
$('next-month').addEventListener('click', () => turnMonth(1));
$('today').addEventListener('click', () => turnMonth(today().year * 12 + today().month - (calendar.year * 12 + calendar.month)));
$('calendar-section').addEventListener('keydown', (event) => {
  if (event.key === 'PageUp' || event.key === 'PageDown') {
    event.preventDefault();
    turnMonth(event.key === 'PageUp' ? -1 : 1);
  }
});
// The ICS file of the month is written by the engine once it has the calendar's
// iCalendar writer; until then the button stays off.

// ---- Start ---------------------------------------------------------------------------

async function start() {
  const status = $('status');
  try {
    // The module comes inside the page.
    engine = await loadEngine(bytesFromHex($('lunovid-wasm').textContent));
  } catch (error) {
    status.textContent = `Расчет не загрузился: ${error.message}. Обновите страницу.`;
    return;
  }
  $('compute').disabled = false;
  status.textContent = '';
  document.documentElement.dataset.ready = 'true';
  performance.mark('lunovid-ready');
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('без сети страница работать не будет:', error));
}
start();

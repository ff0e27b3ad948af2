// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the form's texts, hands them to the engine (the project's C++ domain),
// fetches the data the engine asks for, and shows the answers in the window's words.
// Every reading, check and calculation is the engine's.
import { bytesFromPage, loadEngine, partFile } from './engine.js';
import { drawLunation } from './lunation.js';

const $ = (id) => document.getElementById(id);
const form = $('birth');
let engine = null;

// ---- The data, fetched when first needed and kept by the service worker -------------

// A file the site does not have is "missing"; any other failure is the network's.
async function fetchBytes(path) {
  const response = await fetch(path);
  if (!response.ok) throw Object.assign(new Error(`${path}: ${response.status}`), { missing: response.status === 404 });
  return new Uint8Array(await response.arrayBuffer());
}

// A load that failed is tried again at the next need.
function once(cache, key, load) {
  if (!cache.has(key)) {
    cache.set(key, load().catch((error) => {
      cache.delete(key);
      throw error;
    }));
  }
  return cache.get(key);
}
const loads = new Map();

const loadRows = () => once(loads, 'rows', async () => {
  const r = engine.loadRows(await fetchBytes('horoscope.csv'));
  if (r.error) throw new Error(`horoscope.csv, ${r.error}`);
});
const loadPlaces = () => once(loads, 'places', async () => engine.loadPlaces(await fetchBytes('atlas.ini')));
const loadZone = (name) => once(loads, `zone ${name}`, async () => {
  const r = engine.loadZones(await fetchBytes(`zones/${name}`));
  if (!r.zones?.includes(name)) throw new Error(`zones/${name}: no such zone`);
});
const loadPart = (key) => once(loads, `part ${key}`, async () => {
  try {
    engine.addPart(key, await fetchBytes(partFile(key)));
  } catch (error) {
    if (!error.missing) throw error;
    engine.addPart(key, null);  // the atlas has no place of these letters
  }
});

// Asks the engine, fetches the parts of the atlas it needed and did not have, and asks
// again until it has them all; offline, the answer without them (complete false).
async function withParts(ask) {
  for (;;) {
    const answer = ask();
    const wanted = engine.wantedParts();
    if (wanted.length === 0) return { answer, complete: true };
    try {
      await Promise.all(wanted.map(loadPart));
    } catch {
      return { answer, complete: false };
    }
  }
}

// ---- The place: search as typed, a pick fills coordinates and the zone -----------------

// The place picked and what it filled in; zoneFromPlace until the zone is typed.
const place = { picked: null, zoneFromPlace: false, zoneName: '', found: [], lists: [[], []], active: -1 };

function zoneDescription(z) {
  let text = `${z.name}, ${z.summerTime ? 'летнее время' : 'зимнее (стандартное) время'}`;
  if (z.kind === 'skipped') text = `${z.name}: такого времени не было: часы переводились`;
  if (z.kind === 'repeated') {
    text = `${z.name}: это время было дважды: взято ${z.summerTime ? 'летнее' : 'первое'} (${z.offset})`;
  }
  if (z.uncertain) text += '; до 1970 года база часовых поясов здесь неточна, проверьте';
  return text;
}

const zoneNotLoaded = (name, error) => (error?.missing
  ? `часовой пояс ${name} неизвестен системе: введите разницу с гринвичем`
  : `часовой пояс ${name} не загрузился: нет связи с сайтом. Введите разницу с гринвичем`);

function updateZoneFromPlace() {
  if (!place.zoneFromPlace) return;
  const r = engine.zoneOfPlace({ zone: place.zoneName, date: $('date').value, time: $('time').value });
  if (!r.known) {
    $('zone-source').textContent = `часовой пояс ${place.zoneName} неизвестен системе: введите разницу с гринвичем`;
  } else if (r.read) {
    $('zone').value = r.zone.offset;
    $('zone-source').textContent = zoneDescription(r.zone);
  }
}

// "Возможно, вы имели в виду: …": the names a typo away, offered and never picked in
// silence; without names, the caption over them in the list.
function maybeMeant(labels = []) {
  const words = 'Возможно, вы имели в виду:';
  return labels.length ? `${words} ${labels.join('; ')}.` : words;
}

// The places found, and under a caption the names a typo away that are likelier.
function showFound(found, nearest = []) {
  const list = $('places');
  place.lists = [found, nearest];
  place.found = [...found, ...nearest];
  place.active = -1;
  const options = place.found.map((p, i) => {
    const li = document.createElement('li');
    li.id = `place-option-${i}`;
    li.setAttribute('role', 'option');
    li.setAttribute('aria-selected', 'false');
    li.textContent = p.label;
    li.addEventListener('mousedown', (event) => {
      event.preventDefault();
      pickPlace(p);
    });
    return li;
  });
  if (nearest.length) {
    const caption = document.createElement('li');
    caption.setAttribute('role', 'presentation');
    caption.className = 'caption';
    caption.textContent = maybeMeant();
    caption.addEventListener('mousedown', (event) => event.preventDefault());
    options.splice(found.length, 0, caption);
  }
  list.replaceChildren(...options);
  list.hidden = place.found.length === 0;
  $('place').setAttribute('aria-expanded', String(!list.hidden));
  $('place').removeAttribute('aria-activedescendant');
}

function closeFound() {
  $('places').hidden = true;
  $('place').setAttribute('aria-expanded', 'false');
  $('place').removeAttribute('aria-activedescendant');
}

function moveActive(step) {
  if (place.found.length === 0) return;
  const options = $('places').querySelectorAll('[role="option"]');
  if (place.active >= 0) options[place.active].setAttribute('aria-selected', 'false');
  place.active = (place.active + step + place.found.length) % place.found.length;
  const option = options[place.active];
  option.setAttribute('aria-selected', 'true');
  option.scrollIntoView({ block: 'nearest' });
  $('place').setAttribute('aria-activedescendant', option.id);
}

async function findPlaces() {
  const typed = $('place').value;
  const status = $('place-status');
  try {
    await loadPlaces();
  } catch (error) {
    status.textContent = 'Список мест не загрузился: нет связи с сайтом. Можно ввести широту и долготу.';
  }
  // Typed on (or picked) meanwhile: a later search answers.
  if ($('place').value !== typed) return;
  // What the parts at hand find, at once; then with the parts fetched.
  const atHand = engine.search(typed);
  showFound(atHand.places, atHand.nearest);
  const { answer: r, complete } = await withParts(() => engine.search(typed));
  if ($('place').value !== typed) return;
  showFound(r.places, r.nearest);
  status.textContent = complete ? ''
    : 'Места на эти буквы не загрузились: нет связи с сайтом. Можно ввести широту и долготу.';
}

async function pickPlace(p) {
  closeFound();
  const box = $('place');
  box.value = p.name;
  $('lat').value = p.lat ?? '';
  $('lon').value = p.lon ?? '';
  place.picked = { name: p.name, label: p.label, id: p.id, lat: $('lat').value, lon: $('lon').value };
  place.zoneName = p.zone;
  place.zoneFromPlace = p.zone !== '';
  if (!place.zoneFromPlace) {
    $('zone-source').textContent = 'у этого места нет часового пояса в списке: введите разницу с гринвичем';
    return;
  }
  $('zone-source').textContent = '';
  try {
    await loadZone(p.zone);
  } catch (error) {
    // Offline, a zone never fetched is not here: the difference is typed by hand.
    place.zoneFromPlace = false;
    $('zone-source').textContent = zoneNotLoaded(p.zone, error);
    return;
  }
  updateZoneFromPlace();
}

$('place').addEventListener('input', findPlaces);
$('place').addEventListener('keydown', (event) => {
  const open = !$('places').hidden;
  if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
    event.preventDefault();
    if (!open && place.found.length) showFound(...place.lists);
    moveActive(event.key === 'ArrowDown' ? 1 : -1);
  } else if (event.key === 'Enter' && open && place.active >= 0) {
    event.preventDefault();
    pickPlace(place.found[place.active]);
  } else if (event.key === 'Escape' && open) {
    event.preventDefault();
    closeFound();
  }
});
$('place').addEventListener('blur', closeFound);
for (const id of ['date', 'time']) $(id).addEventListener('input', updateZoneFromPlace);
$('zone').addEventListener('input', () => {
  // A value typed holds until the next pick.
  place.zoneFromPlace = false;
  $('zone-source').textContent = 'разница с гринвичем введена вручную';
});

// ---- Messages: the window's words for what the engine refused -------------------------

const FIELDS = { date: 'date', time: 'time', zone: 'zone', latitude: 'lat', longitude: 'lon', place: 'place',
  lunarDay: 'lunar-day' };

function zoneRangeMessage(typed) {
  return `Разница с гринвичем должна лежать между -12:00 и +14:00 (например +03:00 или 5:30), а введено «${typed}»`;
}

function messageFor(e) {
  const typed = e.typed;
  if (e.problem === 'missing') {
    if (e.field === 'latitude') return 'нет данных о широте';
    if (e.field === 'longitude') return 'нет данных о долготе';
    if (e.field === 'place') return 'нет географических данных';
  }
  switch (e.field) {
    case 'date':
      if (e.problem === 'outOfRange') {
        return `Дата «${$('date').value}» лежит вне расчетного диапазона программы: введите дату рождения ` +
          'с 01.01.1583 по 31.12.9999';
      }
      if (e.problem === 'notAValue') {
        return `Дата введена не полностью: «${$('date').value}». Введите дату рождения в виде ДД.ММ.ГГГГ`;
      }
      return `Такой даты нет: «${$('date').value}». Введите дату рождения в виде ДД.ММ.ГГГГ`;
    case 'time':
      if (e.problem === 'timeSkipped') {
        return `Такого времени не было: «${typed}» — часы в ${e.zoneName} переводились. Введите разницу с гринвичем`;
      }
      return `Такого времени нет: «${typed}». Введите время рождения в виде ЧЧ:ММ`;
    case 'zone':
      if (e.problem === 'unknownZone') {
        return `часовой пояс ${e.zoneName} неизвестен системе: введите разницу с гринвичем`;
      }
      return zoneRangeMessage($('zone').value);
    case 'lunarDay':
      if (e.problem === 'notAValue') return `В поле лунного дня должно быть целое число, а введено «${typed}»`;
      return `Лунный день должен быть от 1 до 30, а введено «${typed}»`;
    case 'latitude':
      if (e.problem === 'notAValue') return `Широта должна быть числом, а введено «${typed}»`;
      return `Широта должна лежать между -90 и 90 градусами, а введено «${typed}»`;
    case 'longitude':
      if (e.problem === 'notAValue') return `Долгота должна быть числом, а введено «${typed}»`;
      return `Долгота должна лежать между -180 и 180 градусами, а введено «${typed}»`;
    case 'place':
      if (e.problem === 'severalPlaces') return `Мест «${typed}» в списке несколько: выберите одно из списка`;
      if (e.problem === 'noPlaceList') return 'Список мест не загрузился: выберите место позже или введите широту и долготу';
      return `Место «${typed}» не найдено`;
    default:
      return `Ошибка в поле ${e.field}`;
  }
}

function showMessage(text, field) {
  const box = $('message');
  for (const input of form.querySelectorAll('[aria-invalid]')) input.removeAttribute('aria-invalid');
  if (!text) {
    box.hidden = true;
    box.textContent = '';
    return;
  }
  box.textContent = text;
  box.hidden = false;
  const input = field && $(field);
  if (input) {
    input.setAttribute('aria-invalid', 'true');
    input.focus();
  }
}

// A fault of the module or of the page is said, never hidden.
function showFault(error) {
  console.error(error);
  showMessage(`Ошибка расчета: ${error.message}. Обновите страницу и сообщите разработчику, что было введено.`);
}

// ---- The birth -------------------------------------------------------------------------

// The texts of the boxes as the engine reads the window's.
function birthRequest() {
  const request = { asWindow: true, checkListing: $('check-dates').checked };
  for (const [key, id] of [['date', 'date'], ['time', 'time'], ['zone', 'zone'], ['lat', 'lat'], ['lon', 'lon'],
    ['lunarDay', 'lunar-day']]) {
    if ($(id).value.trim() !== '') request[key] = $(id).value;
  }
  if (place.zoneFromPlace) request.zoneName = place.zoneName;
  return byPick(request);
}

// The place picked and left as it was filled in is asked for by its label, as the
// command line's --place: the index gives its coordinates whole and its zone's history
// from the part already fetched. A label two places share: by its id (the atlas's list
// of ids is large, fetched only then).
function byPick(request, byId = false) {
  const p = place.picked;
  if (!p || request.lat !== p.lat || request.lon !== p.lon || $('place').value !== p.name) return request;
  const { lat, lon, zoneName, ...rest } = request;
  if (place.zoneFromPlace) delete rest.zone;
  return byId && p.id ? { ...rest, placeId: p.id } : { ...rest, place: p.label };
}

// Asks with the parts needed; a picked label that names several places, again by its id.
async function askForPlace(ask, request) {
  let { answer } = await withParts(() => ask(request));
  const error = answer.error ?? (typeof answer === 'string' && answer.startsWith('{"error"') && JSON.parse(answer).error);
  if (error?.problem === 'severalPlaces' && request.place && place.picked?.id) {
    request = { ...request, placeId: place.picked.id };
    delete request.place;
    ({ answer } = await withParts(() => ask(request)));
  }
  return { answer, request };
}

// A name left in the place box and not picked is read as the window reads it: the one
// place it names is picked; several, or none, are said. Coordinates typed by hand
// instead of a pick make the name a note.
async function readPlaceText() {
  const text = $('place').value.trim();
  if (!text || (place.picked && $('place').value === place.picked.name)) return null;
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  if (lat && lon && (lat !== place.picked?.lat || lon !== place.picked?.lon)) return null;
  await loadPlaces().catch(() => {});
  const { answer: meaning } = await withParts(() => engine.meaning(text));
  if (meaning.kind === 'one') {
    await pickPlace(meaning.places[0]);
    return null;
  }
  if (meaning.kind === 'several') {
    const shown = meaning.places.slice(0, 10).map((p) => p.label);
    if (meaning.places.length > 10) shown.push(`и ещё ${meaning.places.length - 10}`);
    return `Мест с названием «${text}» несколько: ${shown.join('; ')}. Выберите место из списка под полем места ` +
      'рождения или введите широту и долготу.';
  }
  let message = `Место «${text}» не найдено.`;
  if (meaning.nearest.length) message += ` ${maybeMeant(meaning.nearest)}`;
  return `${message} Выберите место из списка или введите широту и долготу.`;
}

// "Новосибирск, ... (широта 55,0411, долгота 82,9344)" as picked, else the coordinates.
function placeShown() {
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  const coordinates = `широта ${lat}, долгота ${lon}`;
  const p = place.picked;
  return p && p.lat === lat && p.lon === lon ? `${p.label} (${coordinates})` : coordinates;
}

function line(text, className) {
  const p = document.createElement('p');
  p.textContent = text;
  if (className) p.className = className;
  return p;
}

let shown = null;  // the request of the answer on the page: the lunation picture follows it

function showBirth(view, request, rowsMissing) {
  const listing = $('listing');
  listing.hidden = !view.listing;
  listing.textContent = view.listing ? view.listing.join('\n') : '';
  const result = $('result');
  result.replaceChildren(line(`Рождение: ${view.birth}, ${placeShown()}, разница с гринвичем ` +
    `${view.offset ?? 'не указана'}`, 'heading'));
  for (const l of view.lines) {
    const p = line(l.text.trim(), 'result-line');
    p.style.fontSize = `${l.pointSize}pt`;
    p.style.color = l.color;
    p.style.fontWeight = l.bold ? 'bold' : 'normal';
    result.append(p);
  }
  if (view.boundary) {
    const b = view.boundary;
    result.append(line(`Внимание: лунный день меняется всего в ${b.minutes} мин от времени рождения — ` +
      `${b.event === 'newMoon' ? 'новолуние' : 'восход Луны'} ${b.when}. Проверьте время рождения.`, 'warning'));
  }
  if (rowsMissing) {
    result.append(line(`${view.lunarDay} лунный день`, 'result-line'),
      line('Таблица гороскопа не загрузилась: нет связи с сайтом. Лунный день рассчитан; обновите страницу, когда связь будет.',
        'warning'));
  } else if (!view.found) {
    showMessage('К сожалению соответствие не найдено, обратитесь к разработчику');
  }
  result.dataset.lunarDay = String(view.lunarDay);
  shown = view.hasLunation ? request : null;
  $('show-lunation').disabled = !shown;
  // An open picture follows every new answer.
  if ($('lunation').hidden || !shown) {
    $('lunation').hidden = true;
  } else {
    showLunation();
  }
  (view.listing ? listing : result).scrollIntoView({ block: 'nearest' });
}

async function computeBirth() {
  const placeProblem = await readPlaceText();
  if (placeProblem) {
    showMessage(placeProblem, 'place');
    return;
  }
  let request = birthRequest();
  let rowsMissing = false;
  const waits = [loadRows().catch(() => { rowsMissing = true; })];
  if (request.zoneName) waits.push(loadZone(request.zoneName).catch(() => {}));
  await Promise.all(waits);
  // A place named by hand or picked may need parts of the atlas.
  let { answer: view, request: asked } = await askForPlace((r) => engine.birth(r), request);
  request = asked;
  // A place named by hand brings its zone with it.
  if (view.error?.problem === 'unknownZone' && view.error.zoneName) {
    try {
      await loadZone(view.error.zoneName);
      view = engine.birth(request);
    } catch (error) {
      showMessage(zoneNotLoaded(view.error.zoneName, error), 'zone');
      return;
    }
  }
  if (view.error) {
    showMessage(messageFor(view.error), FIELDS[view.error.field]);
    return;
  }
  showMessage(null);
  showBirth(view, request, rowsMissing);
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (!engine) return;
  computeBirth().catch(showFault);
});

function showLunation() {
  const chart = shown && engine.lunation(shown);
  if (!chart) return;
  const { svg, title } = drawLunation(chart);
  const figure = $('lunation');
  $('lunation-title').textContent = title;
  figure.querySelector('svg')?.remove();
  figure.prepend(svg);
  figure.hidden = false;
}
$('show-lunation').addEventListener('click', () => {
  showLunation();
  $('lunation').scrollIntoView({ block: 'nearest' });
});

// ---- The lunar calendar --------------------------------------------------------------

const MONTHS = ['Январь', 'Февраль', 'Март', 'Апрель', 'Май', 'Июнь', 'Июль', 'Август', 'Сентябрь', 'Октябрь',
  'Ноябрь', 'Декабрь'];
const WEEKDAYS = ['Пн', 'Вт', 'Ср', 'Чт', 'Пт', 'Сб', 'Вс'];
const two = (n) => String(n).padStart(2, '0');
const monthText = (year, month) => `${String(year).padStart(4, '0')}-${two(month)}`;
// The place of the calendar shown, and its month; refused: the message shown is the
// calendar's own, to go when a month is shown.
const calendar = { where: null, year: 0, month: 0, refused: false };

function localToday() {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

function monthTable(grid) {
  const table = document.createElement('table');
  table.id = 'month-grid';
  table.createCaption().textContent = `${MONTHS[grid.month - 1]} ${grid.year}`;
  const head = table.createTHead().insertRow();
  for (const name of WEEKDAYS) {
    const th = document.createElement('th');
    th.scope = 'col';
    th.textContent = name;
    head.append(th);
  }
  const body = table.createTBody();
  const today = localToday();
  let row = body.insertRow();
  for (let i = 0; i < grid.firstWeekday; ++i) row.insertCell();
  for (const d of grid.days) {
    if (row.cells.length === 7) row = body.insertRow();
    const td = row.insertCell();
    const date = document.createElement('span');
    date.className = 'date';
    date.textContent = String(d.day);
    td.append(date);
    for (const s of d.starts) {
      if (s.newMoon) {
        td.classList.add('new-moon');
        // A soft hyphen: a phone's narrow cell breaks the word as Russian does.
        td.append(Object.assign(document.createElement('span'), { textContent: `● ново\u00ADлуние ${s.time}` }));
      }
      td.append(Object.assign(document.createElement('span'), { textContent: `${s.number} — ${s.time}` }));
    }
    if (today.year === grid.year && today.month === grid.month && today.day === d.day) {
      td.classList.add('today');
      td.title = 'сегодня';
      td.append(Object.assign(document.createElement('span'), { className: 'visually-hidden', textContent: 'сегодня' }));
    }
  }
  while (row.cells.length < 7) row.insertCell();
  return table;
}

const isoShown = (iso) => {
  const [date, time] = iso.split('T');
  return `${date.split('-').reverse().join('.')} ${time}`;
};

function showToday() {
  const now = JSON.parse(engine.today({ ...calendar.where, now: String(Math.floor(Date.now() / 1000)) }));
  $('calendar-today').textContent = now.error ? '' :
    `Сейчас ${now.lunarDay} лунный день: с ${isoShown(now.begins)} до ${isoShown(now.ends)}; ` +
    `${now.nextLunarDay} лунный день начнется ${isoShown(now.nextBegins)}`;
}

function showGrid(grid) {
  calendar.year = grid.year;
  calendar.month = grid.month;
  $('calendar').replaceChildren(monthTable(grid));
  for (const id of ['previous-month', 'next-month', 'today', 'download-ics']) $(id).disabled = false;
}

function turnMonth(step) {
  if (!calendar.where) return;
  const index = calendar.year * 12 + calendar.month - 1 + step;
  const grid = engine.month({ ...calendar.where, span: monthText(Math.floor(index / 12), (index % 12) + 1) });
  if (grid.error) {
    showMessage('Лунный календарь считается для годов от 1583 до 9999');
    calendar.refused = true;
    return;
  }
  showGrid(grid);
  if (calendar.refused) showMessage(null);
  calendar.refused = false;
}

async function openCalendar() {
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  if (!lat || !lon) {
    showMessage('Для лунного календаря выберите место или введите широту и долготу', lat ? 'lon' : 'lat');
    return;
  }
  // The place's zone with its summer time when it was picked; else the offset typed.
  let where = { lat, lon, asWindow: true };
  if (place.zoneFromPlace) {
    where.zoneName = place.zoneName;
    await loadZone(place.zoneName).catch(() => {});
  } else {
    where.zone = $('zone').value;
  }
  where = byPick(where);
  const today = localToday();
  // The month of the date typed, else this month.
  const asked = await askForPlace((w) => engine.month({ ...w, date: $('date').value, today: monthText(today.year, today.month) }), where);
  const grid = asked.answer;
  where = asked.request;
  if (grid.error) {
    showMessage(messageFor(grid.error), FIELDS[grid.error.field]);
    return;
  }
  showMessage(null);
  calendar.where = where;
  const p = place.picked;
  const zone = grid.fixedOffset ? `разница с гринвичем ${grid.fixedOffset}` : `часовой пояс ${grid.zoneName}`;
  $('calendar-place').textContent =
    `${p && p.lat === lat && p.lon === lon ? `${p.label}, ` : ''}широта ${lat}, долгота ${lon}, ${zone}`;
  showGrid(grid);
  showToday();
}

$('show-calendar').addEventListener('click', () => {
  if (engine) openCalendar().catch(showFault);
});
$('previous-month').addEventListener('click', () => turnMonth(-1));
$('next-month').addEventListener('click', () => turnMonth(1));
$('today').addEventListener('click', () => {
  const today = localToday();
  turnMonth(today.year * 12 + today.month - (calendar.year * 12 + calendar.month));
});
$('calendar-section').addEventListener('keydown', (event) => {
  if (event.key === 'PageUp' || event.key === 'PageDown') {
    event.preventDefault();
    turnMonth(event.key === 'PageUp' ? -1 : 1);
  }
});
$('download-ics').addEventListener('click', () => {
  if (!calendar.where) return;
  const span = monthText(calendar.year, calendar.month);
  const ics = engine.ics({ ...calendar.where, span, now: String(Math.floor(Date.now() / 1000)) });
  if (typeof ics !== 'string') {
    showMessage(messageFor(ics.error), FIELDS[ics.error.field]);
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([ics], { type: 'text/calendar;charset=utf-8' }));
  link.download = `лунный-календарь-${span}.ics`;
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

// ---- Start ---------------------------------------------------------------------------

async function start() {
  const status = $('status');
  try {
    // The module comes inside the page.
    engine = await loadEngine(await bytesFromPage($('lunovid-wasm').textContent));
  } catch (error) {
    status.textContent = `Расчет не загрузился: ${error.message}. Обновите страницу.`;
    return;
  }
  $('compute').disabled = false;
  status.textContent = '';
  document.documentElement.dataset.ready = 'true';
  performance.mark('lunovid-ready');
  // The table and the place list after the page is ready, off the first load's way.
  loadRows().catch(() => {});
  loadPlaces().catch(() => {});
}

if ('serviceWorker' in navigator && window.isSecureContext) {
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('без сети страница работать не будет:', error));
}
start();

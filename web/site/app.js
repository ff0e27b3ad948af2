// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the form's texts, hands them to the engine (the project's C++ domain),
// fetches the data the engine asks for, and shows the answers. Every reading, check and
// calculation is the engine's, and so is every text about an answer or an error: the
// page has only its own captions (index.html).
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
const place = { picked: null, zoneFromPlace: false, zoneName: '', found: [], active: -1 };

// A zone that did not come: the site has no such zone, or the network failed.
const zoneNotLoaded = (name, error) => engine.text({ name: error?.missing ? 'unknownZone' : 'zoneNotLoaded', zone: name });

function updateZoneFromPlace() {
  if (!place.zoneFromPlace) return;
  const r = engine.zoneOfPlace({ zone: place.zoneName, date: $('date').value, time: $('time').value });
  if (r.known && !r.read) return;  // half typed: the zone follows once the date and time are whole
  if (r.read) $('zone').value = r.zone.offset;
  $('zone-source').textContent = r.text;
}

function showFound(found) {
  const list = $('places');
  place.found = found;
  place.active = -1;
  list.replaceChildren(...found.map((p, i) => {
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
  }));
  list.hidden = found.length === 0;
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
  const options = $('places').children;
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
    status.textContent = engine.text({ name: 'placeListNotLoaded' });
  }
  // Typed on (or picked) meanwhile: a later search answers.
  if ($('place').value !== typed) return;
  // What the parts at hand find, at once; then with the parts fetched.
  showFound(engine.search(typed).places);
  const { answer: r, complete } = await withParts(() => engine.search(typed));
  if ($('place').value !== typed) return;
  showFound(r.places);
  status.textContent = complete ? '' : engine.text({ name: 'placePartNotLoaded' });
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
    $('zone-source').textContent = engine.text({ name: 'placeWithoutZone' });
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
    if (!open && place.found.length) showFound(place.found);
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
  if (engine) $('zone-source').textContent = engine.text({ name: 'zoneTyped' });
});

// ---- Messages: the engine's words for what it refused, at their field -----------------

const FIELDS = { date: 'date', time: 'time', zone: 'zone', latitude: 'lat', longitude: 'lon', place: 'place',
  lunarDay: 'lunar-day' };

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

// The place as the boxes show it, for the engine's texts: the label of the place picked
// while its coordinates are as filled in, and the coordinates as typed.
function shownPlace() {
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  const p = place.picked;
  return { shownLat: lat, shownLon: lon, ...(p && p.lat === lat && p.lon === lon ? { shownLabel: p.label } : {}) };
}

// The texts of the boxes as the engine reads the window's.
function birthRequest() {
  const request = { asWindow: true, checkListing: $('check-dates').checked, ...shownPlace() };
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
  return meaning.message;
}

function line(text, className) {
  const p = document.createElement('p');
  p.textContent = text;
  if (className) p.className = className;
  return p;
}

let shown = null;  // the request of the answer on the page: the lunation picture follows it

function showBirth(view, request) {
  const listing = $('listing');
  listing.hidden = !view.listing;
  listing.textContent = view.listing ? view.listing.join('\n') : '';
  const result = $('result');
  result.replaceChildren(line(view.heading, 'heading'));
  for (const l of view.lines) {
    const p = line(l.text.trim(), 'result-line');
    p.style.fontSize = `${l.pointSize}pt`;
    p.style.color = l.color;
    p.style.fontWeight = l.bold ? 'bold' : 'normal';
    result.append(p);
  }
  if (view.warning) result.append(line(view.warning, 'warning'));
  // The table did not come: the lunar day alone, and why.
  if (view.withoutTable) {
    const [lunarDay, why] = view.withoutTable;
    result.append(line(lunarDay, 'result-line'), line(why, 'warning'));
  } else if (view.notFound) {
    showMessage(view.notFound);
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
  // Without the table the engine answers the lunar day alone.
  const waits = [loadRows().catch(() => {})];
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
    showMessage(view.error.message, FIELDS[view.error.field]);
    return;
  }
  showMessage(null);
  showBirth(view, request);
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

const two = (n) => String(n).padStart(2, '0');
const monthText = (year, month) => `${String(year).padStart(4, '0')}-${two(month)}`;
// The place of the calendar shown, and its month; refused: the message shown is the
// calendar's own, to go when a month is shown.
const calendar = { where: null, year: 0, month: 0, fileName: '', refused: false };

function localToday() {
  const now = new Date();
  return { year: now.getFullYear(), month: now.getMonth() + 1, day: now.getDate() };
}

function monthTable(grid) {
  const table = document.createElement('table');
  table.id = 'month-grid';
  table.createCaption().textContent = grid.title;
  const head = table.createTHead().insertRow();
  for (const name of grid.weekdays) {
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
    if (d.starts.some((s) => s.newMoon)) td.classList.add('new-moon');
    for (const text of d.lines) td.append(Object.assign(document.createElement('span'), { textContent: text }));
    if (today.year === grid.year && today.month === grid.month && today.day === d.day) {
      td.classList.add('today');
      td.title = grid.todayMark;
      td.append(Object.assign(document.createElement('span'), { className: 'visually-hidden', textContent: grid.todayMark }));
    }
  }
  while (row.cells.length < 7) row.insertCell();
  return table;
}

function showToday() {
  const now = engine.today({ ...calendar.where, now: String(Math.floor(Date.now() / 1000)) });
  $('calendar-today').textContent = now.error ? '' : now.text;
}

function showGrid(grid) {
  calendar.year = grid.year;
  calendar.month = grid.month;
  calendar.fileName = grid.fileName;
  const legend = Object.assign(document.createElement('p'), { id: 'month-legend', className: 'hint', textContent: grid.legend });
  $('calendar').replaceChildren(monthTable(grid), legend);
  for (const id of ['previous-month', 'next-month', 'today', 'download-ics']) $(id).disabled = false;
}

function turnMonth(step) {
  if (!calendar.where) return;
  const index = calendar.year * 12 + calendar.month - 1 + step;
  const grid = engine.month({ ...calendar.where, span: monthText(Math.floor(index / 12), (index % 12) + 1) });
  if (grid.error) {
    showMessage(grid.error.message);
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
  // The place's zone with its summer time when it was picked; else the offset typed.
  let where = { lat, lon, asWindow: true, ...shownPlace() };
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
    showMessage(grid.error.message, FIELDS[grid.error.field]);
    return;
  }
  showMessage(null);
  calendar.where = where;
  $('calendar-place').textContent = grid.placeShown;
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
    showMessage(ics.error.message, FIELDS[ics.error.field]);
    return;
  }
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([ics], { type: 'text/calendar;charset=utf-8' }));
  link.download = `${calendar.fileName}.ics`;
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

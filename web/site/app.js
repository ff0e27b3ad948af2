// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the form's texts, hands them to the engine (the project's C++ domain),
// fetches the data the engine asks for, and shows the answers. Every reading, check and
// calculation is the engine's, and so is every text about an answer or an error: the
// page has only its own captions (index.html).
import { FIRST_CHECKS, matchesCheck, readChecks } from './checks.js';
import { bytesFromPage, loadEngine, partFile } from './engine.js';
import { drawLunation } from './lunation.js';

const $ = (id) => document.getElementById(id);
const form = $('birth');
let engine = null;

// ---- The data, fetched when first needed and kept by the service worker -------------

// A copy that does not match its check is dropped from the service worker's caches, so
// that the next fetch goes to the network.
async function dropCopies(path) {
  if (!('caches' in window)) return;
  const url = new URL(path, document.baseURI).href;
  for (const name of await caches.keys()) {
    if (name.startsWith('lunovid-')) await (await caches.open(name)).delete(url);
  }
}

// A file of the site, as the build wrote it: what does not match its check is dropped and
// fetched once more; twice wrong, it is "damaged". Any other failure is the network's.
async function fetchChecked(path, check) {
  for (let tries = 0; tries < 2; ++tries) {
    const response = await fetch(path, tries ? { cache: 'reload' } : {});
    if (!response.ok) throw new Error(`${path}: ${response.status}`);
    const bytes = new Uint8Array(await response.arrayBuffer());
    if (await matchesCheck(check, bytes)) return bytes;
    await dropCopies(path);
  }
  throw Object.assign(new Error(`${path}: not the site's file`), { damaged: true });
}

// A file the site does not hold (not in its checks) is "missing".
async function fetchBytes(path) {
  const check = FIRST_CHECKS[path] ?? (await loadChecks()).get(path);
  if (!check) throw Object.assign(new Error(`${path}: not on the site`), { missing: true });
  return fetchChecked(path, check);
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

// The checks of the zones and the atlas's parts.
const loadChecks = () => once(loads, 'checks', async () =>
  readChecks(new TextDecoder().decode(await fetchChecked('checks.txt', FIRST_CHECKS['checks.txt']))));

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
// again until it has them all; offline, the answer without them (complete false, and
// why: error).
async function withParts(ask) {
  for (;;) {
    const answer = ask();
    const wanted = engine.wantedParts();
    if (wanted.length === 0) return { answer, complete: true };
    try {
      await working(Promise.all(wanted.map(loadPart)));
    } catch (error) {
      return { answer, complete: false, error };
    }
  }
}

// ---- Something is happening: after 300 ms of waiting, the button and a line say so ----

let waiting = 0;
let waitingShown = null;
async function working(promise) {
  if (waiting++ === 0) {
    waitingShown = setTimeout(() => {
      $('compute').setAttribute('aria-busy', 'true');
      $('progress').hidden = false;
    }, 300);
  }
  try {
    return await promise;
  } finally {
    if (--waiting === 0) {
      clearTimeout(waitingShown);
      $('compute').removeAttribute('aria-busy');
      $('progress').hidden = true;
    }
  }
}

// ---- The place: search as typed, a pick fills coordinates and the zone -----------------

// The place picked and what it filled in; zoneFromPlace until the zone is typed.
const place = { picked: null, zoneFromPlace: false, zoneName: '', found: [], active: -1 };

// A zone that did not come: the site has no such zone, what came was damaged, or the
// network failed.
const zoneNotLoaded = (name, error) =>
  engine.text({ name: error?.missing ? 'unknownZone' : 'zoneNotLoaded', zone: name, damaged: !!error?.damaged });
const notLoaded = (name, error) => engine.text({ name, damaged: !!error?.damaged });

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

// What the place search could not load, and a button to try again.
function showPlaceStatus(text) {
  $('place-status').textContent = text;
  $('place-retry').hidden = !text;
}

async function findPlaces() {
  const typed = $('place').value;
  let listError = null;
  try {
    await working(loadPlaces());
  } catch (error) {
    listError = error;
  }
  // Typed on (or picked) meanwhile: a later search answers.
  if ($('place').value !== typed) return;
  // What the parts at hand find, at once; then with the parts fetched.
  showFound(engine.search(typed).places);
  const { answer: r, complete, error } = await withParts(() => engine.search(typed));
  if ($('place').value !== typed) return;
  showFound(r.places);
  showPlaceStatus(listError ? notLoaded('placeListNotLoaded', listError)
    : complete ? '' : notLoaded('placePartNotLoaded', error));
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
    await working(loadZone(p.zone));
  } catch (error) {
    // Offline, a zone never fetched is not here: the difference is typed by hand.
    place.zoneFromPlace = false;
    $('zone-source').textContent = zoneNotLoaded(p.zone, error);
    return;
  }
  updateZoneFromPlace();
}

$('place').addEventListener('input', findPlaces);
$('place-retry').addEventListener('click', () => {
  $('place').focus();
  findPlaces();
});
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

// The message stands under its field, tied to it (aria-describedby), both brought into
// view; without a field, above the result. `retry`: what the button "Повторить" does.
function showMessage(text, field, retry = null) {
  const box = $('message-box');
  for (const input of document.querySelectorAll('[aria-invalid]')) {
    input.removeAttribute('aria-invalid');
    const described = (input.getAttribute('aria-describedby') ?? '').split(' ').filter((id) => id && id !== 'message');
    if (described.length) input.setAttribute('aria-describedby', described.join(' '));
    else input.removeAttribute('aria-describedby');
  }
  messageRetry = retry;
  $('retry').hidden = !retry;
  if (!text) {
    box.hidden = true;
    $('message').hidden = true;
    $('message').textContent = '';
    $('result-section').querySelector('h2').after(box);
    return;
  }
  $('message').textContent = text;
  $('message').hidden = false;
  box.hidden = false;
  const input = field && $(field);
  if (!input) {
    $('result-section').querySelector('h2').after(box);
    box.scrollIntoView({ block: 'nearest' });
    return;
  }
  // After the box (the place's: after its list), across the whole row of its fieldset.
  (input.closest('.place-search') ?? input).after(box);
  input.setAttribute('aria-invalid', 'true');
  input.setAttribute('aria-describedby', [input.getAttribute('aria-describedby'), 'message'].filter(Boolean).join(' '));
  input.focus({ preventScroll: true });
  box.scrollIntoView({ block: 'nearest' });
  input.scrollIntoView({ block: 'nearest' });
}
let messageRetry = null;
$('retry').addEventListener('click', () => messageRetry?.());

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
  try {
    await working(loadPlaces());
  } catch (error) {
    return notLoaded('placeListNotLoaded', error);
  }
  const { answer: meaning, complete, error } = await withParts(() => engine.meaning(text));
  // A label several places share, from an address that names which by its id.
  const named = meaning.kind === 'several' && addressPlaceId && meaning.places.find((p) => p.id === addressPlaceId);
  if (meaning.kind === 'one' || named) {
    await pickPlace(named || meaning.places[0]);
    return null;
  }
  // Not "not found" when the places of these letters did not come.
  return complete ? meaning.message : notLoaded('placePartNotLoaded', error);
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
  $('share').disabled = false;
  $('print').disabled = false;
  $('share-status').textContent = '';
  showPictures();
  // An open picture follows every new answer.
  if ($('lunation').hidden || !shown) {
    $('lunation').hidden = true;
  } else {
    showLunation();
  }
  (view.listing ? listing : result).scrollIntoView({ block: 'nearest' });
}

// A refused input takes the answer away: the one shown was another birth's.
function clearResult() {
  shown = null;
  $('result').replaceChildren();
  delete $('result').dataset.lunarDay;
  $('listing').hidden = true;
  $('listing').textContent = '';
  $('lunation').hidden = true;
  $('pictures').hidden = true;
  for (const id of ['show-lunation', 'share', 'print']) $(id).disabled = true;
  $('share-status').textContent = '';
}

function refuse(text, field, retry = null) {
  clearResult();
  showMessage(text, field, retry);
}

// fromAddress: the birth read from the page's address, which stays as it is.
async function computeBirth(fromAddress = false) {
  const again = () => computeBirth(fromAddress).catch(showFault);
  // A place picked whose zone did not come, and no difference typed since: its zone
  // is asked for again.
  if (place.picked && place.zoneName && !place.zoneFromPlace && $('zone').value.trim() === '' &&
      $('place').value === place.picked.name) {
    try {
      await working(loadZone(place.zoneName));
      place.zoneFromPlace = true;
      updateZoneFromPlace();
    } catch (error) {
      refuse(zoneNotLoaded(place.zoneName, error), 'zone', again);
      return;
    }
  }
  const placeProblem = await readPlaceText();
  if (placeProblem) {
    refuse(placeProblem, 'place', again);
    return;
  }
  let request = birthRequest();
  // Without the table the engine answers the lunar day alone.
  const waits = [loadRows().catch(() => {})];
  let zoneError = null;
  if (request.zoneName) waits.push(loadZone(request.zoneName).catch((error) => { zoneError = error; }));
  await working(Promise.all(waits));
  // A place named by hand or picked may need parts of the atlas.
  let { answer: view, request: asked } = await askForPlace((r) => engine.birth(r), request);
  request = asked;
  // A place named by hand brings its zone with it.
  if (view.error?.problem === 'unknownZone' && view.error.zoneName) {
    try {
      await working(loadZone(view.error.zoneName));
      view = engine.birth(request);
    } catch (error) {
      refuse(zoneNotLoaded(view.error.zoneName, error), 'zone', again);
      return;
    }
  } else if (view.error?.problem === 'unknownZone' && zoneError) {
    refuse(zoneNotLoaded(request.zoneName, zoneError), 'zone', again);
    return;
  }
  if (view.error) {
    refuse(view.error.message, FIELDS[view.error.field]);
    return;
  }
  showMessage(null);
  showBirth(view, request);
  if (!fromAddress) keepInAddress();
}

form.addEventListener('submit', (event) => {
  event.preventDefault();
  if (!engine) return;
  computeBirth().catch(showFault);
});

// ---- The address: the birth's texts, so that reload, Back and a link show it again ----

// The boxes and their names in the address; the address is read as texts for the boxes,
// which the engine reads and refuses as it does what is typed.
const ADDRESS = [['date', 'date'], ['time', 'time'], ['place', 'place'], ['lat', 'lat'], ['lon', 'lon'],
  ['zone', 'zone'], ['day', 'lunar-day']];
// Longer than any box takes: cut, the engine refuses it and quotes its start.
const ADDRESS_LONGEST = 200;
// The id of the place the address names, for a label that several places share.
let addressPlaceId = null;

// What the address keeps of the birth shown: the place by its label while it is as
// picked (its coordinates and zone come with it), else the coordinates and difference.
function birthAddress() {
  const params = new URLSearchParams();
  const p = place.picked;
  const asPicked = p && $('place').value === p.name && $('lat').value.trim() === p.lat && $('lon').value.trim() === p.lon;
  for (const [key, id] of ADDRESS) {
    const value = $(id).value.trim();
    if (!value) continue;
    if (asPicked && (id === 'lat' || id === 'lon' || (id === 'zone' && place.zoneFromPlace))) continue;
    params.set(key, id === 'place' && asPicked ? p.label : value);
  }
  if (asPicked && p.id) params.set('id', p.id);
  if (form.elements.sex.value === 'female') params.set('sex', 'female');
  if ($('check-dates').checked) params.set('check', '1');
  return params;
}

function keepInAddress() {
  const search = `?${birthAddress()}`;
  if (search === location.search) return;
  history.pushState(null, '', search);
}

// The boxes from the address; true when it names a birth.
function fillFromAddress() {
  const params = new URLSearchParams(location.search);
  const named = ADDRESS.some(([key]) => params.has(key));
  for (const [key, id] of ADDRESS) $(id).value = (params.get(key) ?? '').slice(0, ADDRESS_LONGEST);
  addressPlaceId = params.get('id');
  form.elements.sex.value = params.get('sex') === 'female' ? 'female' : 'male';
  $('check-dates').checked = params.get('check') === '1';
  place.picked = null;
  place.zoneFromPlace = false;
  $('zone-source').textContent = '';
  closeFound();
  return named;
}

async function showAddress() {
  if (fillFromAddress()) {
    await computeBirth(true);
  } else {
    showMessage(null);
    clearResult();
  }
}
window.addEventListener('popstate', () => {
  if (engine) showAddress().catch(showFault);
});

// "Поделиться": the link of the birth shown, through the system's sharing where the
// browser has it, else copied.
$('share').addEventListener('click', async () => {
  const url = location.href;
  const status = $('share-status');
  if (navigator.share) {
    try {
      await navigator.share({ title: document.title, url });
      return;
    } catch (error) {
      if (error.name === 'AbortError') return;
    }
  }
  try {
    await navigator.clipboard.writeText(url);
    status.textContent = 'Ссылка скопирована.';
  } catch {
    // No clipboard either: the link shown, to copy by hand.
    status.textContent = `Ссылка: ${url}`;
  }
});
// Printed with the four pictures open (those not yet fetched are fetched first), closed
// again as they were after printing.
let closedForPrint = [];
function openForPrint() {
  if ($('pictures').hidden) return [];
  const all = [...$('pictures').querySelectorAll('details')];
  closedForPrint = all.filter((d) => !d.open);
  for (const d of closedForPrint) d.open = true;
  return all.map(loadPicture);
}
window.addEventListener('beforeprint', openForPrint);
window.addEventListener('afterprint', () => {
  for (const d of closedForPrint) d.open = false;
  closedForPrint = [];
});
$('print').addEventListener('click', async () => {
  await Promise.all(openForPrint().map((img) => img.decode().catch(() => {})));
  window.print();
});

// ---- The four pictures of the window's buttons: files of the site, fetched when opened --

// The picture of a button; the amulet is the sex's.
const pictureFile = (name) =>
  `pictures/${name === 'amulet' ? `amulet-${form.elements.sex.value === 'female' ? 'female' : 'male'}` : name}.jpg`;

function loadPicture(details) {
  const img = details.querySelector('img');
  const file = pictureFile(details.dataset.picture);
  if (img.getAttribute('src') !== file) img.src = file;
  return img;
}

function showPictures() {
  $('pictures').hidden = false;
  for (const details of $('pictures').querySelectorAll('details')) if (details.open) loadPicture(details);
}
for (const details of $('pictures').querySelectorAll('details')) {
  details.addEventListener('toggle', () => { if (details.open) loadPicture(details); });
}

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
    try {
      await working(loadZone(place.zoneName));
    } catch (error) {
      showMessage(zoneNotLoaded(place.zoneName, error), 'zone', () => openCalendar().catch(showFault));
      return;
    }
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
  $('compute').removeAttribute('aria-busy');
  status.textContent = '';
  // A birth in the address: shown as the boxes would show it typed.
  if (location.search) await showAddress().catch(showFault);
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

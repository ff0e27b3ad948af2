// SPDX-License-Identifier: GPL-3.0-or-later
// The page: reads the form's texts, hands them to the engine (the project's C++ domain),
// fetches the data the engine asks for, and shows the answers. Every reading, check and
// calculation is the engine's, and so is every text about an answer or an error: the
// page has only its own captions (index.html). Here the birth and the start; the data,
// the place, the address, the pictures and the calendar in files of their own.
import { keepInAddress, showAddress } from './address.js';
import { engine, loadPlaces, loadRows, loadZone, useEngine, working, zoneNotLoaded } from './data.js';
import { bytesFromPage, loadEngine } from './engine.js';
import { drawLunation } from './lunation.js';
import { $, FIELDS, form, showFault, showMessage } from './page.js';
import { showPictures } from './pictures.js';
import { askForPlace, byPick, place, readPlaceText, shownPlace, updateZoneFromPlace } from './place.js';
import './calendar.js';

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
export function clearResult() {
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
export async function computeBirth(fromAddress = false) {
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

// ---- Start ---------------------------------------------------------------------------

async function start() {
  const status = $('status');
  try {
    // The module comes inside the page.
    useEngine(await loadEngine(await bytesFromPage($('lunovid-wasm').textContent)));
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

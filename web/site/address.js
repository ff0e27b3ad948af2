// SPDX-License-Identifier: GPL-3.0-or-later
// The address keeps the birth's texts, so that reload, Back and Forward and a link show
// it again; "Поделиться" hands the link on.
import { clearResult, computeBirth } from './app.js';
import { engine } from './data.js';
import { $, form, showFault, showMessage } from './page.js';
import { closeFound, place } from './place.js';

// The boxes and their names in the address; the address is read as texts for the boxes,
// which the engine reads and refuses as it does what is typed.
const ADDRESS = [['date', 'date'], ['time', 'time'], ['place', 'place'], ['lat', 'lat'], ['lon', 'lon'],
  ['zone', 'zone'], ['day', 'lunar-day']];
// Longer than any box takes: cut, the engine refuses it and quotes its start.
const ADDRESS_LONGEST = 200;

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

export function keepInAddress() {
  const search = `?${birthAddress()}`;
  if (search === location.search) return;
  history.pushState(null, '', search);
}

// The boxes from the address; true when it names a birth.
function fillFromAddress() {
  const params = new URLSearchParams(location.search);
  const named = ADDRESS.some(([key]) => params.has(key));
  for (const [key, id] of ADDRESS) $(id).value = (params.get(key) ?? '').slice(0, ADDRESS_LONGEST);
  place.addressId = params.get('id');
  form.elements.sex.value = params.get('sex') === 'female' ? 'female' : 'male';
  $('check-dates').checked = params.get('check') === '1';
  place.picked = null;
  place.zoneFromPlace = false;
  $('zone-source').textContent = '';
  closeFound();
  return named;
}

export async function showAddress() {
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

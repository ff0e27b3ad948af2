// SPDX-License-Identifier: GPL-3.0-or-later
// The place: found as typed through the engine's one index, a pick fills the coordinates
// and the zone's offset at the birth; a name typed and not picked read as the window
// reads it; a pick asked for by its label (or id).
import { engine, loadPlaces, loadZone, notLoaded, withParts, working, zoneNotLoaded } from './data.js';
import { $ } from './page.js';

// The place picked and what it filled in; zoneFromPlace until the zone is typed;
// addressId: the id the address gives beside a label that several places share.
export const place = {
  picked: null, zoneFromPlace: false, zoneName: '', found: [], lists: [[], []], active: -1, addressId: null,
};

export function updateZoneFromPlace() {
  if (!place.zoneFromPlace) return;
  const r = engine.zoneOfPlace({ zone: place.zoneName, date: $('date').value, time: $('time').value });
  if (r.known && !r.read) return;  // half typed: the zone follows once the date and time are whole
  if (r.read) $('zone').value = r.zone.offset;
  $('zone-source').textContent = r.text;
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
    caption.textContent = engine.text({ name: 'maybeMeant' });
    caption.addEventListener('mousedown', (event) => event.preventDefault());
    options.splice(found.length, 0, caption);
  }
  list.replaceChildren(...options);
  list.hidden = place.found.length === 0;
  $('place').setAttribute('aria-expanded', String(!list.hidden));
  $('place').removeAttribute('aria-activedescendant');
}

export function closeFound() {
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
  const atHand = engine.search(typed);
  showFound(atHand.places, atHand.nearest);
  const { answer: r, complete, error } = await withParts(() => engine.search(typed));
  if ($('place').value !== typed) return;
  showFound(r.places, r.nearest);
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
  if (engine) $('zone-source').textContent = engine.text({ name: 'zoneTyped' });
});

// The place as the boxes show it, for the engine's texts: the label of the place picked
// while its coordinates are as filled in, and the coordinates as typed.
export function shownPlace() {
  const lat = $('lat').value.trim();
  const lon = $('lon').value.trim();
  const p = place.picked;
  return { shownLat: lat, shownLon: lon, ...(p && p.lat === lat && p.lon === lon ? { shownLabel: p.label } : {}) };
}

// The place picked and left as it was filled in is asked for by its label, as the
// command line's --place: the index gives its coordinates whole and its zone's history
// from the part already fetched. A label two places share: by its id (the atlas's list
// of ids is large, fetched only then).
export function byPick(request, byId = false) {
  const p = place.picked;
  if (!p || request.lat !== p.lat || request.lon !== p.lon || $('place').value !== p.name) return request;
  const { lat, lon, zoneName, ...rest } = request;
  if (place.zoneFromPlace) delete rest.zone;
  return byId && p.id ? { ...rest, placeId: p.id } : { ...rest, place: p.label };
}

// Asks with the parts needed; a picked label that names several places, again by its id.
export async function askForPlace(ask, request) {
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
export async function readPlaceText() {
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
  const named = meaning.kind === 'several' && place.addressId && meaning.places.find((p) => p.id === place.addressId);
  if (meaning.kind === 'one' || named) {
    await pickPlace(named || meaning.places[0]);
    return null;
  }
  // Not "not found" when the places of these letters did not come.
  return complete ? meaning.message : notLoaded('placePartNotLoaded', error);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The lunar calendar of the place: the month's grid in the window's lines, turned with
// the buttons or Page Up/Down, today's lunar day, and its iCalendar file.
import { engine, loadZone, working, zoneNotLoaded } from './data.js';
import { $, FIELDS, showFault, showMessage } from './page.js';
import { askForPlace, byPick, place, shownPlace } from './place.js';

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

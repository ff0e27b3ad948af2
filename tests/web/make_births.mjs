// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the committed births of the parity check (births.csv) from a fixed seed:
//   node make_births.mjs > births.csv
// Random births over every latitude and longitude with whole, half-hour and
// quarter-hour zones; births in the hours when clocks were moved (on both offsets);
// births at places of the place list, whose zone's history gives the offset (their
// clock changes included: skipped and doubled times); typed lunar days; and texts at
// and beyond the edges of what is accepted. Every field is a text as typed (no commas:
// the check splits the lines at them); an empty field is not given.
const SEED = 20240917;
const RANDOM_BIRTHS = 1600;

function mulberry32(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}
const random = mulberry32(SEED);
const between = (lo, hi) => lo + (hi - lo) * random();
const whole = (lo, hi) => Math.floor(between(lo, hi + 1));
const pick = (list) => list[Math.floor(random() * list.length)];

const two = (n) => String(n).padStart(2, '0');
const daysIn = (y, m) => new Date(Date.UTC(y, m, 0)).getUTCDate();
const rows = [];
const row = ({ date = '', time = '', zone = '', lat = '', lon = '', place = '', lunarDay = '' }) =>
  rows.push([date, time, zone, lat, lon, place, lunarDay].join(','));
const add = (y, m, d, hour, minute, zone, lat, lon) =>
  row({ date: `${two(d)}.${two(m)}.${y}`, time: `${two(hour)}:${two(minute)}`, zone, lat, lon });

const zones = [
  ...Array.from({ length: 27 }, (_, i) => String(i - 12)),
  '-9.5', '-3.5', '-2.5', '3.5', '4.5', '5.5', '6.5', '9.5', '10.5', '5.75', '8.75', '12.75',
];
for (let i = 0; i < RANDOM_BIRTHS; ++i) {
  // Mostly 1900-2100, the tables' own span; some from the first Gregorian years on.
  const y = random() < 0.85 ? whole(1900, 2100) : whole(1584, 2400);
  const m = whole(1, 12);
  const lat = random() < 0.02 ? pick(['90', '-90', '0', '89.9999', '-89.9999']) : between(-89.99, 89.99).toFixed(4);
  add(y, m, whole(1, daysIn(y, m)), whole(0, 23), whole(0, 59), pick(zones), lat, between(-180, 180).toFixed(4));
}

// The last Sunday of a month (or the first Sunday on or after a day).
function lastSunday(y, m) {
  const last = daysIn(y, m);
  return last - new Date(Date.UTC(y, m - 1, last)).getUTCDay();
}
function sundayFrom(y, m, d) {
  return d + ((7 - new Date(Date.UTC(y, m - 1, d)).getUTCDay()) % 7);
}

// Places and the moves of their clocks: the hour moved, with its standard and summer
// offsets (each birth in that hour is written with both).
const moves = [
  { lat: '55.7558', lon: '37.6173', zones: ['3', '4'], years: [1981, 2010],
    dates: (y) => [[3, lastSunday(y, 3)], [y < 1996 ? 9 : 10, lastSunday(y, y < 1996 ? 9 : 10)]] },
  { lat: '52.52', lon: '13.405', zones: ['1', '2'], years: [1980, 2030],
    dates: (y) => [[3, lastSunday(y, 3)], [y < 1996 ? 9 : 10, lastSunday(y, y < 1996 ? 9 : 10)]] },
  { lat: '40.7128', lon: '-74.006', zones: ['-5', '-4'], years: [2007, 2030],
    dates: (y) => [[3, sundayFrom(y, 3, 8)], [11, sundayFrom(y, 11, 1)]] },
  { lat: '-34.9285', lon: '138.6007', zones: ['9.5', '10.5'], years: [2008, 2030],
    dates: (y) => [[4, sundayFrom(y, 4, 1)], [10, sundayFrom(y, 10, 1)]] },
  { lat: '69.3535', lon: '88.2027', zones: ['7', '8'], years: [1981, 2010],
    dates: (y) => [[3, lastSunday(y, 3)], [y < 1996 ? 9 : 10, lastSunday(y, y < 1996 ? 9 : 10)]] },
];
for (const place of moves) {
  for (let y = place.years[0]; y <= place.years[1]; y += 2) {
    for (const [m, d] of place.dates(y)) {
      const minute = whole(0, 59);
      for (const zone of place.zones) add(y, m, d, 2, minute, zone, place.lat, place.lon);
    }
  }
}

// Births both must refuse, and the edges of what they accept.
for (const text of [
  '30.02.1990,12:00,3,55.75,37.62', '29.02.1900,12:00,3,55.75,37.62', '29.02.2000,12:00,3,55.75,37.62',
  '31.12.1582,12:00,0,0,0', '01.01.1583,00:00,0,0,0', '01.01.1583,00:00,14,0,0', '31.12.2400,23:59,-12,0,0',
  '08.03.1990,12:00,14.5,55.75,37.62', '08.03.1990,12:00,-12.25,55.75,37.62', '08.03.1990,12:00,14,55.75,37.62',
  '08.03.1990,12:00,3,90.5,37.62', '08.03.1990,12:00,3,-90.0001,37.62', '08.03.1990,12:00,3,55.75,180.0001',
  '08.03.1990,12:00,3,55.75,-180', '08.03.1990,24:00,3,55.75,37.62', '08.03.1990,12:60,3,55.75,37.62',
]) {
  const [date, time, zone, lat, lon] = text.split(',');
  row({ date, time, zone, lat, lon });
}

// Places of the place list: the zone's history gives the offset (summer time, the
// zones' changes, the note on old Soviet dates), and the hours when their clocks moved.
const places = [
  { name: 'Москва', moves: [[1981, 2010, 'ru']] }, { name: 'Норильск', moves: [[1981, 2010, 'ru']] },
  { name: 'Мурманск' }, { name: 'Анадырь' }, { name: 'Калининград', moves: [[1991, 2010, 'ru']] },
  { name: 'Самара' }, { name: 'Ульяновск' }, { name: 'Саратов' }, { name: 'Петропавловск-Камчатский' },
  { name: 'Киев', moves: [[1996, 2030, 'eu']] }, { name: 'Минск' }, { name: 'Лондон', moves: [[1996, 2030, 'eu']] },
  { name: 'Дублин' }, { name: 'Рейкьявик' }, { name: 'Берлин', moves: [[1996, 2030, 'eu']] },
  { name: 'Нью-Йорк', moves: [[2007, 2030, 'us']] }, { name: 'Сидней' }, { name: 'Сантьяго' },
  { name: 'Катманду' }, { name: 'Дели' }, { name: 'Тегеран' }, { name: 'Кабул' }, { name: 'Буэнос-Айрес' },
  { name: 'Петропавловск (Казахстан)' }, { name: 'Симферополь' }, { name: 'Веллингтон' },
];
const moveDates = {
  ru: (y) => [[3, lastSunday(y, 3)], [y < 1996 ? 9 : 10, lastSunday(y, y < 1996 ? 9 : 10)]],
  eu: (y) => [[3, lastSunday(y, 3)], [10, lastSunday(y, 10)]],
  us: (y) => [[3, sundayFrom(y, 3, 8)], [11, sundayFrom(y, 11, 1)]],
};
const time = (hour, minute) => `${two(hour)}:${two(minute)}`;
for (const place of places) {
  for (let i = 0; i < 12; ++i) {
    // The zones' histories: 1800-2199 (after it the page keeps the offset of 2199).
    const y = random() < 0.8 ? whole(1900, 2100) : whole(1700, 2199);
    const m = whole(1, 12);
    row({ date: `${two(whole(1, daysIn(y, m)))}.${two(m)}.${y}`, time: time(whole(0, 23), whole(0, 59)), place: place.name });
  }
  for (const [from, to, rule] of place.moves ?? []) {
    for (let y = from; y <= to; y += 3) {
      for (const [m, d] of moveDates[rule](y)) {
        for (const hour of [0, 1, 2, 3]) row({ date: `${two(d)}.${two(m)}.${y}`, time: time(hour, whole(0, 59)), place: place.name });
      }
    }
  }
}

// Typed lunar days: with a date alone, with everything, and those not taken.
for (let i = 0; i < 60; ++i) {
  const y = whole(1900, 2100);
  const m = whole(1, 12);
  const date = `${two(whole(1, daysIn(y, m)))}.${two(m)}.${y}`;
  const lunarDay = String(whole(1, 30));
  if (i % 3 === 0) row({ date, lunarDay });
  else if (i % 3 === 1) row({ date, time: time(whole(0, 23), whole(0, 59)), zone: '3', lat: '55.75', lon: '37.62', lunarDay });
  else row({ date, place: pick(places).name, lunarDay });
}
for (const lunarDay of ['0', '31', '-5', 'x', '7.5', '+7', ' 07 ']) row({ date: '08.03.1990', lunarDay });

// Texts that are not values, fields missing, and what goes together and what not.
const moscow = { date: '08.03.1990', time: '12:00', zone: '3', lat: '55.75', lon: '37.62' };
for (const change of [
  { date: '' }, { date: '1990-03-08' }, { date: '8.3.1990' }, { date: '08.03.90' }, { date: '31.04.2001' },
  { date: '01.01.1500' }, { date: '01.01.10000' }, { time: '' }, { time: '25:00' }, { time: 'ab' }, { time: '9:5' },
  { time: '1030' }, { time: '10.30' }, { zone: '' }, { zone: 'abc' }, { zone: '15' }, { zone: '+-5' },
  { zone: '5:30' }, { zone: '+05:45' }, { zone: '-03:30' }, { zone: '5.5' }, { lat: '' }, { lon: '' },
  { lat: '', lon: '' }, { lat: 'abc' }, { lat: '91' }, { lon: '-180.5' }, { lat: '+55.75' }, { lat: '55.75.1' },
  { place: 'Москва' }, { place: 'Атлантида', lat: '', lon: '' }, { place: 'Маосква', lat: '', lon: '' },
  { place: 'москва', lat: '', lon: '' }, { place: 'ОРЁЛ', lat: '', lon: '' }, { place: 'орел', lat: '', lon: '' },
  { place: 'Москва', zone: '5', lat: '', lon: '' },
]) row({ ...moscow, ...change });

process.stdout.write(`date,time,zone,lat,lon,place,lunarDay\n${rows.join('\n')}\n`);

// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the birth's lunation, drawn as the desktop draws it (the same bands,
// marks and colours), from the numbers the module gives: every position is the
// module's, in days from the midnight of the new moon's date.
const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 1000;
const HEIGHT = 360;
const LEFT = 40;
const RIGHT = WIDTH - 20;
const AXIS = HEIGHT - 70;

function element(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  if (text !== undefined) e.textContent = text;
  return e;
}

// chart: the module's "lunation" of an answer.
export function drawLunation(chart) {
  const x = (days) => LEFT + (days / chart.length) * (RIGHT - LEFT);
  const svg = element('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, role: 'img', class: 'lunation-picture',
    'font-family': 'DejaVu Sans, sans-serif', 'font-size': 12 });
  svg.append(element('rect', { x: 0, y: 0, width: WIDTH, height: HEIGHT, fill: 'rgb(252,250,244)' }));
  const title = `Лунация с новолуния ${chart.newMoon} — лунный день ${chart.lunarDay}`;
  svg.append(element('title', {}, title));
  svg.append(element('text', { x: WIDTH / 2, y: 20, 'text-anchor': 'middle', fill: 'rgb(40,40,40)' }, title));

  // Lunar days as bands between their beginnings; the birth's day highlighted.
  chart.bands.forEach((band, i) => {
    const left = x(band.from);
    const width = x(band.to) - left;
    const fill = band.birth ? 'rgb(255,210,120)' : i % 2 ? 'rgb(236,236,246)' : 'rgb(244,244,252)';
    svg.append(element('rect', { x: left, y: 40, width, height: AXIS - 40, fill, class: band.birth ? 'birth-day' : 'day' }));
    svg.append(element('text', { x: left + width / 2, y: 56, 'text-anchor': 'middle',
      fill: band.birth ? 'rgb(150,60,0)' : 'rgb(90,90,120)' }, String(band.number)));
  });

  // Dates along the axis; a date without moonrise is marked with a cross.
  const ink = 'rgb(60,60,60)';
  svg.append(element('line', { x1: LEFT, y1: AXIS, x2: RIGHT, y2: AXIS, stroke: ink }));
  for (const date of chart.dates) {
    svg.append(element('line', { x1: x(date.at), y1: AXIS, x2: x(date.at), y2: AXIS + 5, stroke: ink }));
    const middle = x(date.at + 0.5);
    svg.append(element('text', { x: 0, y: 4, fill: ink, transform: `translate(${middle} ${AXIS + 10}) rotate(90)` },
      date.label));
    if (!date.rose) {
      const c = { x: middle, y: AXIS - 12 };
      const cross = { stroke: 'rgb(170,0,0)', 'stroke-width': 2, class: 'no-moonrise' };
      svg.append(element('line', { x1: c.x - 5, y1: c.y - 5, x2: c.x + 5, y2: c.y + 5, ...cross }));
      svg.append(element('line', { x1: c.x - 5, y1: c.y + 5, x2: c.x + 5, y2: c.y - 5, ...cross }));
    }
  }
  // Moonrises: a mark on the axis.
  for (const rise of chart.rises) {
    svg.append(element('line', { x1: x(rise), y1: AXIS - 30, x2: x(rise), y2: AXIS, stroke: 'rgb(40,80,160)',
      'stroke-width': 2, class: 'moonrise' }));
  }
  // The new moon: a dark disc.
  svg.append(element('circle', { cx: x(chart.newMoonAt), cy: AXIS, r: 7, fill: 'rgb(30,30,30)', class: 'new-moon' }));
  // The birth: a red line.
  const birth = x(chart.birthAt);
  svg.append(element('line', { x1: birth, y1: 40, x2: birth, y2: AXIS, stroke: 'rgb(210,0,0)', 'stroke-width': 3,
    class: 'birth' }));
  svg.append(element('text', { x: Math.min(birth + 5, RIGHT - 80), y: 90, fill: 'rgb(210,0,0)' }, 'рождение'));
  return { svg, title };
}

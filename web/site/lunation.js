// SPDX-License-Identifier: GPL-3.0-or-later
// The picture of the birth's lunation, drawn as the desktop draws it (the same bands,
// marks, colours and legend), from the numbers and texts the module gives: every position
// is the module's, in days from the midnight of the new moon's date.
const SVG = 'http://www.w3.org/2000/svg';
const WIDTH = 1000;
const HEIGHT = 360;
const LEFT = 40;
const RIGHT = WIDTH - 20;
const FONT = '12px "DejaVu Sans", sans-serif';
const LINE_HEIGHT = 18;

function element(name, attributes, text) {
  const e = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) e.setAttribute(key, String(value));
  if (text !== undefined) e.textContent = text;
  return e;
}

// The legend's entries, in as many lines as the width needs: where each begins.
function legendPlaces(texts) {
  const measure = document.createElement('canvas').getContext('2d');
  measure.font = FONT;
  const entryWidth = (text) => 20 + measure.measureText(text).width + 18;
  const places = [];
  let at = LEFT;
  let line = 0;
  for (const text of texts) {
    if (at > LEFT && at + entryWidth(text) - 18 > RIGHT) {
      ++line;
      at = LEFT;
    }
    places.push({ at, line });
    at += entryWidth(text);
  }
  return places;
}

const BIRTH_DAY_BAND = 'rgb(255,210,120)';
const cross = (c) => {
  const pen = { stroke: 'rgb(170,0,0)', 'stroke-width': 2, class: 'no-moonrise' };
  return [element('line', { x1: c.x - 5, y1: c.y - 5, x2: c.x + 5, y2: c.y + 5, ...pen }),
    element('line', { x1: c.x - 5, y1: c.y + 5, x2: c.x + 5, y2: c.y - 5, ...pen })];
};
const moonrise = (foot, height) => element('line', { x1: foot.x, y1: foot.y - height, x2: foot.x, y2: foot.y,
  stroke: 'rgb(40,80,160)', 'stroke-width': 2, class: 'moonrise' });
const newMoon = (c) => element('circle', { cx: c.x, cy: c.y, r: 7, fill: 'rgb(30,30,30)', class: 'new-moon' });
const birthLine = (top, bottom, x) => element('line', { x1: x, y1: top, x2: x, y2: bottom, stroke: 'rgb(210,0,0)',
  'stroke-width': 3, class: 'birth' });

// chart: the module's "lunation" of an answer, with its title and legend.
export function drawLunation(chart) {
  const legend = legendPlaces(chart.legend);
  // Below the axis: the dates, then the legend.
  const legendTop = HEIGHT - 8 - (legend.at(-1).line + 1) * LINE_HEIGHT;
  const axis = legendTop - 60;
  const x = (days) => LEFT + (days / chart.length) * (RIGHT - LEFT);
  const svg = element('svg', { viewBox: `0 0 ${WIDTH} ${HEIGHT}`, role: 'img', class: 'lunation-picture',
    style: `font: ${FONT}` });
  svg.append(element('rect', { x: 0, y: 0, width: WIDTH, height: HEIGHT, fill: 'rgb(252,250,244)' }));
  const { title } = chart;
  svg.append(element('title', {}, title));
  svg.append(element('text', { x: WIDTH / 2, y: 20, 'text-anchor': 'middle', fill: 'rgb(40,40,40)' }, title));

  // Lunar days as bands between their beginnings; the birth's day highlighted.
  chart.bands.forEach((band, i) => {
    const left = x(band.from);
    const width = x(band.to) - left;
    const fill = band.birth ? BIRTH_DAY_BAND : i % 2 ? 'rgb(236,236,246)' : 'rgb(244,244,252)';
    svg.append(element('rect', { x: left, y: 40, width, height: axis - 40, fill, class: band.birth ? 'birth-day' : 'day' }));
    svg.append(element('text', { x: left + width / 2, y: 56, 'text-anchor': 'middle',
      fill: band.birth ? 'rgb(150,60,0)' : 'rgb(90,90,120)' }, String(band.number)));
  });

  // Dates along the axis; a date without moonrise is marked with a cross.
  const ink = 'rgb(60,60,60)';
  svg.append(element('line', { x1: LEFT, y1: axis, x2: RIGHT, y2: axis, stroke: ink }));
  for (const date of chart.dates) {
    svg.append(element('line', { x1: x(date.at), y1: axis, x2: x(date.at), y2: axis + 5, stroke: ink }));
    const middle = x(date.at + 0.5);
    svg.append(element('text', { x: 0, y: 4, fill: ink, transform: `translate(${middle} ${axis + 10}) rotate(90)` },
      date.label));
    if (!date.rose) svg.append(...cross({ x: middle, y: axis - 12 }));
  }
  // Moonrises: a mark on the axis.
  for (const rise of chart.rises) svg.append(moonrise({ x: x(rise), y: axis }, 30));
  svg.append(newMoon({ x: x(chart.newMoonAt), y: axis }));
  // The birth: a red line.
  const birth = x(chart.birthAt);
  svg.append(birthLine(40, axis, birth));
  svg.append(element('text', { x: Math.min(birth + 5, RIGHT - 80), y: 90, fill: 'rgb(210,0,0)' }, chart.birthLabel));

  // The legend: each mark with its meaning.
  const marks = [
    (c) => [newMoon(c)],
    (c) => [moonrise({ x: c.x, y: c.y + 7 }, 14)],
    (c) => cross(c),
    (c) => [birthLine(c.y - 8, c.y + 6, c.x)],
    (c) => [element('rect', { x: c.x - 7, y: c.y - 7, width: 14, height: 14, fill: BIRTH_DAY_BAND })],
  ];
  chart.legend.forEach((text, i) => {
    const { at, line } = legend[i];
    const baseline = legendTop + (line + 1) * LINE_HEIGHT - 4;
    const legendMarks = marks[i]({ x: at + 8, y: baseline - 4 });
    for (const m of legendMarks) m.removeAttribute('class');
    svg.append(...legendMarks, element('text', { x: at + 20, y: baseline, fill: 'rgb(40,40,40)' }, text));
  });
  return { svg, title };
}

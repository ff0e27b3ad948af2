// SPDX-License-Identifier: GPL-3.0-or-later
// The four pictures of the window's buttons, files of the site fetched when opened, and
// printing: the birth, its answer and the four pictures.
import { $, form } from './page.js';

// The picture of a button; the amulet is the sex's.
const pictureFile = (name) =>
  `pictures/${name === 'amulet' ? `amulet-${form.elements.sex.value === 'female' ? 'female' : 'male'}` : name}.jpg`;

function loadPicture(details) {
  const img = details.querySelector('img');
  const file = pictureFile(details.dataset.picture);
  if (img.getAttribute('src') !== file) img.src = file;
  return img;
}

export function showPictures() {
  $('pictures').hidden = false;
  for (const details of $('pictures').querySelectorAll('details')) if (details.open) loadPicture(details);
}
for (const details of $('pictures').querySelectorAll('details')) {
  details.addEventListener('toggle', () => { if (details.open) loadPicture(details); });
}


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

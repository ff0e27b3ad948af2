// SPDX-License-Identifier: GPL-3.0-or-later
// The page's elements and its messages: the engine's words for what it refused, at
// their field, and the page's own for a fault.
export const $ = (id) => document.getElementById(id);
export const form = $('birth');

export const FIELDS = { date: 'date', time: 'time', zone: 'zone', latitude: 'lat', longitude: 'lon', place: 'place',
  lunarDay: 'lunar-day' };

// The message stands under its field, tied to it (aria-describedby), both brought into
// view; without a field, above the result. `retry`: what the button "Повторить" does.
export function showMessage(text, field, retry = null) {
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
export function showFault(error) {
  console.error(error);
  showMessage(`Ошибка расчета: ${error.message}. Обновите страницу и сообщите разработчику, что было введено.`);
}

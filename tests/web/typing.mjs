// SPDX-License-Identifier: GPL-3.0-or-later
// A user at the page's form: births typed with the keyboard alone, a place picked from
// the list, the answer as the page shows it.
import assert from 'node:assert/strict';

// The element that has the focus, by its accessible role and name.
export async function focused(page) {
  return page.evaluate(() => {
    const e = document.activeElement;
    const label = e.getAttribute('aria-label') ?? e.labels?.[0]?.textContent ?? e.textContent;
    return `${e.id || e.tagName}: ${label.replace(/\s+/g, ' ').trim()}`;
  });
}

// Types a birth as a user does: Tab from the top of the page, the texts, Enter. A place
// is typed in part and picked from the list with the arrow keys.
export async function typeBirth(page, birth) {
  const steps = [
    ['date: Дата рождения', birth.date],
    ['time: Время рождения', birth.time],
    ['INPUT: Мужской', null],
    ['place: Место рождения', null],
    ['lat: Широта', birth.lat],
    ['lon: Долгота', birth.lon],
    ['zone: разница в часах по времени места рождения с Гринвичем', birth.zone],
    ['lunar-day: Лунный день', birth.lunarDay ?? null],
    ['check-dates: добавить даты для проверки', null],
    ['compute: расчет', null],
  ];
  for (const [expected, text] of steps) {
    await page.keyboard.press('Tab');
    assert.equal(await focused(page), expected, 'the Tab order and the accessible names');
    if (text) await page.keyboard.type(text);
    if (expected.startsWith('place') && birth.place) await pickPlace(page, birth.place.typed, birth.place.label);
    if (expected.startsWith('check-dates') && birth.checkDates) await page.keyboard.press('Space');
  }
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay || !document.getElementById('message').hidden);
}

// Types part of a name into the focused place box, waits for the place's line in the
// list, walks down to it with the arrow key and picks it with Enter.
export async function pickPlace(page, typed, label) {
  await page.keyboard.type(typed, { delay: 30 });
  const option = page.locator('#places [role=option]', { hasText: label }).first();
  await option.waitFor();
  const labels = await page.locator('#places [role=option]').allInnerTexts();
  const index = labels.indexOf(label);
  assert.ok(index >= 0, `${label} among ${labels.join(' | ')}`);
  for (let i = 0; i <= index; ++i) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.getElementById('zone-source').textContent !== '');
}

export async function shownAnswer(page) {
  const result = page.locator('#result');
  return {
    lunarDay: Number(await result.getAttribute('data-lunar-day')),
    lines: await page.locator('#result p').allInnerTexts(),
    listing: await page.locator('#listing').evaluate((e) => (e.hidden ? null : e.textContent.split('\n'))),
  };
}


// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian-name rule on hard cases (alternates as GeoNames gives them).
import test from 'node:test';
import assert from 'node:assert/strict';
import { russianName, russianLooking } from './russian_name.mjs';

const cases = [
  ['RU', 'Moscow', 'Məskəү,Мæскуы,Маскав,Масква,Москва,Москве,Москвы,Москова,Москох,Москъва,Мускав,Муско,Мәскеу,Мәскәү', 'Москва'],
  ['UA', 'Kyiv', 'Кейӳ,Киев,Киев ош,Киевом,Киеву,Київ,Кијев,Кыив,Кыйив,Кіеў', 'Киев'],
  ['UA', 'Odesa', 'Адэса,Одеса,Одесс,Одессæ,Одесса,Одесса ош,Одессе', 'Одесса'],
  ['KZ', 'Almaty', 'Алма-Ата,Алмаато,Алмати,Алматы', 'Алматы'],
  ['RU', 'Kursk', 'Курск,Курськ', 'Курск'],
  ['RU', 'Vyksa', 'Викса,Выкса', 'Выкса'],
  ['RU', 'Rtishchevo', 'Ртишево,Ртишчево,Ртищево,Ртищево балһсн,Рцішчава', 'Ртищево'],
  ['AT', 'Salzburg', 'Залцбург,Зальцбург,Салцбург', 'Зальцбург'],
  ['AR', 'San Luis', 'Сан Луис,Сан-Луис,Сан-Луїс', 'Сан-Луис'],
  ['BE', 'Etterbeek', 'Етербек,Еттербек,Эттербек', 'Эттербек'],
  ['DE', 'Forchheim', 'Форхгайм,Форххайм,Форххајм', 'Форххайм'],
];

test('picks the Russian form among Cyrillic alternates', () => {
  for (const [country, name, alternates, want] of cases)
    assert.equal(russianName({ name, asciiName: name, alternates: alternates.split(','), country }), want, name);
});

test('rejects letters and spellings of other Cyrillic languages', () => {
  for (const s of ['Київ', 'Мінск', 'Ақтау', 'Кијев', 'Москъва', 'Гәнжә']) assert.equal(russianLooking(s), false, s);
  for (const s of ['Москва', 'Подъячево', 'Улан-Удэ', 'Орёл']) assert.equal(russianLooking(s), true, s);
});

test('no Russian form: none', () => {
  assert.equal(russianName({ name: 'Lviv', asciiName: 'Lviv', alternates: ['Львів', 'Lwów'], country: 'UA' }), null);
});

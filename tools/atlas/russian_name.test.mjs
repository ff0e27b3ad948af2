// SPDX-License-Identifier: GPL-3.0-or-later
// The Russian-name rule on hard cases (alternates as GeoNames gives them).
import test from 'node:test';
import assert from 'node:assert/strict';
import { russianName, russianLooking, madeRussianName, fromUkrainian } from './russian_name.mjs';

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
  // A Ukrainian name in Russian letters is not the Russian one; Belarusian а for о, single
  // с, и after ц give way to the Russian spelling.
  ['UA', 'Dnipro', 'Dnepr,Dnipropetrovsk,Днепр,Днепропетровск,Днипро,Дніпро,Дніпропетровськ,Дніпрослав,Днїпро,Дњипро,Екатеринослав,Катеринослав,Новий Кодак,Січослав', 'Днепр'],
  ['UA', 'Cherkasy', 'Cherkassy,Cherkasy,Tcherkassy,Чаркасы,Черкас хот,Черкаси,Черкасси,Черкассы,Черкасы', 'Черкассы'],
  ['UA', 'Chernivtsi', 'Чарнаўцы,Чернивци,Черновци,Черновцы,Чернівці,Чернівцї', 'Черновцы'],
  ['BY', 'Hrodna', 'Гродна,Гродно', 'Гродно'],
  ['BY', 'Babruysk', 'Babruisk,Bobruisk,Bobruysk,Бабруйск,Бобруйск', 'Бобруйск'],
  ['LT', 'Klaipeda', 'Клаипеда,Клайпеда,Клајпеда', 'Клайпеда'],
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

test('a Russian form made where the alternates give none', () => {
  const made = [
    ['UA', 'Troyitske', 'Троїцьке', 'Троицкое'],
    ['UA', 'Velyka Novosilka', 'Велика Новосілка', 'Великая Новоселка'],
    ['UA', 'Zarichne', 'Зарічне', 'Заречное'],
    ['UA', 'Tyachiv', 'Тячів', 'Тячев'],
    ['UA', 'Yevhenivka', 'Євгенівка', 'Евгеновка'],
    ['KZ', 'Aqtau', 'Ақтау', 'Актау'],
    ['KZ', 'Maloye Ganyushkino', '', 'Малое Ганюшкино'],
    ['UA', 'Zalesnoye', '', 'Залесное'],
  ];
  for (const [country, name, alternates, want] of made)
    assert.equal(madeRussianName({ name, alternates: alternates ? alternates.split(',') : [], country }), want, name);
  assert.equal(madeRussianName({ name: 'Bordeaux', alternates: [], country: 'FR' }), null);
  assert.equal(fromUkrainian('Кам’янка'), 'Каменка');
});

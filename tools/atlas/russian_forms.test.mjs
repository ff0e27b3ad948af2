// SPDX-License-Identifier: GPL-3.0-or-later
// The mending of picked names, on the places a native Russian reader found wrong: the
// Russian forms as the «Большая советская энциклопедия» (3rd ed.) and Ф. Л. Агеенко's
// «Словарь собственных имён русского языка» (2010) write them; alternates as GeoNames
// gives them.
import test from 'node:test';
import assert from 'node:assert/strict';
import { russianOfNeighbour, belarusianShape, withYo, capitalised } from './russian_forms.mjs';
import { ukrainianShape, fromUkrainian, madeRussianName, russianName } from './russian_name.mjs';
import { transcribe } from './transcribe.mjs';

test('a Belarusian form gives way to the Russian one among the alternates', () => {
  const cases = [
    ['Воранава', 'Voranava,Вороново', 'Вороново'],
    ['Урэчча', 'Urechcha,Уречье', 'Уречье'],
    ['Сянно', 'Syanno,Сенно', 'Сенно'],
    ['Лёзна', 'Lyozna,Лиозно', 'Лиозно'],
    ['Капыль', 'Kapyl’,Копыль', 'Копыль'],
    ['Чачерск', 'Чачэрск,Чечерск,Чечерськ', 'Чечерск'],
    ['Чавусы', 'Чавуси,Чауси,Чаусы', 'Чаусы'],
    ['Валожын', 'Воложин', 'Воложин'],
    ['Наваполацк', 'Новополоцк,Новополоцьк', 'Новополоцк'],
    // Russian already, or no Russian form: left alone.
    ['Рогачев', 'Рагачов,Рагачоў,Рогачев,Рогачов,Рогачёв', null],
    ['Гродно', 'Гродна', null],
    ['Талачын', 'Talachyn', null],
    // Ukrainian spellings among the alternates are not the Russian name.
    ['Волковыск', 'Вавкависк,Ваўкавыск,Вовковиськ,Волковиск', null],
    ['Столбцы', 'Стовпци,Столбци,Столбці,Стоўбцы', null],
    ['Кобрин', 'Кобринь,Кобрын', null],
    ['Дамачава', 'Домачеве,Домачово', 'Домачово'],
  ];
  for (const [name, alternates, want] of cases)
    assert.equal(russianOfNeighbour(name, alternates.split(','), 'BY', belarusianShape), want, name);
  for (const s of ['Талачын', 'Урэчча', 'Свіслач', 'Дзяржынск']) assert.equal(belarusianShape(s), true, s);
  for (const s of ['Вороново', 'Чаусы', 'Дзержинск', 'Толочин', 'Столбцы']) assert.equal(belarusianShape(s), false, s);
});

test('a Ukrainian spelling gives way to the Russian one, and stays Russian where it is', () => {
  const cases = [
    ['Кам’янка', 'Kamyanka,Каменка', false, 'Каменка'],
    ['Васыливка', 'Василивка,Васильевка,Василівка,Васыліўка', false, 'Васильевка'],
    ['Жыдачив', 'Жидачов,Жидачів,Жыдачыў', false, 'Жидачов'],
    ['Тальне', 'Talne,Тальное', false, 'Тальное'],
    ['Водяне', 'Vodiane,Водяное', false, 'Водяное'],
    ['Дрогобич', 'Drohobych,Дрогобыч', false, 'Дрогобыч'],
    ['Кобылецка Поляна', 'Кобилецька Поляна,Кобылецкая Поляна', false, 'Кобылецкая Поляна'],
    // Made from the Ukrainian form, a source's Russian form beside it.
    ['Поштово', 'Поштове,Базарчи́к,Почтовое', true, 'Почтовое'],
    ['Спаское', 'Спаське,Спасское', true, 'Спасское'],
    ['Козацкое', 'Козацьке,Казацкое', true, 'Казацкое'],
    ['Чорнухино', 'Чорнухине,Чернухино', true, 'Чернухино'],
    // The Russian name is not traded for a Ukrainian one in Russian letters.
    ['Днепр', 'Днипро,Дніпро', false, null],
    ['Черновцы', 'Чернивци,Черновци,Чернівці', false, null],
    ['Одесса', 'Одеса', false, null],
    ['Конотоп', 'Канатоп,Канатып', false, null],
    ['Великий Березный', 'Великий Березний,Великый Березный', false, null],
    ['Веселе', 'Vesele,Весёлое,Вэсэлэ,Кутлак', false, 'Весёлое'],
    // A made name is measured by the form it was made from, not by a former name.
    ['Калиново', 'Калинове,Чапаївка,Чапаевка', true, null],
  ];
  for (const [name, alternates, made, want] of cases)
    assert.equal(russianOfNeighbour(name, alternates.split(','), 'UA', ukrainianShape, made), want, name);
});

test('Russian forms made from Ukrainian names', () => {
  const cases = [['Заріччя', 'Заречье'], ['Великі Мости', 'Великие Мосты'], ['Романківці', 'Романковцы'],
    ['Матвіївка', 'Матвеевка'], ['Григоріївка', 'Григорьевка'], ['Андріївка', 'Андреевка'], ['Циблі', 'Цыбли'],
    ['Чернівці', 'Черновцы'], ['Суми', 'Сумы'], ['Кам’янка', 'Каменка'], ['Кам’яне', 'Каменное'],
    ['Знам’янка', 'Знаменка'], ['Крупʼянське', 'Крупянское'], ['Софіївка', 'Софиевка'], ['Олексіївка', 'Алексеевка'],
    ['Білі Ослави', 'Белые Ославы'], ['Козацьке', 'Казацкое']];
  for (const [ukrainian, want] of cases) assert.equal(fromUkrainian(ukrainian), want, ukrainian);
});

test('ё kept where a source writes it', () => {
  const cases = [
    ['Теплое', 'Teploe,Teploye,Tëploye', 'Тёплое'],
    ['Шахтерск', 'Shakhtarsk,Shakhtërsk,Шахтарськ,Шахтерск', 'Шахтёрск'],
    ['Шахтерск', 'Шахтёрск', 'Шахтёрск'],
    ['Рогачев', 'Rogachev,Rogachëv', 'Рогачёв'],
    ['Орел', 'Orel,Orël,Oryol', 'Орёл'],
    // No source with ё, or ё elsewhere: as it is.
    ['Пугачев', 'Nikolayevsk,Pugachev', 'Пугачев'],
    ['Новое Село', 'Nove Selo,Novoye Sëlo', 'Новое Село'],
  ];
  for (const [name, alternates, want] of cases) assert.equal(withYo(name, alternates.split(',')), want, name);
  // Abroad a Latin ë is another language's letter (Albanian): only Cyrillic ё counts.
  assert.equal(withYo('Берлин', ['Berlin', 'Bërlin'], false), 'Берлин');
  assert.equal(withYo('Кельн', ['Köln', 'Кёльн'], false), 'Кёльн');
});

test('every word of a name with a capital letter, but service words and generic terms', () => {
  const cases = [['Красный луч', 'Красный Луч'], ['Новое село', 'Новое Село'], ['Новая деревня', 'Новая Деревня'],
    ['Зелёный город', 'Зелёный Город'], ['Тур и Ремети', 'Тур и Ремети'],
    ['Посёлок имени Тельмана', 'Посёлок имени Тельмана'], ['Васильевский остров', 'Васильевский остров'],
    ['Золотая Балка (1-е отд.)', 'Золотая Балка (1-е отд.)'], ['Ростов-на-Дону', 'Ростов-на-Дону']];
  for (const [name, want] of cases) assert.equal(capitalised(name), want, name);
});

test('Russian names read back from romanised ones, and the Baltic names transcribed', () => {
  assert.equal(madeRussianName({ name: 'Zavety Il’icha', alternates: [], country: 'RU' }), 'Заветы Ильича');
  assert.equal(madeRussianName({ name: 'Vol’nyy Aul', alternates: [], country: 'RU' }), 'Вольный Аул');
  assert.equal(madeRussianName({ name: 'Sychëvo', alternates: [], country: 'RU' }), 'Сычёво');
  assert.equal(russianName({ name: 'Ytyk-Kyuyël’', asciiName: "Ytyk-Kyuyel'", alternates: ['Ытык-Кюёль'], country: 'RU' }),
    'Ытык-Кюёль');
  // Lithuanian, not romanised Russian: Расейняй (БСЭ), not Расеиниаи.
  assert.equal(madeRussianName({ name: 'Raseiniai', alternates: [], country: 'LT' }), null);
  assert.equal(transcribe('Raseiniai', 'LT'), 'Расейняй');
});

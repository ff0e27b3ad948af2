// SPDX-License-Identifier: GPL-3.0-or-later
// The transcription rules on names whose Russian form is in print and follows the rule
// (not the traditional exceptions such as Нанкин or Иокогама). The Russian forms are
// those of «Атлас мира» (Роскартография, 2010) and of the rule books each table cites:
// Гиляревский и Старостин, «Иностранные имена и названия в русском тексте» (1985);
// Ермолович, «Имена собственные: теория и практика межъязыковой передачи» (2005);
// the Palladius table of pinyin; Polivanov's table of kana; Концевич (2001).
import test from 'node:test';
import assert from 'node:assert/strict';
import { transcribe } from './transcribe.mjs';

const cases = {
  english: [['US', 'Springfield', 'Спрингфилд'], ['US', 'Portland', 'Портленд'], ['US', 'Oakland', 'Окленд'],
    ['US', 'Allentown', 'Аллентаун'], ['US', 'Lakewood', 'Лейквуд'], ['US', 'Huntington Beach', 'Хантингтон-Бич'],
    ['US', 'Salt Lake City', 'Солт-Лейк-Сити'], ['US', 'Fort Worth', 'Форт-Уэрт'], ['US', 'Greensboro', 'Гринсборо'],
    ['US', 'Brownsville', 'Браунсвилл'], ['US', 'Pasadena', 'Пасадена'], ['CA', 'Brampton', 'Брамптон']],
  german: [['DE', 'Solingen', 'Золинген'], ['DE', 'Gelsenkirchen', 'Гельзенкирхен'], ['DE', 'Wolfsburg', 'Вольфсбург'],
    ['DE', 'Heilbronn', 'Хайльбронн'], ['DE', 'Pforzheim', 'Пфорцхайм'], ['DE', 'Siegen', 'Зиген'],
    ['DE', 'Oberhausen', 'Оберхаузен'], ['DE', 'Bergisch Gladbach', 'Бергиш-Гладбах'], ['DE', 'Würzburg', 'Вюрцбург'],
    ['DE', 'Chemnitz', 'Хемниц'], ['DE', 'Eisenhüttenstadt', 'Айзенхюттенштадт'],
    ['DE', 'Mülheim an der Ruhr', 'Мюльхайм-ан-дер-Рур'], ['DE', 'Neukölln', 'Нойкёльн']],
  spanish: [['MX', 'Guadalajara', 'Гуадалахара'], ['MX', 'Ciudad Juárez', 'Сьюдад-Хуарес'], ['MX', 'Zapopan', 'Сапопан'],
    ['ES', 'Sevilla', 'Севилья'], ['ES', 'Valladolid', 'Вальядолид'], ['PH', 'Dasmariñas', 'Дасмариньяс']],
  portuguese: [['BR', 'São Paulo', 'Сан-Паулу'], ['BR', 'Belo Horizonte', 'Белу-Оризонти'],
    ['BR', 'Porto Alegre', 'Порту-Алегри']],
  french: [['FR', 'Saint-Denis', 'Сен-Дени'], ['FR', 'Bordeaux', 'Бордо'], ['FR', 'Montreuil', 'Монтрёй'],
    ['FR', 'Villeurbanne', 'Вильёрбанн'], ['CA', 'Notre-Dame-de-Grâce', 'Нотр-Дам-де-Грас', '10'], ['CA', 'Trois-Rivières', 'Труа-Ривьер', '10'], ['CA', 'Gatineau', 'Гатино', '10']],
  italian: [['IT', 'Cagliari', 'Кальяри'], ['IT', 'Piacenza', 'Пьяченца'], ['IT', 'Reggio Calabria', 'Реджо-Калабрия']],
  polish: [['PL', 'Szczecin', 'Щецин'], ['PL', 'Wrocław', 'Вроцлав'], ['PL', 'Lublin', 'Люблин']],
  turkish: [['TR', 'Eskişehir', 'Эскишехир'], ['TR', 'Diyarbakır', 'Диярбакыр'], ['TR', 'Şanlıurfa', 'Шанлыурфа'],
    ['TR', 'Gaziantep', 'Газиантеп']],
  baltic: [['LT', 'Panevėžys', 'Паневежис'], ['LV', 'Daugavpils', 'Даугавпилс'], ['LV', 'Jēkabpils', 'Екабпилс'],
    ['EE', 'Kohtla-Järve', 'Кохтла-Ярве'], ['EE', 'Pärnu', 'Пярну'], ['EE', 'Viimsi', 'Виймси'], ['EE', 'Saaremaa', 'Сааремаа'],
    ['EE', 'Loo', 'Лоо'], ['LV', 'Grobiņa', 'Гробиня'], ['LV', 'Vaiņode', 'Вайноде'], ['LT', 'Raseiniai', 'Расейняй']],
  pinyin: [['CN', 'Guangzhou', 'Гуанчжоу'], ['CN', 'Shenzhen', 'Шэньчжэнь'], ['CN', 'Chongqing', 'Чунцин'],
    ['CN', 'Tianjin', 'Тяньцзинь'], ['CN', 'Xining', 'Синин'], ['CN', 'Jinan', 'Цзинань'],
    ['CN', 'Shijiazhuang', 'Шицзячжуан'], ['CN', 'Luoyang', 'Лоян'], ['CN', 'Nanchang', 'Наньчан'],
    ['CN', 'Zhengzhou', 'Чжэнчжоу'], ['CN', 'Xiamen', 'Сямэнь'], ['CN', 'Yinchuan', 'Иньчуань']],
  japanese: [['JP', 'Sapporo', 'Саппоро'], ['JP', 'Sendai', 'Сэндай'], ['JP', 'Chiba', 'Тиба'],
    ['JP', 'Shizuoka', 'Сидзуока'], ['JP', 'Kagoshima', 'Кагосима'], ['JP', 'Ōsaka', 'Осака'],
    ['JP', 'Hamamatsu', 'Хамамацу'], ['JP', 'Fukuoka', 'Фукуока']],
  korean: [['KR', 'Busan', 'Пусан'], ['KR', 'Daegu', 'Тэгу'], ['KR', 'Incheon', 'Инчхон'], ['KR', 'Gwangju', 'Кванджу'],
    ['KR', 'Daejeon', 'Тэджон'], ['KR', 'Ulsan', 'Ульсан'], ['KR', 'Suwon', 'Сувон'], ['KR', 'Changwon', 'Чханвон'],
    ['KR', 'Cheongju', 'Чхонджу'], ['KR', 'Pohang', 'Пхохан']],
  vietnamese: [['VN', 'Nha Trang', 'Нячанг'], ['VN', 'Đà Nẵng', 'Дананг'], ['VN', 'Vũng Tàu', 'Вунгтау']],
  hebrew: [['IL', 'Kiryat Ata', 'Кирьят-Ата'], ['IL', "Ra'anana", 'Раанана'], ['IL', 'Bnei Brak', 'Бней-Брак'],
    ['IL', 'Petah Tiqwa', 'Петах-Тиква'], ['IL', 'Hod HaSharon', 'Ход-ха-Шарон'], ['IL', 'Umm el Faḥm', 'Умм-эль-Фахм']],
  arabic: [['EG', 'Al Mansurah', 'Эль-Мансура'], ['EG', 'Al Manşūrah', 'Эль-Мансура'], ['EG', 'Az Zaqaziq', 'Эз-Заказик'], ['DZ', 'Tlemcen', 'Тлемсен']],
  persian: [['IR', 'Āzādshahr', 'Азадшехр']],
  southAsian: [['IN', 'Ghaziabad', 'Газиабад'], ['IN', 'Chandigarh', 'Чандигарх']],
  // Names of Africa are read letter by letter, not by English spelling (no silent e).
  romanised: [['NG', 'Ijebu-Ode', 'Иджебу-Оде'], ['NG', 'Okene', 'Окене'], ['GE', 'Kutaisi', 'Кутаиси']],
  malay: [['ID', 'Cirebon', 'Чиребон'], ['ID', 'Surabaya', 'Сурабая'], ['ID', 'Tasikmalaya', 'Тасикмалая']],
};

for (const [language, rows] of Object.entries(cases)) {
  test(`${language}: names in print`, () => {
    for (const [country, latin, russian, admin1] of rows) assert.equal(transcribe(latin, country, admin1), russian, latin);
  });
}

test('no rule, or a letter the rule does not know: no name', () => {
  assert.equal(transcribe('Utrecht', 'NL'), null);
  assert.equal(transcribe('Zürich 1', 'DE'), null);
  assert.equal(transcribe('Harbin', 'CN'), null);  // not pinyin syllables
});

test('a qualifier is left to the region, a letter with an unknown mark read bare', () => {
  const rows = [['DE', 'Kempten (Allgäu)', 'Кемптен'], ['DE', 'Reichenbach/Vogtland', 'Райхенбах'],
    ['CN', 'Wenshan City', 'Вэньшань'], ['IL', 'Petaẖ Tiqva', 'Петах-Тиква'], ['DE', 'St. Georg', 'Санкт-Георг']];
  for (const [country, latin, russian] of rows) assert.equal(transcribe(latin, country), russian, latin);
});

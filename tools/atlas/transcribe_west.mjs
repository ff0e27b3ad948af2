// SPDX-License-Identifier: GPL-3.0-or-later
// Russian transcription of place names written in the languages of Europe and the
// Americas, after the usual Russian practice as the reference books set it out:
// Р. С. Гиляревский, Б. А. Старостин, «Иностранные имена и названия в русском тексте»
// (3rd ed., 1985), and for English Д. И. Ермолович, «Имена собственные: теория и
// практика межъязыковой передачи» (2005). Each language: its own rules, then the common
// ones of transcribe.mjs.

import { compile, rewrite, common, vowel, beforeVowel, start, end, V } from './rewrite.mjs';

const front = /^[eiyéèêëí]/, consonantNext = new RegExp(`^(?!${V})[a-z]`), cons = new RegExp(`(?!${V})[a-z]$`);
const lang = (rules, pre = (w) => w) => {
  const table = compile([...rules, ...common]);
  return { word: (w) => rewrite(pre(w), table) };
};

// English: the spelling of the common elements of place names first (-ville, -field,
// New, Saint), then letter groups, the silent final e and a vowel lengthened by it.
const englishWords = new Map(Object.entries({
  new: 'нью', saint: 'сент', st: 'сент', fort: 'форт', port: 'порт', north: 'норт', south: 'саут', east: 'ист',
  west: 'уэст', city: 'сити', beach: 'бич', springs: 'спрингс', spring: 'спринг', heights: 'хайтс', hills: 'хиллс',
  hill: 'хилл', falls: 'фолс', park: 'парк', lake: 'лейк', lakes: 'лейкс', grove: 'гроув', valley: 'валли',
  village: 'виллидж', mount: 'маунт', island: 'айленд', bay: 'бей', river: 'ривер', creek: 'крик', point: 'пойнт',
  gardens: 'гарденс', garden: 'гарден', junction: 'джанкшен', center: 'сентер', centre: 'сентер', harbor: 'харбор',
  town: 'таун', green: 'грин', grand: 'гранд', palm: 'палм', cape: 'кейп', plains: 'плейнс', oaks: 'окс',
  oak: 'ок', pines: 'пайнс', shores: 'шорс', woods: 'вудс', rapids: 'рапидс', old: 'олд', white: 'уайт',
  black: 'блэк', red: 'ред', long: 'лонг', high: 'хай', the: 'зе', of: 'оф', and: 'энд', royal: 'ройал',
  prairie: 'прери', forest: 'форест', view: 'вью', ridge: 'ридж', glen: 'глен', land: 'ленд', rock: 'рок',
  salt: 'солт', little: 'литл', great: 'грейт', upper: 'аппер', lower: 'лоуэр', los: 'лос', las: 'лас',
  san: 'сан', santa: 'санта', el: 'эль', la: 'ла', de: 'де', des: 'де', le: 'ле', du: 'дю', york: 'йорк',
  water: 'уотер', walnut: 'уолнат', kings: 'кингс', king: 'кинг', queens: 'куинс', mountain: 'маунтин',
  orange: 'ориндж', worth: 'уэрт', cities: 'ситис', haven: 'хейвен', sun: 'сан', harbour: 'харбор', union: 'юнион', home: 'хоум', houston: 'хьюстон', county: 'каунти', ville: 'вилл',
}));
const englishEndings = [
  ['ville', 'вилл'], ['town', 'таун'], ['field', 'филд'], ['wood', 'вуд'], ['burgh', 'бург'], ['burg', 'берг'],
  ['borough', 'боро'], ['boro', 'боро'], ['ford', 'форд'], ['port', 'порт'], ['land', 'ленд'], ['dale', 'дейл'],
  ['view', 'вью'], ['mouth', 'мут'], ['chester', 'честер'], ['worth', 'уэрт'], ['shire', 'шир'], ['side', 'сайд'],
  ['stead', 'стед'], ['ridge', 'ридж'], ['bury', 'бери'], ['wich', 'уич'], ['wick', 'уик'], ['ington', 'ингтон'],
  ['ton', 'тон'], ['field', 'филд'], ['haven', 'хейвен'], ['mont', 'монт'], ['more', 'мор'], ['ham', 'хэм'],
  ['brook', 'брук'], ['well', 'уэлл'], ['wall', 'уолл'], ['way', 'уэй'], ['ley', 'ли'], ['ly', 'ли'],
];
const english = (() => {
  const rules = [
    ['tch', 'ч'], ['ck', 'к'], ['qu', 'кв'], ['wh', 'у'], ['ough', 'о'], ['augh', 'о'], ['igh', 'ай'],
    ['tion', 'шн'], ['sion', 'жн'], ['ture', 'чер'],
    ['ee', 'и'], ['ea', 'и'], ['oo', 'у'], ['ou', 'ау'], ['ow', 'оу', null, end], ['ow', 'ау'], ['oa', 'о'],
    ['ai', 'ей'], ['ay', 'ей'], ['ey', 'и', null, end], ['ey', 'ей'], ['ei', 'ей'], ['oi', 'ой'], ['oy', 'ой'],
    ['au', 'о'], ['aw', 'о'], ['ew', 'ью'], ['ue', 'ью', null, end], ['ie', 'и', null, end],
    ['way', 'уэй', start], ['wa', 'уо', start], ['wi', 'уи'], ['we', 'уэ'], ['wo', 'во'], ['wy', 'уай'], ['w', 'у', start],
    ['w', '', vowel, consonantNext], ['w', '', vowel, end], ['w', 'у'],
    ['ce', 'с', null, end], ['ge', 'дж', null, end], ['le', 'л', cons, end], ['e', '', cons, end],
    ['es', 'с', /[aeiou][^aeiou]$/, end],
    ['c', 'с', null, front], ['g', 'дж', null, /^[ey]/], ['j', 'дж'], ['x', 'кс'], ['s', 'з', vowel, /^e$/],
    ['y', 'и', cons, end], ['y', 'ай', cons, consonantNext], ['ur', 'ер', null, consonantNext],
    ['ir', 'ер', cons, consonantNext], ['er', 'ер'],
    // A vowel before one consonant and a final e says its name (Lake, Pine, Stone, Dune).
    ['a', 'ей', null, /^[bcdfgklmnpstvz]e$/], ['i', 'ай', null, /^[bcdfgklmnpstvz]e$/],
    ['o', 'оу', null, /^[bcdfgklmnpstvz]e$/], ['u', 'ю', null, /^[bcdfgklmnpstvz]e$/],
    ['u', 'а', cons, /^[bcdfgklmnprstvz]{2}/], ['h', '', cons],
  ];
  const table = compile([...rules, ...common]);
  const word = (w) => {
    const plain = w.normalize('NFD').replace(/[\u0300-\u036f]/g, '').replace(/\.$/, '');
    if (englishWords.has(plain)) return englishWords.get(plain);
    for (const [ending, r] of englishEndings) {
      if (plain.length > ending.length + 2 && plain.endsWith(ending)) {
        const stem = plain.slice(0, -ending.length);
        return rewrite(stem, table) + r;
      }
    }
    return rewrite(plain, table);
  };
  return { word };
})();

// German: sch, tsch, ch, ei, eu, äu, ie; s before a vowel at a word's start as з, st and
// sp at a word's start (and at the start of a compound's part) as шт, шп; l before a
// consonant and at the end soft (Кёльн, Вольфсбург).
const germanParts = [['stadt', 'штадт'], ['stein', 'штайн'], ['statt', 'штатт'], ['straße', 'штрасе'],
  ['hausen', 'хаузен'], ['heim', 'хайм'], ['berg', 'берг'], ['burg', 'бург'], ['dorf', 'дорф']];
const german = (() => {
  const table = compile([
    ['tsch', 'ч'], ['sch', 'ш'], ['ch', 'х'], ['ck', 'к'], ['chs', 'кс'], ['qu', 'кв'], ['ph', 'ф'], ['th', 'т'],
    ['tz', 'ц'], ['z', 'ц'], ['c', 'ц', null, front], ['rh', 'р'], ['ll', 'ль', null, consonantNext],
    ['ll', 'ль', null, end], ['ll', 'лл'], ['ei', 'ай'], ['ey', 'ай'], ['ai', 'ай'], ['eu', 'ой'],
    ['äu', 'ой'], ['ie', 'и'], ['au', 'ау'], ['aa', 'а'], ['ee', 'е'], ['oo', 'о'],
    ['ah', 'а', null, consonantNext], ['eh', 'е', null, consonantNext], ['oh', 'о', null, consonantNext],
    ['uh', 'у', null, consonantNext], ['äh', 'е', null, consonantNext], ['öh', 'ё', null, consonantNext],
    ['üh', 'ю', null, consonantNext], ['ih', 'и', null, consonantNext],
    ['st', 'шт', start], ['sp', 'шп', start], ['ss', 'сс'], ['s', 'з', start, beforeVowel],
    ['s', 'з', /[aeiouäöüylmnr]$/, beforeVowel],
    ['ä', 'э', start], ['ä', 'е'], ['ö', 'э', start], ['ö', 'ё'], ['ü', 'ю'], ['ß', 'сс'], ['j', 'й'], ['ja', 'я'],
    ['ju', 'ю'], ['je', 'е'], ['jo', 'йо'], ['v', 'ф'], ['w', 'в'], ['y', 'и'], ['l', 'ль', null, consonantNext],
    ['l', 'ль', null, end], ['e', 'э', start],
    ['h', 'х'],
  ].concat(common));
  const word = (w) => {
    if (/^(st\.?|sankt)$/.test(w)) return 'санкт';
    let out = '', rest = w;
    // A compound's known last parts, read as words of their own.
    for (const [part, r] of germanParts) {
      const at = rest.lastIndexOf(part);
      if (at > 0 && at + part.length === rest.length) {
        return rewrite(rest.slice(0, at), table) + r;
      }
    }
    out += rewrite(rest, table);
    return out;
  };
  return { word };
})();

// Spanish: ll and ñ soft, j and g before e, i as х, h silent, z and c before e, i as с.
const spanish = lang([
  ['y', 'и', cons, end], ['l', 'ль', null, consonantNext],
  ['ll', 'ль', null, beforeVowel], ['ll', 'ль'], ['lla', 'лья'], ['lle', 'лье'], ['llo', 'льо'], ['llu', 'лью'],
  ['ña', 'нья'], ['ñe', 'нье'], ['ño', 'ньо'], ['ñu', 'нью'], ['ñ', 'нь'], ['ch', 'ч'], ['que', 'ке'], ['qui', 'ки'],
  ['gue', 'ге'], ['gui', 'ги'], ['güe', 'гуэ'], ['güi', 'гуи'], ['g', 'х', null, /^[eiéí]/], ['j', 'х'], ['h', ''],
  ['c', 'с', null, /^[eiéí]/], ['z', 'с'], ['ya', 'я'], ['ye', 'е'], ['yo', 'йо'], ['yu', 'ю'], ['y', 'й'],
  ['x', 'х', start], ['iu', 'ью', cons], ['ie', 'ье', cons], ['ié', 'ье', cons], ['ue', 'уэ'], ['ué', 'уэ'], ['ua', 'уа'],
  ['ai', 'ай'], ['ei', 'эй'], ['oi', 'ой'], ['au', 'ау'], ['eu', 'эу'], ['i', 'й', vowel, consonantNext],
  ['io', 'ио'], ['ia', 'ия'], ['ía', 'ия'], ['v', 'в'], ['w', 'у'],
]);

// Portuguese as Brazil speaks it: lh, nh soft, ch ш, x ш, j and g before e, i ж, final o
// у and e и, -ão ан, s between vowels з.
const portuguese = lang([
  ['lha', 'лья'], ['lhe', 'лье'], ['lho', 'лью', null, end], ['lho', 'льо'], ['lh', 'ль'], ['nha', 'нья'],
  ['nhe', 'нье'], ['nho', 'нью', null, end], ['nho', 'ньо'], ['nh', 'нь'], ['ch', 'ш'], ['x', 'ш'], ['ç', 'с'],
  ['que', 'ке'], ['qui', 'ки'], ['gue', 'ге'], ['gui', 'ги'], ['g', 'ж', null, /^[eiéêí]/], ['j', 'ж'], ['h', ''],
  ['c', 'с', null, /^[eiéêí]/], ['ão', 'ан'], ['ãe', 'ан'], ['ões', 'оэнс'], ['õe', 'оэн'], ['s', 'з', vowel, beforeVowel],
  ['o', 'у', null, /^s?$/], ['e', 'и', cons, /^s?$/], ['m', 'н', vowel, end], ['ei', 'ей'], ['ai', 'ай'],
  ['oi', 'ой'], ['ou', 'оу'], ['y', 'и'], ['w', 'у'],
]);

// French: silent final consonants and e, nasal vowels, ou, oi, eau, ch ш, gn нь, ill й.
const french = (() => {
  const nasal = new RegExp(`^(?!${V}|[mn])`);
  const table = compile([
    ['eaux', 'о', null, end], ['eau', 'о'], ['aux', 'о', null, end], ['au', 'о'], ['ou', 'у'], ['où', 'у'],
    ['oi', 'уа'], ['oy', 'уа'], ['ai', 'е'], ['ei', 'е'], ['ain', 'ен', null, nasal], ['ein', 'ен', null, nasal],
    ['ien', 'ьен', null, nasal], ['in', 'ен', null, nasal], ['im', 'ен', null, nasal], ['an', 'ан', null, nasal],
    ['am', 'ан', null, nasal], ['en', 'ан', null, nasal], ['em', 'ан', null, nasal], ['on', 'он', null, nasal],
    ['om', 'он', null, nasal], ['un', 'ен', null, nasal], ['eu', 'ё'], ['œu', 'ё'], ['ui', 'юи'], ['u', 'ю'],
    ['ille', 'й', vowel, end], ['ill', 'й', vowel], ['il', 'й', vowel, end], ['ille', 'иль', null, end], ['ll', 'ль'],
    ['ch', 'ш'], ['gn', 'нь'], ['qu', 'к'], ['gu', 'г', null, front], ['geo', 'жо'], ['gea', 'жа'],
    ['g', 'ж', null, front], ['j', 'ж'],
    ['ç', 'с'], ['c', 'с', null, front], ['th', 'т'], ['h', ''], ['s', 'з', vowel, beforeVowel],
    ['é', 'э', start], ['é', 'е'], ['è', 'е'], ['ê', 'е'], ['ë', 'е'], ['ï', 'и'], ['î', 'и'], ['y', 'и'],
    ['er', 'е', cons, end], ['ez', 'е', null, end], ['es', '', cons, end], ['e', '', null, end],
    ['ent', '', cons, end], ['s', '', null, end], ['t', '', null, end], ['d', '', null, end], ['x', '', null, end],
    ['z', '', null, end], ['p', '', null, end], ['l', 'ль', null, end], ['l', 'ль', null, consonantNext],
    ['ia', 'ья', cons], ['ie', 'ье', cons], ['iè', 'ье', cons], ['io', 'ьо', cons], ['w', 'в'],
  ].concat(common));
  const small = { saint: 'сен', sainte: 'сент', de: 'де', du: 'дю', des: 'де', la: 'ла', le: 'ле', les: 'ле', en: 'ан',
    sur: 'сюр', sous: 'су', aux: 'о', au: 'о', et: 'э' };
  return { word: (w) => small[w] ?? rewrite(w, table) };
})();

// Italian: c and g before e, i as ч, дж; ch, gh as к, г; gli, gn soft; sc before e, i ш;
// z ц.
const italian = lang([
  ['ggi', 'дж', null, /^[aou]/], ['gg', 'дж', null, front], ['sci', 'ш', null, /^[aou]/], ['sce', 'ше'], ['sci', 'ши'], ['cci', 'ч', null, /^[aou]/], ['ci', 'ч', null, /^[aou]/],
  ['gi', 'дж', null, /^[aou]/], ['glia', 'лья'], ['glie', 'лье'], ['glio', 'льо'], ['gliu', 'лью'], ['gli', 'ли'], ['gn', 'нь'], ['ch', 'к'], ['gh', 'г'], ['c', 'ч', null, front],
  ['g', 'дж', null, front], ['qu', 'кв'], ['zz', 'цц'], ['z', 'ц'], ['h', ''], ['j', 'й'], ['s', 'з', vowel, beforeVowel],
  ['ia', 'ия', null, end], ['ia', 'ья', cons], ['io', 'ио'], ['ie', 'ье', cons],
]);

// Polish: sz, cz, szcz, rz, ż, ł; l, ć, ś, ń soft; i before a vowel as я, ё, ю, е.
const polish = lang([
  ['szcz', 'щ'], ['sz', 'ш'], ['cz', 'ч'], ['rz', 'ж'], ['ż', 'ж'], ['dż', 'дж'], ['dź', 'дзь'], ['ź', 'зь'],
  ['ś', 'сь'], ['ć', 'ць'], ['ń', 'нь'], ['ch', 'х'], ['ł', 'л'], ['la', 'ля'], ['lo', 'ло'], ['lu', 'лю'],
  ['le', 'ле'], ['l', 'ль', null, consonantNext], ['l', 'ль', null, end], ['w', 'в'], ['ó', 'у'], ['ą', 'он'],
  ['ę', 'ен'], ['y', 'ы'], ['ia', 'я'], ['ie', 'е'], ['io', 'ё'], ['iu', 'ю'], ['ja', 'я'], ['je', 'е'], ['jo', 'йо'],
  ['ju', 'ю'], ['j', 'й'], ['c', 'ц'], ['h', 'х'],
]);

// Turkish: ç, ş, ğ (silent), ı, ö, ü; c дж, j ж, y й.
const turkish = lang([
  ['ç', 'ч'], ['ş', 'ш'], ['ğ', ''], ['ı', 'ы'], ['i̇', 'и'], ['ö', 'ё', cons], ['ö', 'о'], ['ü', 'ю', cons], ['ü', 'у'],
  ['c', 'дж'], ['j', 'ж'], ['ya', 'я'], ['ye', 'е'], ['yu', 'ю'], ['yü', 'ю'], ['yo', 'йо'], ['y', 'й'], ['â', 'я', /[kgl]$/],
  ['â', 'а'], ['î', 'и'], ['û', 'у'],
]);

// Lithuanian, Latvian, Estonian: the Baltic letters; Lithuanian i before a vowel softens
// (Šiauliai Шяуляй), Latvian ļ, ņ, ķ, ģ soft (ņi, ļa: ни, ля), Estonian õ ы, ä я, its long
// vowels double as Russian writes them (Сааремаа, Хийумаа: ii is ий).
const ltCons = /[^aeiouyąęėįųū]$/, balticConsonantNext = /^[^aeiouyąęėįųūāēī]/;
const lithuanian = lang([
  ['š', 'ш'], ['ž', 'ж'], ['č', 'ч'], ['ch', 'х'], ['ia', 'я', ltCons], ['iai', 'яй', ltCons], ['iu', 'ю', ltCons],
  ['ią', 'я', ltCons], ['io', 'ё', ltCons], ['ie', 'е'], ['ai', 'ай', null, end], ['ai', 'ай', null, balticConsonantNext], ['ei', 'ей'], ['ė', 'е'], ['ą', 'а'], ['ę', 'е'],
  ['į', 'и'], ['ų', 'у'], ['ū', 'у'], ['y', 'и'], ['j', 'й'], ['ja', 'я'], ['ju', 'ю'], ['je', 'е'], ['c', 'ц'],
  ['l', 'ль', null, consonantNext], ['h', 'х'],
]);
const latvian = lang([
  ['š', 'ш'], ['ž', 'ж'], ['č', 'ч'], ['ļa', 'ля'], ['ļu', 'лю'], ['ļi', 'ли'], ['ļe', 'ле'], ['ņa', 'ня'], ['ņu', 'ню'],
  ['ņi', 'ни'], ['ņe', 'не'], ['ņo', 'но'], ['ķi', 'ки'], ['ģi', 'ги'], ['ai', 'ай', null, balticConsonantNext], ['ei', 'ей'],
  ['ļ', 'ль'], ['ņ', 'нь'], ['ķ', 'ць'], ['ģ', 'дь'], ['ā', 'а'], ['ē', 'е'],
  ['ī', 'и'], ['ū', 'у'], ['ie', 'ие'], ['jē', 'е'], ['j', 'й'], ['ja', 'я'], ['ju', 'ю'], ['je', 'е'], ['c', 'ц'], ['dz', 'дз'],
  ['l', 'л'], ['h', 'х'],
]);
const estonian = lang([
  ['ii', 'ий'], ['aa', 'аа'], ['oo', 'оо'], ['uu', 'уу'], ['ee', 'ее'], ['ää', 'яя'], ['üü', 'юю'],
  ['õõ', 'ыы'], ['õ', 'ы'], ['ä', 'я', cons], ['ä', 'я'], ['ö', 'ё', cons], ['ö', 'э'], ['ü', 'ю'], ['š', 'ш'], ['ž', 'ж'],
  ['j', 'й'], ['ja', 'я'], ['ju', 'ю'], ['je', 'е'], ['jä', 'я'], ['c', 'ц'], ['h', 'х'], ['l', 'ль', null, end],
]);

export const west = { english, german, spanish, portuguese, french, italian, polish, turkish, lithuanian, latvian, estonian };

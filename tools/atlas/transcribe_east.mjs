// SPDX-License-Identifier: GPL-3.0-or-later
// Russian transcription of place names romanised from the languages of Asia and Africa:
// Chinese pinyin by the Palladius system, Japanese Hepburn by Polivanov's, Korean after
// Kontsevich's, Vietnamese, Hebrew, Arabic, Persian and Turkic romanisations after the
// usual Russian practice (Р. С. Гиляревский, Б. А. Старостин, «Иностранные имена и
// названия в русском тексте», 1985; А. В. Концевич, «Корейско-русская практическая
// транскрипция», 2001).

import { compile, rewrite, common, vowel, beforeVowel, start, end, V } from './rewrite.mjs';

const cons = new RegExp(`(?!${V})[a-z]$`), consonantNext = new RegExp(`^(?!${V})[a-z]`);
const lang = (rules, extra = {}) => {
  const table = compile([...rules, ...common]);
  return { word: (w) => rewrite(w, table), ...extra };
};

// Splits a word into syllables of `table` (a map from syllable to its Russian), the
// fewest, preferring a consonant at the start of each but the first (Xining is xi-ning,
// not xin-ing); null when the word is not made of them.
function syllables(word, table, longest) {
  const best = new Array(word.length + 1).fill(null);
  best[0] = { cost: 0, parts: [] };
  for (let i = 0; i < word.length; ++i) {
    if (!best[i]) continue;
    for (let n = 1; n <= longest && i + n <= word.length; ++n) {
      const s = word.slice(i, i + n);
      if (!table.has(s)) continue;
      const cost = best[i].cost + 1 + (i > 0 && /^[aeiou]/.test(s) ? 10 : 0);
      if (!best[i + n] || cost < best[i + n].cost) best[i + n] = { cost, parts: [...best[i].parts, s] };
    }
  }
  return best[word.length]?.parts ?? null;
}

// Pinyin: every syllable, initial and final, by the Palladius table.
const pinyinSyllables = (() => {
  const initials = { b: 'б', p: 'п', m: 'м', f: 'ф', d: 'д', t: 'т', n: 'н', l: 'л', g: 'г', k: 'к', h: 'х', j: 'цз',
    q: 'ц', x: 'с', zh: 'чж', ch: 'ч', sh: 'ш', r: 'ж', z: 'цз', c: 'ц', s: 'с' };
  const finals = { a: 'а', o: 'о', e: 'э', ai: 'ай', ei: 'эй', ao: 'ао', ou: 'оу', an: 'ань', en: 'энь', ang: 'ан',
    eng: 'эн', ong: 'ун', i: 'и', ia: 'я', ie: 'е', iao: 'яо', iu: 'ю', ian: 'янь', in: 'инь', iang: 'ян', ing: 'ин',
    iong: 'юн', u: 'у', ua: 'уа', uo: 'о', uai: 'уай', ui: 'уй', uan: 'уань', un: 'унь', uang: 'уан', v: 'юй',
    ve: 'юэ', ü: 'юй', üe: 'юэ' };
  const alone = { a: 'а', ai: 'ай', an: 'ань', ang: 'ан', ao: 'ао', e: 'э', ei: 'эй', en: 'энь', eng: 'эн', er: 'эр',
    o: 'о', ou: 'оу', yi: 'и', ya: 'я', yao: 'яо', ye: 'е', you: 'ю', yan: 'янь', yin: 'инь', yang: 'ян', ying: 'ин',
    yong: 'юн', yu: 'юй', yue: 'юэ', yuan: 'юань', yun: 'юнь', wu: 'у', wa: 'ва', wo: 'во', wai: 'вай', wei: 'вэй',
    wan: 'вань', wen: 'вэнь', wang: 'ван', weng: 'вэн' };
  const table = new Map(Object.entries(alone));
  for (const [i, ri] of Object.entries(initials)) {
    for (const [f, rf] of Object.entries(finals)) {
      const jqx = 'jqx'.includes(i);
      if (jqx && /^(a|o|e|ai|ei|ao|ou|an|en|ang|eng|ong|ua|uo|uai|ui|uang)$/.test(f)) continue;
      if (jqx && f === 'u') { table.set(i + f, ri + 'юй'); continue; }
      if (jqx && f === 'ue') continue;
      let r = ri + rf;
      if (['z', 'c', 's'].includes(i) && f === 'i') r = ri + 'ы';
      if (jqx && /^u(an|n)$/.test(f)) r = ri + 'ю' + rf.slice(1);
      table.set(i + f, r);
    }
    if ('jqx'.includes(i)) { table.set(i + 'ue', ri + 'юэ'); table.set(i + 'uan', ri + 'юань'); table.set(i + 'un', ri + 'юнь'); }
  }
  for (const i of ['l', 'n']) { table.set(i + 'ü', initials[i] + 'юй'); table.set(i + 'üe', initials[i] + 'юэ'); }
  return table;
})();
const pinyin = {
  glue: '',
  word: (w) => {
    const plain = w.normalize('NFD').replace(/[\u0300-\u0307\u0309-\u036f]/g, '').normalize('NFC').replace(/['’]/g, '');
    const parts = syllables(plain, pinyinSyllables, 6);
    return parts ? parts.map((s) => pinyinSyllables.get(s)).join('') : null;
  },
};

// Japanese: Hepburn's syllables by Polivanov's table; long vowels (ō, ū, ou, oo) as one,
// n before b, m, p as м, a doubled consonant doubled.
const japaneseSyllables = (() => {
  const t = new Map(Object.entries({ a: 'а', i: 'и', u: 'у', e: 'э', o: 'о', n: 'н', wa: 'ва', wo: 'о' }));
  const rows = { k: 'к', s: 'с', t: 'т', n: 'н', h: 'х', m: 'м', r: 'р', g: 'г', z: 'дз', d: 'д', b: 'б', p: 'п' };
  const v = { a: 'а', i: 'и', u: 'у', e: 'э', o: 'о' };
  for (const [c, r] of Object.entries(rows)) for (const [x, rx] of Object.entries(v)) t.set(c + x, r + rx);
  for (const [c, r] of Object.entries({ ...rows, j: 'дз' })) {
    if (c === 's' || c === 'z' || c === 't' || c === 'd') continue;
    t.set(c + 'ya', r + 'я'); t.set(c + 'yu', r + 'ю'); t.set(c + 'yo', r + 'ё');
  }
  const extra = { shi: 'си', chi: 'ти', tsu: 'цу', fu: 'фу', ji: 'дзи', sha: 'ся', shu: 'сю', sho: 'сё', cha: 'тя',
    chu: 'тю', cho: 'тё', ja: 'дзя', ju: 'дзю', jo: 'дзё', ya: 'я', yu: 'ю', yo: 'ё', zu: 'дзу', di: 'дзи', du: 'дзу' };
  for (const [k, r] of Object.entries(extra)) t.set(k, r);
  for (const k of ['si', 'ti', 'tu', 'hu', 'zi', 'wi', 'we']) t.delete(k);
  t.set('#', '');
  return t;
})();
const japanese = {
  word: (w) => {
    let s = w.replace(/[āâ]/g, 'a').replace(/[ōô]/g, 'o').replace(/[ūû]/g, 'u').replace(/[ēê]/g, 'e').replace(/[īî]/g, 'i')
      .replace(/ou/g, 'o').replace(/oo/g, 'o').replace(/uu/g, 'u').replace(/tch/g, 'tt').replace(/m(?=[bmp])/g, 'n')
      .replace(/['’-]/g, '');
    // A doubled consonant (Sapporo, Hokkaido): a mark, read as the next syllable's first letter.
    s = s.replace(/([kstpgdbz])(?=\1)/g, '#');
    const parts = syllables(s, japaneseSyllables, 3);
    if (!parts) return null;
    let out = '';
    for (const [k, p] of parts.entries()) {
      if (p === '#') { out += (japaneseSyllables.get(parts[k + 1]) ?? '').charAt(0); continue; }
      out += p === 'i' && /[аоуэ]$/.test(out) ? 'й' : japaneseSyllables.get(p);
    }
    return out.replace(/н(?=[бмп])/g, 'м');
  },
};

// Korean (the Revised Romanisation and McCune–Reischauer): plain stops voiceless at a
// word's start and voiced between voiced sounds, aspirated ones with х; eo о, eu ы, ae э;
// l soft at a syllable's end, р between vowels; ng н.
const korean = lang([
  ['yeo', 'ё'], ['yŏ', 'ё'], ['eo', 'о'], ['ŏ', 'о'], ['eu', 'ы'], ['ŭ', 'ы'], ['ae', 'э'], ['oe', 'вэ'], ['wae', 'вэ'],
  ['ui', 'ый'], ['ye', 'е'], ['ya', 'я'], ['yo', 'ё'], ['yu', 'ю'], ['wa', 'ва'], ['wo', 'во'], ['we', 'вэ'], ['wi', 'ви'],
  ['ch', 'чх', null, null], ['ch\'', 'чх'], ['k\'', 'кх'], ['t\'', 'тх'], ['p\'', 'пх'],
  ['g', 'к', start], ['d', 'т', start], ['b', 'п', start], ['j', 'ч', start], ['ch', 'чх'],
  ['g', 'г', /[aeiouŏŭlmn]$|ng$/], ['d', 'д', /[aeiouŏŭlmn]$|ng$/], ['b', 'б', /[aeiouŏŭlmn]$|ng$/],
  ['j', 'дж', /[aeiouŏŭlmn]$|ng$/], ['g', 'к'], ['d', 'т'], ['b', 'п'], ['j', 'ч'],
  ['k', 'к', vowel, consonantNext], ['k', 'к', null, end], ['k', 'кх'], ['t', 'т', null, consonantNext],
  ['t', 'т', null, end], ['t', 'тх'], ['p', 'п', null, consonantNext], ['p', 'п', null, end], ['p', 'пх'],
  ['ng', 'н'], ['l', 'р', vowel, beforeVowel], ['l', 'ль'], ['r', 'р'], ['e', 'е'], ['s', 'с'], ['h', 'х'],
]);

// Vietnamese: syllable by syllable, tone marks dropped, run together into one word
// (Нячанг, Вунгтау).
const vietnamese = (() => {
  const table = compile([
    ['ngh', 'нг'], ['ng', 'нг', start], ['ng', 'нг', null, end], ['nh', 'нь', start], ['nh', 'нь', null, end],
    ['nha', 'ня', start], ['nhi', 'нь', start], ['gi', 'з', start, beforeVowel], ['gi', 'зи', start, end],
    ['ch', 'ч', start], ['ch', 'ть', null, end], ['tr', 'ч'], ['th', 'тх'], ['kh', 'кх'], ['ph', 'ф'], ['qu', 'ку'],
    ['đ', 'д'], ['d', 'з'], ['r', 'з'], ['s', 'ш'], ['x', 'с'], ['c', 'к'], ['iê', 'ье', cons], ['yê', 'е'],
    ['ươ', 'ыо'], ['ư', 'ы'], ['ơ', 'о'], ['ô', 'о'], ['ă', 'а'], ['â', 'а'], ['ê', 'е'], ['e', 'е'],
    ['y', 'и'], ['i', 'й', vowel, end], ['o', 'о'], ['ua', 'уа'], ['uy', 'уй'],
  ].concat(common));
  return {
    glue: '',
    word: (w) => rewrite(w.normalize('NFD').replace(/[\u0300\u0301\u0303\u0309\u0323]/g, '').normalize('NFC'), table),
  };
})();

// Hebrew as GeoNames romanises it; the first words of compound names as Russian has them.
const hebrewWords = new Map(Object.entries({ qiryat: 'кирьят', kiryat: 'кирьят', kefar: 'кфар', kfar: 'кфар',
  bene: 'бней', bnei: 'бней', bet: 'бейт', beit: 'бейт', beyt: 'бейт', ramat: 'рамат', giv: 'гив', ma: 'маа',
  rishon: 'ришон', le: 'ле', ha: 'ха', tel: 'тель', nazerat: 'назарет', ziyyon: 'цион', ziyyona: 'циона',
  el: 'эль', et: 'эт', umm: 'умм' }));
const hebrewTable = compile([
  ['ẕ', 'ц'], ['tz', 'ц'], ['ḥ', 'х'], ['kh', 'х'], ['ch', 'х'], ['q', 'к'], ['sh', 'ш'], ['yy', 'й'],
  ['ya', 'я', cons], ['ei', 'ей'], ['ey', 'ей'], ['ai', 'ай'], ['w', 'в'], ['y', 'й'], ['l', 'ль', null, end],
].concat(common));
const hebrew = {
  words: (ws) => ws.flatMap((w) => w.split(/(?<=^ha)(?=[A-Z])|(?<=^le)(?=[A-Z])/i)),
  word: (w) => {
    const plain = w.replace(/['’]/g, '');
    if (hebrewWords.has(plain)) return hebrewWords.get(plain);
    return rewrite(w, hebrewTable);
  },
};

// Arabic: the article as Russian writes it (Эль-, эш-, эд-...), ah at the end а, kh х, gh
// г, th с, dh з, q к, j дж (г in Egypt), ou у in the French-style romanisation.
const articles = new Map(Object.entries({ al: 'эль', el: 'эль', ad: 'эд', adh: 'эз', ar: 'эр', as: 'эс',
  ash: 'эш', at: 'эт', ath: 'эс', az: 'эз', an: 'эн', ed: 'эд', er: 'эр', es: 'эс', et: 'эт', ez: 'эз', en: 'эн',
  bani: 'бени', beni: 'бени', bin: 'бин', ben: 'бен', abu: 'абу', umm: 'умм', sidi: 'сиди', wadi: 'вади',
  oued: 'уэд', ain: 'айн', aïn: 'айн', bou: 'бу', bir: 'бир', ras: 'рас', dar: 'дар', ksar: 'ксар' }));
const arabicRules = [
  ['ş', 'с'], ['ţ', 'т'], ['ḩ', 'х'], ['ẓ', 'з'], ['ḑ', 'д'], ['īyah', 'ия', null, end], ['iyah', 'ия', null, end],
  ['ah', 'а', null, end], ['kh', 'х'], ['gh', 'г'], ['th', 'с'], ['dh', 'з'], ['sh', 'ш'], ['q', 'к'], ['aw', 'ау'],
  ['ay', 'ай'], ['iy', 'ий'], ['ei', 'ей'], ['w', 'в'], ['y', 'й'], ['e', 'е'], ['ou', 'у'],
];
const arabicOf = (rules, egypt) => {
  const table = compile([...rules, ...arabicRules, ...common]);
  const egyptTable = compile([['j', 'г'], ...rules, ...arabicRules, ...common]);
  return (country) => ({
    words: (ws) => ws.flatMap((w) => w.split(/(?<=^(?:al|el|as|ash|ad|ar|at|az|an))-/i)),
    word: (w) => (articles.get(w) ?? rewrite(w.replace(/[’'ʿʾ‘`]/g, ''), egypt && country === 'EG' ? egyptTable : table)),
  });
};
const arabic = arabicOf([], true)('EG');
const arabicFrench = arabicOf([['ch', 'ш'], ['dj', 'дж'], ['j', 'ж'], ['ou', 'у'], ['gu', 'г', null, /^[ei]/],
  ['c', 'с', null, /^[eiy]/], ['é', 'е'], ['è', 'е'], ['ï', 'и'], ['tch', 'ч'], ['oua', 'уа']], false)('DZ');

// Persian: shahr шехр, ā а, e е, kh х, gh and q г, zh ж; an ezafe -e- between words.
const persian = lang([
  ['shahr', 'шехр'], ['ā', 'а'], ['ī', 'и'], ['ū', 'у'], ['kh', 'х'], ['gh', 'г'], ['q', 'г'], ['zh', 'ж'],
  ['ey', 'ей'], ['ow', 'оу'], ['w', 'в'], ['y', 'й'],
]);

// Uzbek, Azerbaijani and Turkmen Latin alphabets.
const uzbek = lang([
  ["o'", 'у'], ['oʻ', 'у'], ['o‘', 'у'], ["g'", 'г'], ['gʻ', 'г'], ['g‘', 'г'], ['ng', 'нг'], ['q', 'к'], ['x', 'х'],
  ['j', 'дж'], ['y', 'й'], ['ya', 'я'], ['yo', 'ё'], ['yu', 'ю'], ['ye', 'е'],
]);
const azerbaijani = lang([
  ['gə', 'гя'], ['kə', 'кя'], ['ə', 'а'], ['c', 'дж'], ['ç', 'ч'], ['ş', 'ш'], ['x', 'х'], ['q', 'г', start], ['q', 'к'],
  ['ğ', 'г'], ['ı', 'ы'], ['ö', 'ё'], ['ü', 'ю'], ['j', 'ж'], ['y', 'й'], ['ya', 'я'], ['yu', 'ю'], ['ye', 'е'],
]);
const turkmen = lang([
  ['ç', 'ч'], ['ş', 'ш'], ['ž', 'ж'], ['ý', 'й'], ['ň', 'н'], ['ä', 'а'], ['ü', 'ю'], ['ö', 'ё'], ['j', 'дж'], ['y', 'ы'],
  ['w', 'в'],
]);

// Names of South Asia as romanised in English: bh, dh, gh, kh, ph as бх, дх, гх, кх, пх;
// th т; j дж; w в; ee и, oo у.
const southAsian = lang([
  ['chh', 'чх'], ['bh', 'бх'], ['dh', 'дх'], ['gh', 'г'], ['kh', 'кх'], ['ph', 'пх'], ['jh', 'джх'],
  ['th', 'т'], ['w', 'в'], ['y', 'й'], ['ya', 'я'], ['yu', 'ю'], ['ai', 'ай'], ['au', 'ау'],
]);

// Indonesian and Malay: c ч, j дж, y й, sy ш, ny нь, ng нг; the old spellings oe у, dj дж,
// tj ч.
const malay = lang([
  ['oe', 'у'], ['dj', 'дж'], ['tj', 'ч'], ['sy', 'ш'], ['nya', 'нья'], ['ny', 'нь'], ['ng', 'нг'], ['c', 'ч'],
  ['j', 'дж'], ['y', 'й'], ['ya', 'я'], ['yu', 'ю'], ['kh', 'х'], ['ai', 'ай'], ['au', 'ау'],
]);

// Romanisations read letter by letter (Georgian, Armenian, Mongolian, Thai, Burmese,
// Cantonese...): the common rules alone.
const romanised = lang([['w', 'в']]);

export const east = { pinyin, japanese, korean, vietnamese, hebrew, arabic, arabicFrench, persian, uzbek, azerbaijani,
  turkmen, southAsian, malay, romanised };

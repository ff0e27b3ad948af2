// SPDX-License-Identifier: GPL-3.0-or-later
// The engine of the transcription rules: a table of letter groups, each with the text
// before and after it may need, rewritten left to right; and the letters every
// romanisation reads alike.

// A rule: [latin, russian, before, after]: `latin` is replaced where the text before it
// matches `before` (a regex ending in $) and the text after it matches `after` (one
// starting with ^). Longer `latin` first; a language's rules before the common ones.
export function compile(rules) {
  return rules.map((r, i) => [r[0], r[1], r[2] ?? null, r[3] ?? null, i]).sort((a, b) => b[0].length - a[0].length || a[4] - b[4]);
}

export function rewrite(word, rules) {
  let out = '';
  for (let i = 0; i < word.length;) {
    const hit = rules.find(([l, , before, after]) => word.startsWith(l, i) &&
      (!before || before.test(word.slice(0, i))) && (!after || after.test(word.slice(i + l.length))));
    if (hit) {
      out += typeof hit[1] === 'function' ? hit[1](word, i) : hit[1];
      i += hit[0].length;
    } else {
      out += word[i];
      i += 1;
    }
  }
  return out;
}

// The letters every romanisation reads alike; a language's own rules come first.
export const V = '[aeiouyäöüéèêëáàâíìîïóòôúùûāēīōūőűãõåæøœəıǎěǐǒǔ]';
export const vowel = new RegExp(`${V}$`), beforeVowel = new RegExp(`^${V}`);
export const start = /^$/, end = /^$/;
export const common = [
  ['shch', 'щ'], ['sch', 'ш'], ['kh', 'х'], ['zh', 'ж'], ['ch', 'ч'], ['sh', 'ш'], ['ts', 'ц'], ['tz', 'ц'],
  ['ph', 'ф'], ['th', 'т'], ['gh', 'г'], ['dh', 'д'], ['dj', 'дж'], ['ya', 'я'], ['yu', 'ю'], ['yo', 'йо'],
  ['ye', 'е'], ['yi', 'йи'], ['ia', 'иа'], ['aa', 'а'], ['ee', 'и'], ['oo', 'у'], ['ii', 'и'],
  ['uu', 'у'], ['y', 'й', vowel], ['y', 'й', null, beforeVowel], ['y', 'и'], ['e', 'э', start], ['e', 'э', vowel],
  ['a', 'а'], ['b', 'б'], ['c', 'к'], ['d', 'д'], ['e', 'е'], ['f', 'ф'], ['g', 'г'], ['h', 'х'], ['i', 'и'],
  ['j', 'дж'], ['k', 'к'], ['l', 'л'], ['m', 'м'], ['n', 'н'], ['o', 'о'], ['p', 'п'], ['q', 'к'], ['r', 'р'],
  ['s', 'с'], ['t', 'т'], ['u', 'у'], ['v', 'в'], ['w', 'в'], ['x', 'кс'], ['z', 'з'], ["'", ''], ['’', ''],
  ['‘', ''], ['ʼ', ''], ['ʻ', ''], ['`', ''], ['.', ''],
  ...[['áàâäãåāăą', 'а'], ['éèêëēěęė', 'е'], ['íìîïīį', 'и'], ['óòôöõōőøơ', 'о'], ['úùûüūűůųư', 'у'], ['ý', 'и'],
    ['çćč', 'ч'], ['ñńň', 'нь'], ['şșš', 'ш'], ['ţț', 'ц'], ['žźż', 'ж'], ['đð', 'д'], ['ł', 'л'], ['ś', 'с'],
    ['ğ', 'г'], ['ı', 'ы'], ['ř', 'рж'], ['ß', 'сс'], ['æ', 'э'], ['œ', 'ё'], ['ə', 'а'], ['þ', 'т'], ['ḩḥẖ', 'х'], ['ŭ', 'у'],
    ['ṣ', 'с'], ['ṭ', 'т'], ['ḍ', 'д'], ['ẕẓ', 'з']].flatMap(([ls, r]) => [...ls].map((l) => [l, r])),
];

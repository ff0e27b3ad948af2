// SPDX-License-Identifier: GPL-3.0-or-later
// Mends a picked name into the Russian form a native reader expects: the Russian
// spelling where a Belarusian or Ukrainian one was picked and the alternates have the
// Russian one, ё where a source has it, capital letters in every word of a name.

import { isCyrillic, russianLooking, ukrainianShape, fromUkrainian } from './russian_name.mjs';

// How a Russian spelling turns into its neighbour's, as [Russian, neighbour, cost]: the
// regular sound correspondences of Belarusian (аканье Вороново → Воранава, яканье Сенно
// → Сянно, дзеканье, цеканье, ў, ы for и after hard consonants, doubled consonants for
// -ье: Уречье → Урэчча) and of Ukrainian (і for о, е in closed syllables: Каменка →
// Кам’янка's ’я, Дрогобыч → Дрогобич, short adjectives Тальное → Тальне, ськ for ск).
// Romanised spellings read back (ы for Ukrainian и: Васыливка) cost more, so that a pair
// of forms is told apart by which way the change is cheaper.
const belarusian = [['о', 'а'], ['е', 'я'], ['е', 'э'], ['е', 'а'], ['е', 'і'], ['жи', 'жы'], ['ши', 'шы'], ['чи', 'чы'],
  ['ри', 'ры'], ['и', 'і'], ['ио', 'ё'], ['ё', 'о'], ['е', 'ё'], ['д', 'дз'], ['т', 'ц'], ['в', 'ў'],
  ['', 'в', 0.5], ['', 'ў'], ['чь', 'ч'], ['чье', 'чча'],
  ['ье', 'ё'], ['щ', 'шч'], ['ый', 'ы'], ['ий', 'і'], ['ой', 'ы'], ['р', 'р']];
const ukrainian = [['о', 'і'], ['е', 'і'], ['и', 'і'], ['ы', 'и'], ['е', 'є'], ['е', 'ї'], ['ё', 'ьо'], ['ё', 'о'],
  ['г', 'ґ'], ['э', 'е'], ['ое', 'е'], ['ая', 'а'], ['ее', 'е'], ['ые', 'і'], ['ие', 'і'], ['ий', 'ій'], ['ый', 'ий'],
  ['ь', ''], ['', '’'], ['', "'"], ['е', '’я'], ['е', "'я"], ['ье', 'и'], ['ье', 'ї'], ['ье', 'я'], ['ч', 'ш'],
  ['с', 'ь'], ['', 'ь'], ['ка', 'ко'], ['за', 'зо'], ['ё', 'е'], ['че', 'чо'], ['же', 'жо'], ['ше', 'шо'], ['ино', 'ине'],
  ['ово', 'ове'], ['о', 'и', 1.5], ['и', 'ы', 1.5],
  ['ы', 'ы'], ['ье', 'ья']];
const pairsOf = { BY: belarusian, UA: ukrainian };

// The least cost of turning `from` into `to` by the pairs (letters left as they are cost
// nothing), or Infinity.
export function changeCost(from, to, pairs) {
  const a = from.toLowerCase(), b = to.toLowerCase();
  const best = Array.from({ length: a.length + 1 }, () => new Array(b.length + 1).fill(Infinity));
  best[0][0] = 0;
  for (let i = 0; i <= a.length; ++i) {
    for (let j = 0; j <= b.length; ++j) {
      const here = best[i][j];
      if (here === Infinity) continue;
      if (i < a.length && j < b.length && a[i] === b[j]) best[i + 1][j + 1] = Math.min(best[i + 1][j + 1], here);
      for (const [r, o, cost = 1] of pairs) {
        if (a.startsWith(r, i) && b.startsWith(o, j) && (r || o)) {
          const [ni, nj] = [i + r.length, j + o.length];
          best[ni][nj] = Math.min(best[ni][nj], here + cost);
        }
      }
    }
  }
  return best[a.length][b.length];
}

// Signs of a Belarusian form in letters Russian shares: ы after hushing consonants (not
// after ц, which Russian writes in endings: Столбцы),
// э after a consonant, ць, ў, і, doubled consonants before a final а, я (Урэчча); not дз,
// which Russian has too (Дзержинск).
export function belarusianShape(s) {
  const low = s.toLowerCase();
  return /[іў]|[жшчщ]ы|[бвгджзклмнпрстфхцчшщ]э|ць|([бвгджзклмнпрстфхцчшщ])\1[ая](?=$|[ -])/.test(low);
}

// The Russian form among the alternates of a place in Belarus or Ukraine whose picked
// name (or one of whose neighbour-language alternates) is that form in the neighbour's
// spelling: Воранава → Вороново, Дрогобич → Дрогобыч, Поштове → Почтовое. A candidate
// must look Russian and change into the other more cheaply than the other into it; the
// cheapest wins. Null where none does. A name of our making (`made`) is measured by the
// Ukrainian form it was made from as well. The candidate has the shape of neither
// neighbour (Домачеве, Вэсэлэ) and no -кый, -гый, -хый, which Russian never writes.
const fold = (s) => s.toLowerCase().replace(/ё/g, 'е');
export function russianOfNeighbour(name, alternates, country, shapeOf, made = false) {
  const pairs = pairsOf[country];
  if (!pairs) return null;
  const cyrillic = [...new Set(alternates.map((a) => a.trim()).filter(isCyrillic))];
  const source = (a) => a !== name && shapeOf(a) && fold(fromUkrainian(a)) === fold(name);
  const others = [name, ...(made ? cyrillic.filter(source) : [])];
  let best = null, bestCost = Infinity;
  for (const r of cyrillic) {
    if (r.toLowerCase() === name.toLowerCase() || !russianLooking(r) || belarusianShape(r) || ukrainianShape(r) ||
        /[кгх]ый(?=$|[ -])/.test(r)) continue;
    for (const o of others) {
      if (r.toLowerCase() === o.toLowerCase() || r[0].toLowerCase() !== o[0].toLowerCase()) continue;
      const there = changeCost(r, o, pairs);
      if (there < Infinity && there < changeCost(o, r, pairs) && there < bestCost) { best = r; bestCost = there; }
    }
  }
  return best;
}

// BGN/PCGN's romanisation of Russian, with ё as ë (yë at a word's start and after a
// vowel or a sign), as GeoNames' Latin alternates write it (Tëploye, Shakhtërsk).
const bgn = {
  а: 'a', б: 'b', в: 'v', г: 'g', д: 'd', ж: 'zh', з: 'z', и: 'i', й: 'y', к: 'k', л: 'l', м: 'm', н: 'n',
  о: 'o', п: 'p', р: 'r', с: 's', т: 't', у: 'u', ф: 'f', х: 'kh', ц: 'ts', ч: 'ch', ш: 'sh', щ: 'shch', ъ: '',
  ы: 'y', ь: '', э: 'e', ю: 'yu', я: 'ya',
};
function romanisedWithYo(s) {
  const low = s.toLowerCase();
  let out = '';
  for (let i = 0; i < low.length; ++i) {
    const c = low[i], prev = low[i - 1] ?? ' ';
    const soft = /[ \-аеёиоуыэюяйъь]/.test(prev);
    if (c === 'е') out += soft ? 'ye' : 'e';
    else if (c === 'ё') out += soft ? 'yë' : 'ë';
    else out += bgn[c] ?? c;
  }
  return out;
}
const latinKey = (s) => s.toLowerCase().replace(/[’'ʼ]/g, '').replace(/[\s-]+/g, ' ');

// The name with ё where a source writes it: a Cyrillic alternate that is the name with
// ё for some е, or (`romanised`: in the former Soviet Union, where GeoNames' Latin
// alternates with ë are that romanisation, not Albanian) a Latin alternate in BGN/PCGN's
// romanisation of such a spelling.
export function withYo(name, alternates, romanised = true) {
  if (!/е/i.test(name)) return name;
  const key = (s) => s.toLowerCase().replace(/ё/g, 'е');
  for (const a of alternates) {
    const s = a.trim();
    if (/ё/i.test(s) && isCyrillic(s) && key(s) === key(name) && s.length === name.length) {
      return [...name].map((c, i) => (/[ёЁ]/.test(s[i]) ? s[i] : c)).join('');
    }
  }
  const latins = new Set(alternates.filter((a) => romanised && /ë/i.test(a)).map(latinKey));
  if (!latins.size) return name;
  // Not in село, which has ё only in its plural (a source's Nove Sëlo).
  const spots = [...name].flatMap((c, i) => (/[еЕ]/.test(c) && !/^сел[оа]?(?=$|[ -])/i.test(name.slice(i - 1)) ? [i] : []));
  for (const i of spots) {
    const variant = name.slice(0, i) + (name[i] === 'Е' ? 'Ё' : 'ё') + name.slice(i + 1);
    if (latins.has(latinKey(romanisedWithYo(variant)))) return variant;
  }
  return name;
}

// Russian writes every word of a place's name with a capital letter (Красный Луч, Новое
// Село, Зелёный Город) except prepositions, conjunctions and "имени" (Тур и Ремети,
// посёлок имени Тельмана), and the generic term of a city district named after an
// island, hills or a river (Васильевский остров, Ленинские горы, Чёрная речка).
const serviceWords = new Set(['на', 'над', 'под', 'при', 'у', 'в', 'во', 'за', 'из', 'до', 'от', 'по', 'с', 'со', 'и',
  'имени', 'о', 'об', 'к']);
const genericWords = new Set(['остров', 'острова', 'горы', 'речка', 'аэродром', 'водохранилище']);
export function capitalised(name) {
  if (/^Старый город$/.test(name)) return name;
  return name.split(' ').map((w, k) => (k > 0 && /^[а-яё][а-яё-]*$/.test(w) && !serviceWords.has(w) && !genericWords.has(w)
    ? w.charAt(0).toUpperCase() + w.slice(1) : w)).join(' ');
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Picks the Russian form of a place's name among its Cyrillic alternates, which GeoNames
// gives without telling the languages apart.

// Letters that Russian never uses but Ukrainian, Belarusian, Serbian, Macedonian,
// Kazakh, Kyrgyz, Mongolian, Tatar, Bashkir and the like do.
const foreignLetters = /[іїєґўјљњћџѓќѕђүұқңғәөһӏӑӓӗӛӝӟӣӥӧӫӯӱӳӵӹҗҙҡҫҭҳҷҹҿԁԃԅԇԉԋԍԏӂӄӈӊӌӎҕҝҟҧҩҵӆ\u0300-\u036f]/i;
const russianOnly = /^[А-Яа-яЁё0-9 \-‐–'’.()]+$/;

export function isCyrillic(s) {
  return /[\u0400-\u04ff]/.test(s);
}

// A spelling Russian may have: its letters only, ъ only before е, ё, ю, я (Bulgarian
// writes it as a vowel), no й before a consonant at a word's start and no word of only
// consonants.
export function russianLooking(s) {
  if (!russianOnly.test(s) || foreignLetters.test(s)) return false;
  const low = s.toLowerCase();
  if (/ъ(?![еёюя])/.test(low)) return false;
  if (/(^|[ \-])[ьъы]/.test(low)) return false;
  if (/(^|[^а-яё])[а-яё]*[ьъ]{2}/.test(low)) return false;
  if (!/[А-ЯЁ]/.test(s[0])) return false;
  return true;
}

const translit = {
  а: ['a'], б: ['b'], в: ['v', 'w'], г: ['g', 'h~'], д: ['d'], е: ['e', 'ye', 'je'], ё: ['e', 'yo', 'jo', 'o'],
  ж: ['zh', 'j', 'z', 'g'], з: ['z', 's'], и: ['i', 'y'], й: ['y', 'i', 'j', ''], к: ['k', 'c', 'ck', 'q'],
  л: ['l'], м: ['m'], н: ['n'], о: ['o'], п: ['p'], р: ['r'], с: ['s', 'c', 'ss'], т: ['t'], у: ['u', 'ou', 'oo', 'w'],
  ф: ['f', 'ph'], х: ['kh', 'h', 'ch', 'x', 'j'], ц: ['ts', 'c', 'z', 'tz', 'tc'], ч: ['ch', 'c', 'tch', 'cz', 'tsch', 'tsh'],
  ш: ['sh', 'sch', 'ch', 's', 'sz'], щ: ['shch', 'sch', 'sc'], ъ: [''], ы: ['y', 'i'], ь: ['', "'"], э: ['e', 'a'],
  ю: ['yu', 'ju', 'iu', 'u'], я: ['ya', 'ja', 'ia', 'a'], ' ': [' '], '-': [' '], "'": [''], '’': [''], '.': [''],
  '(': [''], ')': [''],
};

// The Latin name as compared: lower case, marks removed, punctuation as space.
export function latinKey(s) {
  return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase()
    .replace(/[‘’'`ʼ]/g, '').replace(/[^a-z0-9]+/g, ' ').trim();
}

// How closely a Cyrillic spelling can be read as the Latin one: the least edits over
// the usual ways each letter is written in Latin, per letter of the Latin name.
function distance(cyr, latin) {
  const c = [...cyr.toLowerCase()];
  const n = latin.length;
  // best[j]: edits to spell c[0..i) as latin[0..j)
  let best = new Array(n + 1);
  for (let j = 0; j <= n; ++j) best[j] = j;
  for (const ch of c) {
    const options = translit[ch] ?? [ch];
    const next = new Array(n + 1).fill(Infinity);
    for (let j = 0; j <= n; ++j) {
      if (best[j] === Infinity) continue;
      for (const option of options) {
        const extra = option.endsWith('~') ? 0.5 : 0;
        const o = extra ? option.slice(0, -1) : option;
        // o spelled over latin[j..k) with edits: compare o against each length.
        for (let k = j; k <= Math.min(n, j + o.length + 2); ++k) {
          const cost = best[j] + extra + editDistance(o, latin.slice(j, k));
          if (cost < next[k]) next[k] = cost;
        }
      }
    }
    // insertions of Latin letters without a Cyrillic letter
    for (let j = 1; j <= n; ++j) next[j] = Math.min(next[j], next[j - 1] + 1);
    best = next;
  }
  return best[n];
}

function editDistance(a, b) {
  if (a === b) return 0;
  const m = a.length, n = b.length;
  if (!m) return n;
  if (!n) return m;
  let prev = Array.from({ length: n + 1 }, (_, j) => j);
  for (let i = 1; i <= m; ++i) {
    const cur = [i];
    for (let j = 1; j <= n; ++j)
      cur[j] = Math.min(prev[j] + 1, cur[j - 1] + 1, prev[j - 1] + (a[i - 1] === b[j - 1] ? 0 : 1));
    prev = cur;
  }
  return prev[n];
}

function similarity(cyr, latins) {
  let bestScore = 0;
  for (const l of latins) {
    if (!l) continue;
    const d = distance(cyr.replace(/[-‐–]/g, ' '), l);
    bestScore = Math.max(bestScore, 1 - d / Math.max(l.length, 1));
  }
  return bestScore;
}

// What Russian writes and its neighbours rarely do: a soft sign (not before о, where
// Bulgarian has it too, nor in the Ukrainian -ськ, -ць), э at a word's start or after a
// vowel, ё, й, ы, hyphens between the words of a foreign name. Places of the former
// Soviet Union have their own Russian names, so there э after a consonant is
// Belarusian, and abroad mostly Belarusian too.
const formerSoviet = new Set(['RU', 'UA', 'BY', 'KZ', 'UZ', 'KG', 'TJ', 'TM', 'AZ', 'AM', 'GE', 'MD', 'LT', 'LV', 'EE']);
function russianFeatures(s, country) {
  const low = s.toLowerCase();
  const home = formerSoviet.has(country);
  let bonus = 0;
  const ukrainian = /[сцз]ьк|ць(?![а-яё])|ньо|льо|шч|[бвгджзклмнпрстфхцчш]ь[бвгджзклмнпрстфхцчш]ьк/;
  if (ukrainian.test(low)) bonus -= 0.3;
  else if (/ь(?!о)/.test(low)) bonus += 0.15;
  if (/(^|[ -аеиоуыэюяё])э/.test(low)) bonus += 0.15;
  else if (/э/.test(low)) bonus -= 0.2;
  if (/ий[бвгджзклмнпрстфхцчшщ]/.test(low)) bonus -= 0.1;
  if (/ё/.test(low)) bonus += 0.1;
  if (/й/.test(low)) bonus += 0.05;
  if (home && /ы/.test(low)) bonus += 0.1;
  // Russian writes и, а, у after ж, ш, ч, щ; Belarusian ы, я, ю.
  if (/[жшчщ][ыяю]/.test(low)) bonus -= 0.2;
  if (/-/.test(low)) bonus += 0.1;
  // Russian adjectives keep their full endings (Рубежное, Попасная), Ukrainian ones
  // shorten them (Рубіжне, Попасна); Ukrainian -ів, -ив stand for Russian -ов, -ев.
  if (home && /(ое|ая|ые|ый|ой|ий)(?![а-яё])/.test(low)) bonus += 0.1;
  if (country === 'UA' && /и[вр](?![а-яё])/.test(low)) bonus -= 0.15;
  if (/ /.test(low)) bonus -= 0.05;
  if (/(^|[ -])е/.test(low)) bonus -= 0.1;
  return bonus;
}

// The Russian name among `alternates` (GeoNames' alternate names of the place, its
// name and ASCII name), or null when none looks Russian.
// The usual romanisation of Russian (ы y, и i, й y, х kh, ц ts, щ shch...), which
// GeoNames gives many places of the former Soviet Union as their name or alternate.
const strict = {
  а: 'a', б: 'b', в: 'v', г: 'g', д: 'd', е: 'e', ё: 'e', ж: 'zh', з: 'z', и: 'i', й: 'y', к: 'k', л: 'l',
  м: 'm', н: 'n', о: 'o', п: 'p', р: 'r', с: 's', т: 't', у: 'u', ф: 'f', х: 'kh', ц: 'ts', ч: 'ch', ш: 'sh',
  щ: 'shch', ъ: '', ы: 'y', ь: '', э: 'e', ю: 'yu', я: 'ya',
};
function romanised(s) {
  return latinKey([...s.toLowerCase()].map((c) => strict[c] ?? c).join(''));
}

export function russianName({ name, asciiName, alternates, country }) {
  const seen = new Map();
  for (const a of [name, ...alternates]) {
    const s = a.trim();
    if (!isCyrillic(s) || !russianLooking(s)) continue;
    const key = s.toLowerCase();
    if (!seen.has(key)) seen.set(key, s);
  }
  const candidates = [...seen.values()];
  if (candidates.length === 0) return null;
  if (candidates.length === 1) return candidates[0];
  const latins = [...new Set([latinKey(name), latinKey(asciiName)])].filter(Boolean);
  const latinAlternates = new Set(alternates.filter((a) => /^[\x20-\x7e]+$/.test(a)).map(latinKey));
  const formerSovietPlace = formerSoviet.has(country);
  const others = candidates.map((c) => c.toLowerCase());
  const allCyrillic = [...new Set(alternates.filter(isCyrillic).map((a) => a.trim().toLowerCase()))];
  let best = null, bestScore = -Infinity;
  for (const c of candidates) {
    const low = c.toLowerCase();
    // Close to the Latin name, and to the other Cyrillic spellings (inflected forms
    // and neighbouring languages cluster round the Russian one).
    const sim = similarity(c, latins);
    let near = 0;
    for (const o of others) if (o !== low) near += 1 - editDistance(low, o) / Math.max(low.length, o.length);
    near /= Math.max(others.length - 1, 1);
    let score = sim + 0.5 * near + russianFeatures(c, country);
    // Forms made from the Russian one: inflected (Москве, Москвы beside Москва; Киеву,
    // Киевом beside Киев) and with a word of another language added (Одесса ош,
    // Саратов балһсн).
    const stem = low.replace(/[аяь]$/, '');
    let inflected = 0, derived = false;
    for (const o of allCyrillic) {
      if (o === low) continue;
      if (o.startsWith(stem) && /^(а|я|у|ю|е|ы|и|ом|ем|ой|ей)$/.test(o.slice(stem.length))) ++inflected;
      if (o.startsWith(low + ' ') && !o.slice(low.length + 1).includes(' ')) derived = true;
    }
    score += 0.15 * Math.min(inflected, 2) + (derived ? 0.4 : 0);
    if (formerSovietPlace) {
      const r = romanised(c);
      if (latins.includes(r)) score += 0.3;
      else if (latinAlternates.has(r)) score += 0.15;
    }
    if (score > bestScore + 1e-9) { best = c; bestScore = score; }
  }
  return best;
}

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
// consonants. Only Russia's own names (Yakut Ытык-Кюёль) start a word with ы.
export function russianLooking(s, country = '') {
  if (!russianOnly.test(s) || foreignLetters.test(s)) return false;
  const low = s.toLowerCase();
  if (/ъ(?![еёюя])/.test(low)) return false;
  if (/(^|[ \-])[ьъ]/.test(low) || (country !== 'RU' && /(^|[ \-])ы/.test(low))) return false;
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

// Spellings Russian prefers where a neighbour writes the same name otherwise: the second
// of each pair stands in the Russian form where the first stands in the other (Гродна →
// Гродно and Мазыр → Мозырь, Belarusian а for o; Черкасы → Черкассы, Брюсель →
// Брюссель; Абужа → Абуджа; Клаипеда → Клайпеда; Вилнюс → Вильнюс; Черновци →
// Черновцы). Each kind was kept only where it picked the .mo's name more often than not
// (х for г lost: Хобарт, Розенхайм).
function russianizes(other, cand, country) {
  const o = [...other], c = [...cand];
  const memo = new Map();
  const go = (i, j) => {
    const key = i * 1000 + j;
    if (memo.has(key)) return memo.get(key);
    let ok = false;
    if (i === o.length && j === c.length) ok = true;
    else {
      const a = o[i], b = c[j];
      if (i < o.length && j < c.length && a === b) ok = go(i + 1, j + 1);
      if (!ok && i < o.length && j < c.length) {
        // Belarusian writes a final unstressed о as а (Гродна); elsewhere -а, -о are
        // endings of their own (Вологда, Вологдо).
        const swap = (a === 'а' && b === 'о' && (j < c.length - 1 || country === 'BY')) ||
          (a === 'и' && b === 'й' && /[аеиоуэюя]/.test(c[j - 1] ?? '')) || (a === 'у' && b === 'ю') ||
          (a === 'и' && b === 'ы' && c[j - 1] === 'ц');
        if (swap) ok = go(i + 1, j + 1);
      }
      if (!ok && j < c.length) {
        // Soft л and a final ь are Russian against Belarusian and Lithuanian forms; abroad
        // they are not (Вуперталь, Хобарт): measured on the .mo's names.
        const inserted = (b === 'с' && c[j - 1] === 'с') || (b === 'д' && c[j + 1] === 'ж') ||
          (b === 'ь' && c[j - 1] === 'л' && formerSoviet.has(country)) || (b === 'ь' && j === c.length - 1 && country === 'BY');
        if (inserted) ok = go(i, j + 1);
      }
      if (!ok && i < o.length && a === 'и' && o[i + 1] === 'у' && c[j] === 'ю') ok = go(i + 2, j + 1);
    }
    memo.set(key, ok);
    return ok;
  };
  return other !== cand && go(0, 0);
}

// A Ukrainian spelling in the letters Russian has (Дніпро → Днипро): Ukrainian, not the
// Russian name.
function ukrainianLetters(s) {
  return s.toLowerCase().replace(/[іїи]/g, 'и').replace(/є/g, 'е').replace(/ґ/g, 'г').replace(/[’'ʼ]/g, '');
}

// The Russian form of a Ukrainian name, for a place whose alternates give none: the
// endings and words that differ (Троїцьке → Троицкое, Угринів → Угринов, Велика
// Новосілка → Великая Новоселка), then the letters (і, ї → и; є → е; ґ → г).
const ukrainianWords = new Map(Object.entries({
  великий: 'великий', велика: 'великая', великі: 'великие', велике: 'великое', малий: 'малый', мала: 'малая',
  малі: 'малые', білі: 'белые', мале: 'малое', новий: 'новый', нова: 'новая', нові: 'новые', нове: 'новое', старий: 'старый',
  стара: 'старая', старі: 'старые', старе: 'старое', верхній: 'верхний', верхня: 'верхняя', верхні: 'верхние',
  нижній: 'нижний', нижня: 'нижняя', нижні: 'нижние', середній: 'средний', середня: 'средняя', біла: 'белая',
  білий: 'белый', біле: 'белое', червоний: 'красный', червона: 'красная', червоне: 'красное', зелений: 'зеленый',
  зелена: 'зеленая', зелене: 'зеленое', 'кам’янка': 'каменка', "кам'янка": 'каменка',
}));
export function fromUkrainian(name) {
  const word = (w) => {
    const low = w.toLowerCase();
    let r = ukrainianWords.get(low);
    if (!r) {
      // Ukrainian козак is Russian казак (Козацьке → Казацкое). Кам’янка, Знам’янка:
      // Russian камен-, знамен-; after a labial the apostrophe has
      // no Russian letter (Крупʼянське → Крупянское).
      r = low.replace(/^(кам|знам)[’'ʼ]ян([еа])$/, '$1енн$2').replace(/^(кам|знам)[’'ʼ]ян/, '$1ен')
        .replace(/([бпвмф])[’'ʼ](?=[яюєї])/g, '$1').replace(/[’'ʼ](?=[яюєї])/g, 'ь').replace(/нна$/, 'нная')
        .replace(/^під/, 'под').replace(/коза([цчк])/g, 'каза$1').replace(/^олекс/, 'алекс').replace(/біл/g, 'бел').replace(/світл/g, 'светл')
        .replace(/віль/g, 'воль').replace(/ніж/g, 'неж').replace(/сілка$/, 'селка').replace(/річ/g, 'реч')
        .replace(/гір/g, 'гор').replace(/піль$/, 'поль').replace(/([бвдлмнпрст])ір$/, '$1ор')
        .replace(/([сцз])ьк/g, '$1к')
        .replace(/(ск|цк|зк)е$/, '$1ое').replace(/(ск|цк|зк)а$/, '$1ая')
        .replace(/([бвгдзклмнпрстфхчшщж])не$/, '$1ное').replace(/([ое])ве$/, '$1во').replace(/[иі]єве$/, 'иево')
        .replace(/[иі]не$/, 'ино').replace(/ця$/, 'ца')
        // A doubled consonant before я is Russian -ье (Заріччя → Заречье); ці at the end
        // and Ukrainian ци are цы (Романківці → Романковцы, Циблі → Цыбли); a plural's
        // final и after a hard consonant is ы (Великі Мости → Великие Мосты).
        .replace(/([бвгджзклмнпрстфхцчшщ])\1я$/, '$1ье').replace(/івці$/, 'овцы').replace(/ївці$/, 'евцы')
        .replace(/ці$/, 'цы').replace(/ци/g, 'цы').replace(/([бвдзмнпрстф])и$/, '$1ы')
        // Ukrainian іїв is Russian еев after the names in -ей, after a vowel and р ьев,
        // иев else (Матвіївка → Матвеевка, Григоріївка → Григорьевка, Софіївка → Софиевка).
        .replace(/([аеиоуіюя])ріїв/, '$1рьев').replace(/(андр|матв|олекс|алекс|тимоф|єрем|серг|федос|мойс|горд|корн)іїв/, '$1еев')
        .replace(/іїв/, 'иев')
        .replace(/([чшщжцй])ів(ка)?$/, '$1ев$2').replace(/ївка$/, 'евка')
        .replace(/івка$/, 'овка').replace(/ів$/, 'ов')
        .replace(/ьо/g, 'ё').replace(/[ії]/g, 'и').replace(/є/g, 'е').replace(/ґ/g, 'г').replace(/[’'ʼ]/g, '');
    }
    return w.charAt(0) !== low.charAt(0) ? r.charAt(0).toUpperCase() + r.slice(1) : r;
  };
  return name.split(/([ -])/).map((part) => (/[ -]/.test(part) ? part : word(part))).join('');
}

// Ukraine's romanisation read back into Ukrainian letters (Lebedyn → Лебедин, Yahotyn →
// Яготин), for fromUkrainian.
export function fromUkrainianRomanised(latin) {
  const table = [['shch', 'щ'], ['zgh', 'зг'], ['zh', 'ж'], ['kh', 'х'], ['ts', 'ц'], ['ch', 'ч'], ['sh', 'ш'],
    ['yu', 'ю'], ['ya', 'я'], ['ye', 'є'], ['yi', 'ї'], ['iu', 'ю'], ['ia', 'я'], ['ie', 'є'], ['a', 'а'], ['b', 'б'],
    ['v', 'в'], ['h', 'г'], ['g', 'ґ'], ['d', 'д'], ['e', 'е'], ['z', 'з'], ['y', 'и'], ['i', 'і'], ['k', 'к'],
    ['l', 'л'], ['m', 'м'], ['n', 'н'], ['o', 'о'], ['p', 'п'], ['r', 'р'], ['s', 'с'], ['t', 'т'], ['u', 'у'],
    ['f', 'ф'], ["'", 'ь'], ['’', 'ь']];
  return latin.split(/([ -])/).map((w) => {
    if (/[ -]/.test(w)) return w;
    // A final -yi is -ий, an i after a vowel й (Pervomaiskyi → Первомайський).
    let low = w.toLowerCase().replace(/yi$/, '\u0000').replace(/([aeiouy])i/g, '$1\u0001'), out = '';
    while (low) {
      if (low[0] === '\u0000' || low[0] === '\u0001') {
        out += low[0] === '\u0000' ? 'ий' : 'й';
        low = low.slice(1);
        continue;
      }
      const hit = table.find(([l]) => low.startsWith(l));
      if (!hit) return null;
      out += hit[1];
      low = low.slice(hit[0].length);
    }
    return out.charAt(0).toUpperCase() + out.slice(1);
  }).join('');
}

// Kazakh letters that Russian writes otherwise (Ақтау → Актау).
export function fromKazakh(name) {
  const map = { ә: 'а', ғ: 'г', қ: 'к', ң: 'н', ө: 'о', ұ: 'у', ү: 'у', һ: 'х', і: 'и', Ә: 'А', Ғ: 'Г', Қ: 'К', Ң: 'Н',
    Ө: 'О', Ұ: 'У', Ү: 'У', Һ: 'Х', І: 'И' };
  return [...name].map((c) => map[c] ?? c).join('');
}

// The usual romanisation of Russian read back (Maloye Ganyushkino → Малое Ганюшкино), for
// places of the former Soviet Union that GeoNames gives in Latin letters only.
export function fromRomanised(latin) {
  const words = latin.split(/([ -])/);
  const vowels = 'aeiouy';
  return words.map((w) => {
    if (/[ -]/.test(w)) return w;
    const low = w.toLowerCase();
    if (!/^[a-zë']+$/.test(low)) return null;
    let out = '';
    for (let i = 0; i < low.length;) {
      const rest = low.slice(i);
      const prev = i > 0 ? low[i - 1] : '';
      const table = [['shch', 'щ'], ['kh', 'х'], ['ts', 'ц'], ['ch', 'ч'], ['sh', 'ш'], ['zh', 'ж'], ['yu', 'ю'],
        ['ya', 'я'], ['yo', 'ё'], ['yë', 'ё'], ['ë', 'ё'], ['ye', vowels.includes(prev) || i === 0 ? 'е' : 'ье']];
      const hit = table.find(([l]) => rest.startsWith(l));
      if (hit) { out += hit[1]; i += hit[0].length; continue; }
      const c = low[i];
      if (c === 'y') out += vowels.includes(prev) && prev !== '' ? 'й' : (i === low.length - 1 && prev === 'i' ? 'й' : 'ы');
      else if (c === "'") out += 'ь';
      else if (c === 'e' && (i === 0 || vowels.includes(prev))) out += 'э';
      else out += { a: 'а', b: 'б', v: 'в', g: 'г', d: 'д', e: 'е', z: 'з', i: 'и', k: 'к', l: 'л', m: 'м', n: 'н', o: 'о',
        p: 'п', r: 'р', s: 'с', t: 'т', u: 'у', f: 'ф', h: 'х', c: 'ц', j: 'й', w: 'в', x: 'кс', q: 'к' }[c] ?? '?';
      i += 1;
    }
    out = out.replace(/ыы$/, 'ый').replace(/ии$/, 'ий');
    return out.charAt(0).toUpperCase() + out.slice(1);
  }).join('');
}

// The Baltic states' Latin names are their own languages', not romanised Russian
// (Raseiniai is Расейняй, not Расеиниаи): the transcription rule takes them.
export const baltic = new Set(['LT', 'LV', 'EE']);

// Where no alternate is Russian: the Russian form made from a Ukrainian or Kazakh
// alternate, or read back from a Russian romanisation; null when none looks Russian.
export function madeRussianName({ name: given, alternates, country }) {
  const made = [];
  // ’ is the soft sign in GeoNames' romanised Russian (Vol’nyy Aul), an ejective or a
  // letter's mark elsewhere (Armenian Getap’, Uzbek Do’stlik).
  const name = ['RU', 'KZ', 'KG'].includes(country) ? given.replace(/[’ʼ]/g, "'") : given;
  // Ukrainian alternates, not Belarusian ones (ы, ў, э).
  if (country === 'UA')
    for (const a of alternates) if (isCyrillic(a) && /[іїєґ’']/i.test(a) && !/[ыўэ]/i.test(a)) made.push(fromUkrainian(a.trim()));
  if (country === 'KZ') for (const a of alternates) if (isCyrillic(a) && /[әғқңөұүһі]/i.test(a)) made.push(fromKazakh(a.trim()));
  if (country === 'UA' && /^[A-Za-z'’ -]+$/.test(name)) {
    const u = fromUkrainianRomanised(name);
    if (u && !u.includes('null')) made.push(fromUkrainian(u));
  } else if (formerSoviet.has(country) && !baltic.has(country) && country !== 'BY' && /^[A-Za-zËë' -]+$/.test(name)) {
    const r = fromRomanised(name);
    if (r && !r.includes('?') && !r.includes('null')) made.push(r);
  }
  return made.find((m) => russianLooking(m)) ?? null;
}

export function russianName({ name, asciiName, alternates, country }) {
  const seen = new Map();
  for (const a of [name, ...alternates]) {
    const s = a.trim();
    if (!isCyrillic(s) || !russianLooking(s, country)) continue;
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
    if (others.some((o) => russianizes(o, low, country))) score += 0.35;
    // Its likeness to the Latin name, the Ukrainian one romanised, says nothing then.
    const ukrainian = country === 'UA' && allCyrillic.some((o) => o !== low && /[іїєґ]/.test(o) && ukrainianLetters(o) === low);
    if (ukrainian) score -= 0.4 + sim / 2;
    // Abroad, Ukrainian mostly writes a name as Russian does (Пекін, Каїр, Делі): its
    // spelling in Russian letters backs a candidate.
    const plain = (t) => t.replace(/ы/g, 'и').replace(/ё/g, 'е').replace(/ь/g, '');
    if (!formerSovietPlace &&
        allCyrillic.some((o) => /[іїєґ]/.test(o) && plain(ukrainianLetters(o)) === plain(low))) score += 0.5;
    if (formerSovietPlace && !ukrainian) {
      const r = romanised(c);
      if (latins.includes(r)) score += 0.3;
      else if (latinAlternates.has(r)) score += 0.15;
    }
    if (score > bestScore + 1e-9) { best = c; bestScore = score; }
  }
  return best;
}

// A Ukrainian form written in the letters Russian has (Великодолинське, Усатове,
// Веселинове, Зарічне): its letters or the endings of its words.
// Also the apostrophe (Кам’янка), the short adjectives (Тальне, Водяне, Кобылецка
// Поляна) and the romanised Ukrainian read back into Russian letters (Жыдачив).
const ukrainianEnding = /(?:[сцз]ьк(?:е|а|ий)|[оеє]ве|[^аеиоуыэюяё]ине|[бвгджзклмнпрстфхчшщь]не|[ая]не|[^аеиоуыэюяё][іи]в|[^аеиоуыэюяё]?[иії]вка|ьо)(?=$|[ -])|[сцз]ка(?= )|[жшч]ы/;
export function ukrainianShape(s) {
  return /[іїєґ’'ʼ]/i.test(s) || ukrainianEnding.test(s.toLowerCase());
}

// The Russian form of a name of that shape: an alternate that reads as fromUkrainian's
// form ("ru", a source's), else fromUkrainian's own ("made"); null where it does not
// look Russian. Ukrainian -ове is Russian -ово after a surname (Усатове, Усатово) and
// -овое in an adjective (Трудове, Трудовое): an alternate tells which.
export function russianOfUkrainian(name, alternates) {
  const made = fromUkrainian(name);
  if (made === name || !russianLooking(made)) return null;
  const key = (s) => s.toLowerCase().replace(/[ёë]/g, 'е');
  const forms = [made, made.replace(/([ое])во$/, '$1вое')];
  for (const form of forms) {
    const found = alternates.find((a) => isCyrillic(a) && key(a.trim()) === key(form));
    if (found && russianLooking(found.trim())) return { name: found.trim(), kind: 'ru' };
    if (found) return { name: form, kind: 'ru' };
  }
  return { name: made, kind: 'made' };
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Russian practical transcription of a place's Latin name, for places that no source
// gives in Russian: one rule per source language (the tables in transcribe_west.mjs and
// transcribe_east.mjs), chosen by the country (and a province where it speaks another
// language). The result is marked "transcribed" in the atlas: it is how a careful Russian
// writer would spell the name by the usual rules, not a name found in print.

import { west } from './transcribe_west.mjs';
import { east } from './transcribe_east.mjs';

// Words Russian leaves in lower case inside a name (Рио-де-Жанейро, Эль-Кувейт's эль
// only at the start), and how the words are joined: by hyphens, as Russian writes a
// foreign name of several words (Сан-Хосе, Форт-Уэрт, Кирьят-Ата).
const particles = new Set(['де', 'дель', 'ла', 'ле', 'лас', 'лос', 'да', 'ду', 'дус', 'дос', 'ди', 'дей', 'дю',
  'эль', 'эд', 'эр', 'эс', 'эш', 'эт', 'эз', 'эн', 'ад', 'аль', 'ан', 'ар', 'ас', 'ат', 'аш', 'аз', 'ха',
  'и', 'у', 'на', 'ам', 'им', 'ин', 'оф', 'сюр', 'су', 'дер', 'ден', 'дем', 'дас', 'э']);

function tidy(word) {
  // Russian spelling after ж, ш, ч, щ, ц; no doubled soft or hard signs.
  return word.replace(/([жшчщ])ы/g, '$1и').replace(/([жшчщ])я/g, '$1а').replace(/([жшчщ])ю/g, '$1у')
    .replace(/ьь/g, 'ь').replace(/йй/g, 'й').replace(/ь(?=[ьъ])/g, '').replace(/[ъ]$/, '')
    .replace(/^[ьъ]/, '');
}

// The Russian form of `latin` in `country` (and region `admin1`), or null where there is
// no rule for the country or a letter is left that the rule does not know.
export function transcribe(latin, country, admin1 = '') {
  const lang = languageOf(country, admin1);
  const rule = lang && (west[lang] ?? east[lang]);
  if (!rule) return null;
  // The name without a qualifier (Kempten (Allgäu), Reichenbach/Vogtland, Mianzhu,
  // Deyang, Sichuan; Wenshan City): the region beside it says where.
  let bare = latin.replace(/\s*\(.*?\)\s*/g, ' ').split(/[\/,]/)[0];
  if (lang === 'pinyin') bare = bare.replace(/\s+(City|County)$/i, '');
  const words = bare.trim().split(/[\s\-‐–]+/).filter(Boolean);
  if (!words.length) return null;
  const joined = rule.words ? rule.words(words) : words;
  const out = [];
  for (const [k, w] of joined.entries()) {
    // A letter with a mark the rule does not know (ẕ, z̧, ẖ) is read as the bare letter.
    let r = rule.word(w.toLowerCase(), k, joined.length);
    if (typeof r !== 'string' || /[^а-яё\- ]/.test(r))
      r = rule.word(w.toLowerCase().normalize('NFD').replace(/[\u0300-\u036f]/g, ''), k, joined.length);
    if (r === null || r === undefined) return null;
    r = r.split('-').map(tidy).join('-');
    if (/[^а-яё\- ]/.test(r) || !/[а-яё]/.test(r)) return null;
    out.push(r);
  }
  const glue = rule.glue ?? '-';
  const parts = out.join(glue === '-' ? '-' : '\u0000').split('-');
  return parts.map((part, j) => (j > 0 && j < parts.length - 1 && particles.has(part)
    ? part : part.charAt(0).toUpperCase() + part.slice(1))).join('-').replace(/\u0000(.)/g, (m, c) => c);
}

// The source language of a country's Latin place names as GeoNames writes them.
const byCountry = {
  english: 'US CA GB AU NZ IE JM TT BS BB BZ GY FJ GU AG DM GD KN LC VC BM KY VI MP AS',
  german: 'DE AT LI',
  spanish: 'ES MX CO VE AR PE CL EC GT CU BO DO HN PY SV NI CR PA UY GQ PH',
  portuguese: 'BR PT AO MZ CV GW ST TL',
  french: 'FR BE HT CI SN CM CD CG BJ BF ML NE TD GA GN TG MG RE MQ GP GF NC PF MC BI RW CF DJ KM SC MU YT LU',
  italian: 'IT SM VA',
  polish: 'PL',
  turkish: 'TR CY',
  lithuanian: 'LT',
  latvian: 'LV',
  estonian: 'EE',
  pinyin: 'CN',
  japanese: 'JP',
  korean: 'KR KP',
  vietnamese: 'VN',
  hebrew: 'IL PS',
  arabic: 'EG SA IQ SY JO YE OM AE KW QA BH LY SD',
  arabicFrench: 'DZ MA TN MR LB',
  persian: 'IR AF TJ',
  uzbek: 'UZ',
  azerbaijani: 'AZ',
  turkmen: 'TM',
  southAsian: 'IN PK BD NP LK BT MV',
  malay: 'ID MY BN SG',
  romanised: 'GE AM MN KG TH MM KH LA HK MO TW LR ZA ZW ZM MW BW NA SZ LS UG KE TZ GH NG SL GM SS ER ET SO PG SB VU',
};
const countryLanguage = new Map();
for (const [lang, list] of Object.entries(byCountry)) for (const c of list.split(' ')) countryLanguage.set(c, lang);

export function languageOf(country, admin1) {
  if (country === 'CA' && admin1 === '10') return 'french';  // Quebec
  if (country === 'BE' && ['VLG', 'VLI'].includes(admin1)) return null;  // Flanders: Dutch
  return countryLanguage.get(country) ?? null;
}

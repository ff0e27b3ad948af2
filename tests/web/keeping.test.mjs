// SPDX-License-Identifier: GPL-3.0-or-later
// The page as people keep it, in Debian's Chromium: a download cut or changed on the way
// is never kept; the birth lives in the address (reload, Back, a link, "Поделиться"); a
// refused field and its message come into view; waiting shows; long pastes stay in
// their boxes; a failed download says why; the address is read as data under the page's
// script policy.
//   node --test keeping.test.mjs   (LUNOVID_SITE, LUNOVID_CLI name other folders)
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { after, before, test } from 'node:test';
import { cliPath, openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';
import { shownAnswer, typeBirth } from './typing.mjs';

const cli = (...args) => execFileSync(cliPath, args, { encoding: 'utf8' });

let server;
before(async () => {
  server = await serve(siteDir);
});
after(async () => {
  await server?.close();
});

// A browser of its own for each test: its caches, service worker and routes start empty.
async function withPage(options, body) {
  const browser = await openBrowser(options.context ?? {});
  try {
    if (options.route) await options.route(browser.context);
    const page = await browser.context.newPage();
    if (options.viewport) await page.setViewportSize(options.viewport);
    const errors = [];
    page.on('pageerror', (e) => errors.push(e));
    await page.goto(new URL(options.address ?? '', server.url).href);
    await pageReady(page);
    await body(page, browser.context);
    assert.deepEqual(errors, [], 'no error in the page');
  } finally {
    await browser.close();
  }
}

const check = async (file) => {
  const line = (await readFile(path.join(siteDir, 'checks.txt'), 'utf8')).split('\n').find((l) => l.startsWith(`${file} `));
  const [, length, digest] = line.split(' ');
  return { length: Number(length), digest };
};

// The copies of a file the page's caches hold: their lengths.
const keptLengths = (page, file) => page.evaluate(async (file) => {
  const lengths = [];
  for (const name of await caches.keys()) {
    const copy = await (await caches.open(name)).match(new URL(file, location.href).href);
    if (copy) lengths.push((await copy.arrayBuffer()).byteLength);
  }
  return lengths;
}, file);

const PART = 'atlas/d0bdd0be.bin';  // "но": Новосибирск
const damages = {
  cut: (body) => body.subarray(0, Math.floor(body.length / 2)),
  changed: (body) => Buffer.concat([body.subarray(0, 100), Buffer.from([body[100] ^ 0xff]), body.subarray(101)]),
  // A network's login page handed over with 200 in the file's place.
  replaced: () => Buffer.from('<html><body>Войдите в сеть</body></html>'),
};

test('an atlas part cut or changed on the way is never kept: fetched again, or "повторите" with a retry', async () => {
  const { length } = await check(PART);
  for (const [name, damage] of Object.entries(damages)) {
    for (const badResponses of [1, Infinity]) {
      let bad = badResponses;
      const route = (context) => context.route(`**/${PART}`, async (r) => {
        const response = await r.fetch();
        const body = await response.body();
        await r.fulfill({ response, body: bad-- > 0 ? damage(body) : body });
      });
      await withPage({ route }, async (page) => {
        await page.evaluate(() => navigator.serviceWorker.ready);
        await page.locator('#place').focus();
        await page.keyboard.type('новосиб');
        const label = 'Новосибирск, Новосибирская область, Россия';
        const where = `${name}, ${badResponses} bad`;
        if (badResponses === 1) {
          // Dropped and fetched again at once: the place is found.
          await page.locator('#places [role=option]', { hasText: label }).first().waitFor();
          assert.equal(await page.locator('#place-status').innerText(), '', where);
        } else {
          await page.locator('#place-retry').waitFor();
          assert.equal(await page.locator('#place-status').innerText(),
            'Места, начинающиеся с этих букв, не загрузились: файл пришёл повреждённым. Повторите или введите широту и долготу.', where);
          for (const l of await keptLengths(page, PART)) assert.equal(l, length, `${where}: a bad copy kept`);
          // The network mends: "Повторить" finds the place.
          bad = 0;
          await page.locator('#place-retry').click();
          await page.locator('#places [role=option]', { hasText: label }).first().waitFor();
          assert.equal(await page.locator('#place-retry').isHidden(), true, where);
        }
        // What is kept is the site's file.
        await page.waitForFunction(async (file) => (await caches.match(file)) !== undefined, PART);
        for (const l of await keptLengths(page, PART)) assert.equal(l, length, where);
      });
    }
  }
});

test('a copy kept before the checks, or changed in the cache, is dropped and fetched again', async () => {
  await withPage({}, async (page) => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    // A damaged copy in the page's data cache, as an older page kept it.
    await page.evaluate(async (file) => {
      const name = (await caches.keys()).find((n) => n.startsWith('lunovid-data-'));
      await (await caches.open(name)).put(new URL(file, location.href).href, new Response('cut'));
    }, PART);
    await typeBirth(page, { date: '15.07.1985', time: '12:00',
      place: { typed: 'новосиб', label: 'Новосибирск, Новосибирская область, Россия' } });
    assert.equal((await shownAnswer(page)).lunarDay,
      JSON.parse(cli('--date', '15.07.1985', '--time', '12:00', '--place', 'Новосибирск, Новосибирская область, Россия',
        '--json')).lunarDay);
    for (const l of await keptLengths(page, PART)) assert.equal(l, (await check(PART)).length);
  });
});

test('the birth lives in the address: reload, Back and Forward, a copied link and "Поделиться" show it again', async () => {
  const context = { permissions: ['clipboard-read', 'clipboard-write'] };
  await withPage({ context }, async (page, browserContext) => {
    await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55,75', lon: '37.62', zone: '+03:00' });
    const first = await shownAnswer(page);
    const firstAddress = new URL(page.url());
    assert.deepEqual(Object.fromEntries(firstAddress.searchParams),
      { date: '08.03.1990', time: '12:00', lat: '55,75', lon: '37.62', zone: '+03:00' });

    // A place picked: the address names it by its label.
    await page.goto(server.url);
    await pageReady(page);
    const label = 'Новосибирск, Новосибирская область, Россия';
    await typeBirth(page, { date: '15.07.1985', time: '12:00', place: { typed: 'новосиб', label } });
    const second = await shownAnswer(page);
    const secondAddress = new URL(page.url());
    assert.equal(secondAddress.searchParams.get('place'), label);
    assert.equal(secondAddress.searchParams.has('lat'), false, 'the place brings its coordinates');
    assert.equal(secondAddress.searchParams.has('zone'), false, 'and its zone');

    await page.reload();
    await pageReady(page);
    assert.deepEqual(await shownAnswer(page), second, 'reload');
    assert.equal(await page.locator('#place').inputValue(), 'Новосибирск');
    assert.equal(await page.locator('#zone-source').innerText(), 'Asia/Novosibirsk, летнее время');

    // Back to the page as it was opened before the second birth: empty.
    await page.goBack();
    await page.waitForFunction(() => document.getElementById('date').value === '');
    assert.equal(page.url(), server.url);
    assert.equal(await page.locator('#result').innerText(), '');
    await page.goBack();
    await page.waitForFunction(() => document.getElementById('date').value === '08.03.1990');
    await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
    assert.deepEqual(await shownAnswer(page), first, 'Back');
    assert.equal(await page.locator('#lat').inputValue(), '55,75');
    await page.goForward();
    await page.goForward();
    await page.waitForFunction(() => document.getElementById('date').value === '15.07.1985');
    await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
    assert.deepEqual(await shownAnswer(page), second, 'Forward');

    // The sex goes into the address too.
    await page.locator('input[value=female]').check();
    await page.locator('#compute').click();
    await page.waitForFunction(() => new URLSearchParams(location.search).get('sex') === 'female');
    await page.reload();
    await pageReady(page);
    assert.equal(await page.locator('input[value=female]').isChecked(), true, 'reload keeps the sex');
    assert.deepEqual(await shownAnswer(page), second);
    const shared = page.url();

    // "Поделиться" copies the link (this Chromium has no system sharing); opened
    // elsewhere, the link shows the same birth.
    assert.equal(await page.evaluate(() => 'share' in navigator), false);
    await page.locator('#share').click();
    await page.locator('#share-status', { hasText: 'Ссылка скопирована' }).waitFor();
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(copied, shared);
    const other = await browserContext.newPage();
    await other.goto(copied);
    await pageReady(other);
    assert.deepEqual(await shownAnswer(other), second, 'the link');
  });
});

test('an address is read as data: markup stays text, what does not parse gets its field\'s message', async () => {
  const cases = [
    { address: '?date=<img src=x onerror="window.pwned=1">&time=12:00&lat=55&lon=37&zone=3', field: 'date',
      message: 'Дата введена не полностью: «<img src=x onerror="window.pwned=1">». Введите дату рождения в виде ДД.ММ.ГГГГ' },
    { address: `?date=08.03.1990&time=12:00&lat=${'9'.repeat(3000)}&lon=37&zone=3`, field: 'lat',
      message: `Широта должна лежать между -90 и 90 градусами, а введено «${'9'.repeat(40)}…»` },
    { address: '?date=08.03.1990&time=12:00&place=</p><script>window.pwned=1</script>', field: 'place' },
    { address: '?date=08.03.1990&time=12:00&lat=55&lon=37&zone=%2B15:00', field: 'zone' },
  ];
  for (const c of cases) {
    await withPage({ address: c.address }, async (page) => {
      await page.locator('#message').waitFor();
      if (c.message) assert.equal(await page.locator('#message').innerText(), c.message, c.address);
      assert.equal(await page.locator(`#${c.field}`).getAttribute('aria-invalid'), 'true', c.address);
      assert.equal(await page.locator('#result').innerText(), '');
      assert.equal(await page.evaluate(() => window.pwned), undefined);
      assert.equal(await page.locator('img[src=x], main script').count(), 0);
    });
  }
});

test('the page runs its own script and module under its policy, and nothing else', async () => {
  await withPage({}, async (page) => {
    const policy = await page.locator('meta[http-equiv="Content-Security-Policy"]').getAttribute('content');
    assert.match(policy, /(^|; )script-src 'self' 'wasm-unsafe-eval'(;|$)/);
    assert.match(policy, /(^|; )default-src 'self'(;|$)/);
    const html = await (await page.request.get(server.url)).text();
    assert.doesNotMatch(html, /<script(?![^>]*\b(src="app\.js"|type="application\/wasm"))/, 'no inline script');
    assert.doesNotMatch(await (await page.request.get(new URL('app.js', server.url).href)).text(), /innerHTML|outerHTML|insertAdjacentHTML|document\.write/);
    // A whole use of the page breaks no rule of it...
    const violations = [];
    page.on('console', (m) => { if (/Content Security Policy/i.test(m.text())) violations.push(m.text()); });
    await typeBirth(page, { date: '08.03.1990', time: '12:00', place: { typed: 'моск', label: 'Москва, Россия' } });
    await page.locator('#show-lunation').click();
    await page.locator('#show-calendar').click();
    await page.locator('#month-grid').waitFor();
    assert.deepEqual(violations, []);
    // ...and a script slipped into it does not run.
    await page.evaluate(() => {
      const s = document.createElement('script');
      s.textContent = 'window.pwned = 1';
      document.body.append(s);
    });
    assert.equal(await page.evaluate(() => window.pwned), undefined);
  });
});

test('on a phone a refused field and its message come into view, marked and tied together', async () => {
  await withPage({ viewport: { width: 390, height: 844 } }, async (page) => {
    await typeBirth(page, { date: '08.03.1990', time: '12:00', lat: '55.75', lon: '37.62', zone: '3' });
    for (const [field, text] of [['lon', '37,6x'], ['date', '31.02.1990'], ['zone', '+15']]) {
      await page.locator(`#${field}`).fill(text);
      await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
      await page.locator('#compute').click();
      await page.locator(`#${field}[aria-invalid=true]`).waitFor();
      const view = await page.evaluate((field) => {
        const inView = (e) => {
          const r = e.getBoundingClientRect();
          return r.top >= 0 && r.bottom <= innerHeight;
        };
        const input = document.getElementById(field);
        return { input: inView(input), message: inView(document.getElementById('message')),
          describedBy: input.getAttribute('aria-describedby').split(' '), invalid: input.getAttribute('aria-invalid') };
      }, field);
      assert.deepEqual({ ...view, describedBy: view.describedBy.includes('message') },
        { input: true, message: true, describedBy: true, invalid: 'true' }, field);
      await page.locator(`#${field}`).fill(field === 'lon' ? '37.62' : field === 'date' ? '08.03.1990' : '3');
    }
    await page.locator('#compute').click();
    await page.waitForFunction(() => document.getElementById('message').hidden);
    assert.equal(await page.locator('[aria-invalid]').count(), 0);
    assert.equal(await page.locator('#lon').getAttribute('aria-describedby'), null);
  });
});

// A route that holds the responses of `pattern` until release() is called.
function heldRoute(pattern) {
  let release;
  const released = new Promise((r) => { release = r; });
  return {
    release: () => release(),
    route: (context) => context.route(pattern, async (r) => {
      await released;
      await r.continue();
    }),
  };
}

test('while a zone or an atlas part loads, the button turns and a line says so', async () => {
  for (const pattern of ['**/zones/**', '**/atlas/*.bin']) {
    const held = heldRoute(pattern);
    await withPage({ route: held.route }, async (page) => {
      await page.locator('#date').fill('15.07.1985');
      await page.locator('#time').fill('12:00');
      await page.locator('#place').fill('Новосибирск');
      await page.locator('#compute').click();
      await page.locator('#progress').waitFor();
      assert.equal(await page.locator('#compute').getAttribute('aria-busy'), 'true', pattern);
      held.release();
      await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
      assert.equal(await page.locator('#progress').isHidden(), true, pattern);
      assert.equal(await page.locator('#compute').getAttribute('aria-busy'), null, pattern);
    });
  }
});

test('a 5,000-character paste stays in its box, and a message quotes at most 40 characters of it', async () => {
  const width = 390;
  await withPage({ viewport: { width, height: 844 } }, async (page) => {
    const long = 'Новосибирск'.repeat(455);
    for (const id of ['date', 'time', 'place', 'lat', 'lon', 'zone', 'lunar-day']) {
      await page.locator(`#${id}`).focus();
      await page.keyboard.insertText(long);
      const taken = await page.locator(`#${id}`).inputValue();
      assert.ok(taken.length <= 100, `${id} took ${taken.length} characters`);
    }
    await page.locator('#compute').click();
    await page.locator('#message').waitFor();
    const message = await page.locator('#message').innerText();
    assert.ok(message.length < 200, message);
    const off = await page.evaluate((w) => [...document.querySelectorAll('body *')]
      .filter((e) => !e.closest('.visually-hidden'))
      .map((e) => e.getBoundingClientRect()).filter((r) => r.width && (r.left < -0.5 || r.right > w + 0.5)).length, width);
    assert.equal(off, 0, 'nothing off the screen');
    assert.ok(await page.evaluate(() => document.documentElement.scrollWidth) <= width);
  });
});

test('a zone that did not come says that the network failed, or that it came damaged, and offers a retry', async () => {
  const cases = [
    { name: 'network', route: (r) => r.abort('internetdisconnected'), why: 'нет связи с сайтом' },
    { name: 'damaged', route: async (r) => r.fulfill({ response: await r.fetch(), body: 'Zone Europe/Moscow' }),
      why: 'файл пришёл повреждённым' },
  ];
  for (const c of cases) {
    let failing = true;
    const route = (context) => context.route('**/zones/**', (r) => (failing ? c.route(r) : r.continue()));
    await withPage({ route }, async (page) => {
      await typeBirth(page, { date: '15.03.1990', time: '12:00', place: { typed: 'моск', label: 'Москва, Россия' } });
      const text = `часовой пояс Europe/Moscow не загрузился: ${c.why}. Повторите или введите разницу с Гринвичем`;
      assert.equal(await page.locator('#zone-source').innerText(), text, c.name);
      // The place named again and computed: the zone is asked for again, the same reason.
      await page.locator('#zone').fill('');
      // The message of the first calculation goes, so that the second's is waited for.
      await page.evaluate(() => {
        document.getElementById('zone-source').textContent = '';
        document.getElementById('message').textContent = '';
      });
      await page.locator('#place').fill('Москва');
      await page.locator('#compute').click();
      await page.locator('#message', { hasText: 'не загрузился' }).waitFor();
      assert.equal(await page.locator('#message').innerText(), text, c.name);
      assert.equal(await page.locator('#retry').isVisible(), true);
      failing = false;
      await page.locator('#retry').click();
      await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
      assert.equal(await page.locator('#zone-source').innerText(), 'Europe/Moscow, зимнее (стандартное) время');
    });
  }
});

// SPDX-License-Identifier: GPL-3.0-or-later
// Renews the web page's screenshots in docs/: a birth at Moscow with its answer, the
// lunation and the pictures' buttons, at a phone's width (390 x 844, the whole page)
// and a desktop's (1280 wide), and the phone's in the dark scheme.
//   node screenshots.mjs [DOCS]   (the site of build-web/site; LUNOVID_SITE names another)
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { openBrowser, pageReady, siteDir } from './browser.mjs';
import { serve } from './serve.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const docs = path.resolve(process.argv[2] ?? path.join(here, '../../docs'));
const server = await serve(siteDir);
const shots = [
  { file: 'web-phone.png', viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, colorScheme: 'light' },
  { file: 'web-phone-dark.png', viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, colorScheme: 'dark' },
  { file: 'web-desktop.png', viewport: { width: 1280, height: 900 }, deviceScaleFactor: 1, colorScheme: 'light' },
];
try {
  for (const shot of shots) {
    const browser = await openBrowser({ viewport: shot.viewport, deviceScaleFactor: shot.deviceScaleFactor,
      colorScheme: shot.colorScheme });
    try {
      const page = await browser.context.newPage();
      await page.goto(new URL('?date=08.03.1990&time=12:00&place=Москва, Россия', server.url).href);
      await pageReady(page);
      await page.waitForFunction(() => document.getElementById('result').dataset.lunarDay);
      await page.locator('#show-lunation').click();
      await page.locator('#lunation svg').waitFor();
      await page.evaluate(() => document.activeElement?.blur());
      await page.screenshot({ path: path.join(docs, shot.file), fullPage: true });
      console.log(path.join(docs, shot.file));
    } finally {
      await browser.close();
    }
  }
} finally {
  await server.close();
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium driven by playwright-core, headless, with a fresh profile, and
// quiet: this machine's network is closed, so Chromium's own connections stay off.
import { mkdtemp, rm } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
export const siteDir = process.env.LUNOVID_SITE ?? path.resolve(here, '../../build-web/site');
export const cliPath = process.env.LUNOVID_CLI ?? path.resolve(here, '../../build/dist/lunovid-cli');
// The web build's native programs (tests/web/native).
export const hostDir = process.env.LUNOVID_HOST ?? path.resolve(here, '../../build-web/host');

const ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync'];

// A browser with a profile of its own; close() also removes the profile.
export async function openBrowser(contextOptions = {}) {
  const profile = await mkdtemp(path.join(os.tmpdir(), 'lunovid-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: process.env.LUNOVID_CHROMIUM ?? '/usr/bin/chromium',
    args: ARGS,
    locale: 'ru-RU',
    ...contextOptions,
  });
  return {
    context,
    close: async () => {
      await context.close();
      await rm(profile, { recursive: true, force: true });
    },
  };
}

// Waits until the page can compute (the module loaded and the button on).
export async function pageReady(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
}

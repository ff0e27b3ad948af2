// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a WASI program (a test suite built for WebAssembly) under node:
//   node run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]
// The whole file system is visible at its own paths, so that the test data's absolute
// paths compiled into the suites hold; the exit status is the program's.
import { readFile } from 'node:fs/promises';
import { WASI } from 'node:wasi';

process.removeAllListeners('warning');
const [program, ...args] = process.argv.slice(2);
if (!program) {
  console.error('usage: node run_wasi.mjs PROGRAM.wasm [ARGUMENTS...]');
  process.exit(2);
}
const wasi = new WASI({ version: 'preview1', args: [program, ...args], env: process.env, preopens: { '/': '/' } });
const module = await WebAssembly.compile(await readFile(program));
const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);

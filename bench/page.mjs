// A season on the page: a thousand 1024x768 screenshots chosen through its
// file input in headless Chromium. Prints how long the summary takes to be
// complete, the JavaScript heap after it, and what the native program takes
// for the same files:
//   node bench/page.mjs <page> <zaq> <make_example> [count]
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { launch } from '../tests/web/browser.mjs';

const [page_file, program, writer, count_text] = process.argv.slice(2);
const count = Number(count_text || 1000);
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-season-'));


try {
  // One screenshot, and the same bytes under a thousand names.
  execFileSync(writer, [path.join(folder, 'game1.bmp'), '1024', '768']);
  const names = ['game1.bmp'];
  for (let i = 2; i <= count; ++i) {
    names.push(`game${i}.bmp`);
    fs.linkSync(path.join(folder, 'game1.bmp'), path.join(folder, `game${i}.bmp`));
  }
  fs.writeFileSync(path.join(folder, 'config.txt'), './ 1.3 2.5 4');

  // The native program, on the same files.
  const native = [];
  for (let round = 0; round < 5; ++round) {
    const start = performance.now();
    spawnSync(program, ['--csv', ...names], {cwd: folder, stdio: 'ignore'});
    native.push(performance.now() - start);
  }

  const browser = await launch();
  const page = await browser.newPage();
  await page.goto(pathToFileURL(page_file).href);
  await page.waitForSelector('body[data-ready=true]');
  const cdp = await page.context().newCDPSession(page);
  const start = performance.now();
  await page.setInputFiles('#files', names.map((n) => path.join(folder, n)));
  const taken = performance.now() - start;
  await page.waitForFunction((n) => document.querySelectorAll('table.summary tbody tr').length === n &&
                                    document.querySelector('#reading').hidden, count,
                             {polling: 50, timeout: 120000});
  const took = performance.now() - start;
  await cdp.send('HeapProfiler.collectGarbage');
  const heap = (await cdp.send('Runtime.getHeapUsage')).usedSize;
  await browser.close();

  const best = Math.min(...native);
  console.log(`${count} screenshots of 1024x768 through the page's file input:`);
  console.log(`  summary complete after     ${(took / 1000).toFixed(2)} s   (target: at most 3 s)`);
  console.log(`  of which the input took    ${(taken / 1000).toFixed(2)} s   to take the files`);
  console.log(`  JavaScript heap after it   ${(heap / 1048576).toFixed(1)} MiB (target: at most 150 MB)`);
  console.log(`  native zaq --csv, same files ${best.toFixed(0)} ms (best of 5)`);
} finally {
  fs.rmSync(folder, {recursive: true, force: true});
}

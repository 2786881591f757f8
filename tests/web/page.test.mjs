// The page in a real browser, as a player uses it: files chosen through its
// input, and each card's text compared with what the console program prints
// for the same picture and config.txt. Debian's chromium, headless, driven by
// playwright-core. Paths come from the environment, or the README's builds:
//   ZAQ_PAGE      build-web/web/zaq.html
//   ZAQ_PROGRAM   build/zaq
//   ZAQ_PICTURES  build/web_pictures, which writes the pictures
//   CHROMIUM      chromium on the PATH
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const root = path.resolve(import.meta.dirname, '../..');
const page_file = process.env.ZAQ_PAGE || path.join(root, 'build-web/web/zaq.html');
const program = process.env.ZAQ_PROGRAM || path.join(root, 'build/zaq');
const writer = process.env.ZAQ_PICTURES || path.join(root, 'build/web_pictures');
const url = pathToFileURL(page_file).href;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium');
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium not found: install it, or set CHROMIUM');
}

const pictures = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-page-'));
execFileSync(writer, [pictures]);
const file = (name) => path.join(pictures, name);
const example = {ks: '1.3', ki: '2.5', kg: '4'};

// What the console program shows for one picture, with these coefficients
// or this config.txt: the result lines, the readings, the picture's
// messages, and the warnings about config.txt.
function console_run(name, config) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-run-'));
  fs.copyFileSync(file(name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'config.txt'),
                   typeof config === 'string' ? config : `./ ${config.ks} ${config.ki} ${config.kg}`);
  const run = spawnSync(program, [name], {cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
  fs.rmSync(dir, {recursive: true});
  const block = run.stdout.split(`parsing ${name}...\n\n`)[1];
  const header = block.indexOf('             wood');
  const lines = header < 0 ? '' : block.slice(0, header);
  const table = header < 0 ? [] : block.slice(header).split('\n').slice(1, 4)
                                       .flatMap((row) => row.trim().split(/ +/).slice(1));
  const messages = run.stderr.split('\n').filter((m) => m !== '');
  return {
    lines,
    table,
    messages: messages.filter((m) => !m.startsWith('zaq: config.txt')).join('\n'),
    config: messages.filter((m) => m.startsWith('zaq: config.txt')).join('\n'),
  };
}

async function card_of(page, name) {
  const card = page.locator(`article[data-picture="${name}"]`);
  return {
    lines: await card.locator('pre.results').textContent(),
    table: (await card.locator('table.readings td').allTextContents()),
    messages: await card.locator('p.message').textContent(),
  };
}

let browser;
const requests = [];

async function open_page() {
  const context = await browser.newContext();
  const page = await context.newPage();
  page.on('request', (request) => requests.push(request.url()));
  // What the page's policy refused it: it must never try.
  await page.addInitScript(() => {
    window.violations = [];
    document.addEventListener('securitypolicyviolation',
                              (e) => window.violations.push(e.violatedDirective + ' ' + e.blockedURI));
  });
  await page.goto(url);
  await page.waitForSelector('body[data-ready=true]');
  return page;
}

async function close_page(page) {
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  await page.context().close();
}

// Chooses the files and waits for every picture's card to be filled.
async function choose(page, names) {
  const cards = names.filter((n) => n !== 'config.txt');
  const started = performance.now();
  await page.setInputFiles('#files', names.map(file));
  for (const name of cards) {
    await page.waitForFunction((n) => {
      const card = document.querySelector(`article[data-picture="${n}"]`);
      return card && (card.querySelector('pre.results').textContent ||
                      card.querySelector('p.message').textContent);
    }, name);
  }
  return performance.now() - started;
}

async function expect_console(page, names, config) {
  for (const name of names.filter((n) => n !== 'config.txt')) {
    const want = console_run(name, config);
    const got = await card_of(page, name);
    assert.equal(got.lines, want.lines, `${name}: result lines`);
    assert.deepEqual(got.table, want.table, `${name}: readings`);
    assert.equal(got.messages, want.messages, `${name}: messages`);
    // A dropped config.txt is confirmed, or its warnings shown; typed
    // coefficients never give a message about config.txt.
    const words = typeof config === 'string' ? config.trim().split(/\s+/) : null;
    const config_message = !words ? ''
        : want.config || `coefficients from config.txt: ks ${words[1]}, ki ${words[2]}, kg ${words[3]}`;
    assert.equal(await page.locator('#config-message').textContent(), config_message,
                 `${name}: what the page says of config.txt`);
  }
}

const cases = [
  {name: 'the sample', files: ['sample.bmp']},
  {name: 'the sample as PNG', files: ['sample.png']},
  {name: 'a game without a market', files: ['no-market.bmp']},
  {name: 'readings that wrap, ten digits long', files: ['wraps.bmp']},
  {name: 'extended precision', files: ['precision.png']},
  {name: 'a file that is no picture', files: ['notes.txt']},
  {name: 'a damaged picture', files: ['damaged.png']},
  {name: 'a picture with no number in any cell', files: ['blank.png']},
  {name: 'a picture with a cell painted out', files: ['painted.png']},
  {name: 'a picture too large to decode', files: ['claim16.png']},
  {name: 'several files at once', files: ['sample.bmp', 'notes.txt', 'wraps.bmp', 'no-market.bmp']},
  {name: 'a config.txt among them', files: ['sample.bmp', 'config.txt', 'precision.png'],
   config: 'shots/ 1.5 2 4\r\n'},
];

describe('the page', () => {
  before(async () => {
    browser = await chromium.launch({
      executablePath: findChromium(),
      args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
             '--disable-component-update', '--disable-sync'],
    });
  });

  after(async () => {
    await browser?.close();
    fs.rmSync(pictures, {recursive: true});
    // The page asked for nothing but itself.
    assert.deepEqual([...new Set(requests)], [url]);
  });

  for (const c of cases) {
    test(`shows what the console does: ${c.name}`, async () => {
      const page = await open_page();
      const took = await choose(page, c.files);
      if (c.name === 'the sample') {
        console.log(`the sample's card was shown ${took.toFixed(0)} ms after it was chosen`);
        await page.locator('article .strip canvas').first().waitFor();
        await page.screenshot({path: path.join(path.dirname(page_file), 'page-sample.png'), fullPage: true});
      }
      await expect_console(page, c.files, c.config || example);
      assert.equal(await page.locator('article').count(),
                   c.files.filter((n) => n !== 'config.txt').length);
      await close_page(page);
    });
  }

  test('shows a card that could not be read as its message alone', async () => {
    const page = await open_page();
    await choose(page, ['notes.txt', 'blank.png', 'damaged.png']);
    for (const name of ['notes.txt', 'blank.png', 'damaged.png']) {
      const shown = await page.locator(`article[data-picture="${name}"] > *`).evaluateAll(
          (parts) => parts.filter((p) => p.offsetHeight > 0).map((p) => p.tagName + '.' + p.className));
      assert.deepEqual(shown, ['H2.', 'P.message'], name);
    }
    await close_page(page);
  });

  test('checks each coefficient as it is typed, and values nothing while one is wrong', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp']);
    const card = page.locator('article[data-picture="sample.bmp"]');
    for (const [typed, problem] of [['1,3', 'write a number with a point, like 1.3'],
                                    ['', 'write a number with a point, like 1.3'],
                                    ['1e400', 'write a number between 2.2e-308 and 1.8e308']]) {
      await page.fill('#ks', typed);
      assert.equal(await page.getAttribute('#ks', 'aria-invalid'), 'true', typed);
      assert.equal(await page.locator('#ks-problem').textContent(), problem, typed);
      assert.equal(await page.getAttribute('#ki', 'aria-invalid'), 'false', typed);
      assert.match(await card.locator('p.fix').textContent(), /coefficients above must be fixed/);
      assert.equal(await card.locator('pre.results').isVisible(), false, typed);
      assert.equal(await card.locator('p.meaning').isVisible(), false, typed);
      // Typed fields are no config.txt: nothing on the page speaks of one,
      // of its fields or of a prefix, but the drop zone's invitation.
      const said = await page.evaluate(() => [...document.querySelectorAll(
          '#config-message, .problem, article p, article pre')].map((e) => e.textContent).join('\n'));
      assert.doesNotMatch(said, /config\.txt|field|prefix/, typed);
    }
    await page.fill('#ks', '1.3');
    assert.equal(await page.getAttribute('#ks', 'aria-invalid'), 'false');
    assert.equal(await page.locator('#ks-problem').textContent(), '');
    assert.equal(await card.locator('p.fix').isVisible(), false);
    await expect_console(page, ['sample.bmp'], example);
    await close_page(page);
  });

  test('says what the results mean in plain words', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'no-market.bmp']);
    assert.equal(await page.locator('article[data-picture="sample.bmp"] p.meaning').textContent(),
                 "You gathered 1 913 460 food's worth. At the market you bought for 53.219884% of " +
                 'what you sold, and the market gained you 26 115 food.');
    const gathered = console_run('no-market.bmp', example).lines.match(/= ([0-9.]+) of eat/)[1];
    const grouped = gathered.replace('.', '').replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
    assert.equal(await page.locator('article[data-picture="no-market.bmp"] p.meaning').textContent(),
                 `You gathered ${grouped} food's worth. You sold nothing at the market.`);
    await close_page(page);
  });

  test('holds together at 390 px wide, with its drawing labelled and legible', async () => {
    const page = await open_page();
    await page.setViewportSize({width: 390, height: 800});
    await choose(page, ['sample.bmp', 'wraps.bmp', 'notes.txt']);
    for (const name of ['sample.bmp', 'wraps.bmp']) {
      const card = page.locator(`article[data-picture="${name}"]`);
      await card.scrollIntoViewIfNeeded();
      await card.locator('.drawing[data-drawn] .strip').first().waitFor();
    }
    await page.screenshot({path: path.join(path.dirname(page_file), 'page-390.png'), fullPage: true});
    const faults = await page.evaluate(() => {
      const found = [];
      const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
                               a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
      for (const card of document.querySelectorAll('article')) {
        const box = card.getBoundingClientRect();
        for (const e of card.querySelectorAll('*')) {
          const r = e.getBoundingClientRect();
          if (r.width && !inside(r, box)) found.push(`${card.dataset.picture}: ${e.tagName}.${e.className} leaves its card`);
        }
        const labels = [...card.querySelectorAll('.row-label')].map((l) => l.textContent);
        if (card.querySelector('.drawing') && !card.querySelector('.drawing').hidden &&
            labels.join() !== 'gathered,bought,sold') found.push(`${card.dataset.picture}: rows labelled ${labels}`);
        for (const text of card.querySelectorAll('.row-label, .reading')) {
          const size = parseFloat(getComputedStyle(text).fontSize);
          if (size < 11) found.push(`${text.textContent} is ${size} px`);
          if (text.scrollWidth > text.getBoundingClientRect().width + 0.5) found.push(`${text.textContent} is cut`);
        }
        for (const band of card.querySelectorAll('.band')) {
          const rects = [...band.children].map((s) => s.getBoundingClientRect());
          rects.forEach((a, i) => rects.slice(i + 1).forEach((b, j) => {
            if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom)
              found.push(`${band.children[i].textContent} overlaps ${band.children[i + 1 + j].textContent}`);
          }));
        }
      }
      if (document.documentElement.scrollWidth > window.innerWidth) found.push('the page is wider than the window');
      return found;
    });
    assert.deepEqual(faults, []);
    await close_page(page);
  });

  test('sends nothing anywhere', async () => {
    const page = await open_page();
    const policy = await page.getAttribute('meta[http-equiv="Content-Security-Policy"]', 'content');
    assert.match(policy, /connect-src 'none'/);
    assert.match(policy, /default-src 'none'/);
    await close_page(page);
  });

  test('recomputes every card when a coefficient changes, and remembers it', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'precision.png']);
    const before = await page.locator('pre.results').first().textContent();
    await page.fill('#ks', '2');
    const changed = {...example, ks: '2'};
    await page.waitForFunction((text) => document.querySelector('pre.results').textContent !== text,
                               before);
    await expect_console(page, ['sample.bmp', 'precision.png'], changed);
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    assert.equal(await page.inputValue('#ks'), '2');
    await close_page(page);
  });

  test('refuses a file of over 256 MiB before reading it, and goes on', async () => {
    const big = file('huge.bmp');
    fs.closeSync(fs.openSync(big, 'w'));
    fs.truncateSync(big, 257 * 1024 * 1024);  // sparse: nothing is written
    const page = await open_page();
    await choose(page, ['huge.bmp', 'sample.bmp']);
    assert.equal(await page.locator('article[data-picture="huge.bmp"] p.message').textContent(),
                 'zaq: huge.bmp is 257 MiB, more than the page reads (256 MiB)');
    await expect_console(page, ['sample.bmp'], example);
    await close_page(page);
  });
});

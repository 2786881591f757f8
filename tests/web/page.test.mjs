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
import { launch } from './browser.mjs';

const root = path.resolve(import.meta.dirname, '../..');
const page_file = process.env.ZAQ_PAGE || path.join(root, 'build-web/web/zaq.html');
const program = process.env.ZAQ_PROGRAM || path.join(root, 'build/zaq');
const writer = process.env.ZAQ_PICTURES || path.join(root, 'build/web_pictures');
const url = pathToFileURL(page_file).href;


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
    // A card shows a message without the "zaq: " before it.
    messages: messages.filter((m) => !m.startsWith('zaq: config.txt'))
        .map((m) => m.replace(/^zaq: /, '')).join('\n'),
    config: messages.filter((m) => m.startsWith('zaq: config.txt')).map((m) => m.slice(5)).join('\n'),
  };
}

// The page's summary, its rows and its season line, as the console writes
// it: the page groups the numbers by thousands, the console writes them whole.
const whole = (text) => text.replace(/(\d)\u00a0(?=\d)/g, '$1');
// The page's groups of digits are held together by no-break spaces; the
// tests' texts write plain ones.
const plain = (text) => text.replace(/\u00a0/g, ' ');
async function summary_of(page) {
  const rows = await page.locator('table.summary tbody tr, table.summary tfoot tr').evaluateAll(
      (r) => r.map((row) => [...row.cells].map((c) => c.textContent)));
  return rows.map((cells) => cells.map(whole));
}

// A card's readings table is made when it comes into view, as a person
// scrolls to it.
async function card_of(page, name) {
  const card = page.locator(`article[data-picture="${name}"]`);
  await card.scrollIntoViewIfNeeded();
  await page.waitForFunction((n) => {
    const c = document.querySelector(`article[data-picture="${n}"]`);
    return c.querySelector('table.readings').hidden || c.querySelector('table.readings td');
  }, name);
  return {
    lines: await card.locator('pre.results').textContent(),
    table: (await card.locator('table.readings td').allTextContents()),
    messages: await card.locator('p.message').textContent(),
  };
}

let browser;
const requests = [];

// The example's coefficients, as a page that a player typed them on keeps
// them, unless it keeps others.
async function typed_before(page) {
  await page.addInitScript((k) => {
    if (!localStorage.getItem('zaq.coefficients')) localStorage.setItem('zaq.coefficients', k);
  }, JSON.stringify(example));
}

// The page, with `before` run ahead of its own script, if given; with the
// example's coefficients typed before, as a player's page keeps them,
// unless it is a `fresh` one.
async function open_page(before, options = {}, {fresh = false} = {}) {
  const context = await browser.newContext(options);
  const page = await context.newPage();
  page.on('request', (request) => requests.push(request.url()));
  if (!fresh) await typed_before(page);
  if (before) await page.addInitScript(before);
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

// What a click on the button downloads: the file's name and bytes.
async function download(page, button) {
  const [file] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  return {name: file.suggestedFilename(), bytes: fs.readFileSync(await file.path())};
}

async function close_page(page) {
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  await page.context().close();
}

// Chooses the files and waits for every picture's card to be filled.
// The cards of a name shown so far and filled in, as the page counts them.
function filled_cards(n) {
  return [...document.querySelectorAll('article')].filter(
      (card) => card.dataset.picture === n && (card.querySelector('pre.results').textContent ||
                                               card.querySelector('p.message').textContent)).length;
}

// Chooses the files and waits for their cards: a name chosen again gets a
// card of its own, so each name waits for as many new cards as it is chosen.
async function choose(page, names) {
  const cards = names.filter((n) => n !== 'config.txt').map((n) => path.basename(n));
  const started = performance.now();
  await page.evaluate(`window.filled_cards = ${filled_cards}`);
  const wanted = new Map();
  for (const n of cards) wanted.set(n, (wanted.get(n) ?? 0) + 1);
  for (const [n, more] of wanted) wanted.set(n, more + await page.evaluate((n) => filled_cards(n), n));
  await page.setInputFiles('#files', names.map(file));
  for (const [n, want] of wanted) {
    await page.waitForFunction(({n, want}) => filled_cards(n) >= want, {n, want});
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
  {name: 'a BMP whose pixels would start inside its palette', files: ['inside.bmp']},
  {name: 'a picture with no number in any cell', files: ['blank.png']},
  {name: 'a picture with a cell painted out', files: ['painted.png']},
  {name: 'a picture too large to decode', files: ['claim16.png']},
  {name: 'several files at once', files: ['sample.bmp', 'notes.txt', 'wraps.bmp', 'no-market.bmp']},
  {name: 'a config.txt among them', files: ['sample.bmp', 'config.txt', 'precision.png'],
   config: 'shots/ 1.5 2 4\r\n'},
];

describe('the page', () => {
  before(async () => {
    browser = await launch();
  });

  after(async () => {
    await browser?.close();
    fs.rmSync(pictures, {recursive: true});
    // The page asked for nothing but itself, and for blob: URLs of what it
    // made in its own memory: its reading worker and the CSV it saves.
    assert.deepEqual([...new Set(requests)].filter((r) => !r.startsWith('blob:')), [url]);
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

  // The fields hold what the console values with: a decimal comma ends ks,
  // and the coefficients after it are 0.
  test('fills the fields with a dropped config.txt as the console reads it', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-config-'));
    const config = './ 1,5 2 4\n';
    fs.writeFileSync(path.join(dir, 'config.txt'), config);
    const page = await open_page();
    await page.setInputFiles('#files', [file('sample.bmp'), path.join(dir, 'config.txt')]);
    await page.waitForFunction(() => document.querySelector('article pre.results')?.textContent);
    assert.deepEqual([await page.inputValue('#ks'), await page.inputValue('#ki'),
                      await page.inputValue('#kg')], ['1', '0', '0']);
    await expect_console(page, ['sample.bmp'], config);
    await close_page(page);
    fs.rmSync(dir, {recursive: true});
  });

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
                                    ['1.3.4', 'write a number with a point, like 1.3'],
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
    // The facts of the market: what was sold minus what was bought, never a
    // gain or a cost.
    await choose(page, ['wraps.bmp', 'even.bmp']);
    const meaning = async (name) =>
      plain(await page.locator(`article[data-picture="${name}"] p.meaning`).textContent());
    assert.equal(await meaning('sample.bmp'),
                 "You gathered 1 913 460 food's worth. At the market you bought for 53.219884% of " +
                 "what you sold: you sold 26 115 food's worth more than you bought.");
    assert.equal(await meaning('wraps.bmp'),
                 "You gathered 1 410 065 424 food's worth. At the market you bought for -100% of " +
                 "what you sold: you bought 4 food's worth more than you sold.");
    assert.match(await meaning('even.bmp'),
                 /At the market you bought for 100% of what you sold: you sold as much as you bought, in food\.$/);
    const gathered = console_run('no-market.bmp', example).lines.match(/= ([0-9.]+) of eat/)[1];
    const grouped = gathered.replace('.', '').replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
    assert.equal(await meaning('no-market.bmp'),
                 `You gathered ${grouped} food's worth. At the market you bought 1 200 wood, ` +
                 '500 stone, 20 000 food and 3 000 coal and sold nothing, so there is no exchange ' +
                 'ratio.');
    const said = (await page.locator('article p.meaning').allTextContents()).map(plain);
    assert.doesNotMatch(said.join('\n'), /gain|cost/);
    // Wood sold, and worth nothing with ks 0: no market, and no word that
    // nothing was sold.
    await choose(page, ['precision.png']);
    await page.fill('#ks', '0');
    assert.match(await meaning('precision.png'),
                 /^You gathered 0 food's worth\. At the market you sold [0-9 ]+ wood, worth 0 food with these coefficients(, and bought .*)?, so there is no exchange ratio\.$/);
    await close_page(page);
  });

  test('holds together at 390 px wide, with its drawing labelled and legible', async () => {
    const page = await open_page();
    await page.setViewportSize({width: 390, height: 800});
    await choose(page, ['sample.bmp', 'wraps.bmp', 'notes.txt', 'precision.png', 'stray.bmp']);
    // Every game's drawing, drawn as it comes into view, before it is measured.
    for (const name of ['sample.bmp', 'wraps.bmp', 'precision.png', 'stray.bmp']) {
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
      // The season's part: its chart's text legible and inside it, its table
      // inside the part.
      const part = document.querySelector('#season').getBoundingClientRect();
      const chart = document.querySelector('svg.chart').getBoundingClientRect();
      for (const text of document.querySelectorAll('svg.chart text')) {
        const r = text.getBoundingClientRect();
        if (parseFloat(getComputedStyle(text).fontSize) < 11) found.push(`chart text ${text.textContent} is small`);
        if (r.left < chart.left - 0.5 || r.right > chart.right + 0.5) found.push(`chart text ${text.textContent} leaves the chart`);
      }
      for (const e of document.querySelectorAll('#season *')) {
        const r = e.getBoundingClientRect();
        if (r.width && (r.left < part.left - 0.5 || r.right > part.right + 0.5)) found.push(`${e.tagName}.${e.className.baseVal ?? e.className} leaves the season`);
      }
      if (document.documentElement.scrollWidth > window.innerWidth) found.push('the page is wider than the window');
      return found;
    });
    assert.deepEqual(faults, []);
    await close_page(page);
  });

  // The outline of a cell hides none of its pixels: a first digit 1 stays
  // a 1. A tap enlarges the drawing past a phone's width, to be scrolled,
  // and another fits it again.
  test('outlines each cell outside it, and enlarges the drawing on a tap', async () => {
    const page = await open_page();
    await page.setViewportSize({width: 390, height: 800});
    await choose(page, ['sample.bmp']);
    const card = page.locator('article[data-picture="sample.bmp"]');
    await card.scrollIntoViewIfNeeded();
    await card.locator('.drawing[data-drawn] .strip').first().waitFor();
    const faults = await page.evaluate(() => {
      const found = [];
      const layout = JSON.parse(Module.ccall('zaq_layout', 'string', [], []));
      const cells = layout.cells, columns = layout.columns.length;
      const left = Math.min(...cells.map((c) => c.columns[0])) - 14;
      const outline = (d, i) => d[i] === 0x3f && d[i + 1] === 0xd0 && d[i + 2] === 0xff;
      document.querySelectorAll('article canvas').forEach((canvas, r) => {
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const at = (x, y) => 4 * (y * canvas.width + x);
        const lines = (cell) => [768 - cell.rows[1], 768 - cell.rows[0]];
        const [top, bottom] = lines(cells[r * columns]);
        const y0 = top - 7;
        for (let c = 0; c < columns; ++c) {
          const cell = cells[r * columns + c];
          const x0 = (cell.columns[0] - left) * 2, x1 = (cell.columns[1] - left) * 2;
          for (let y = (top - y0) * 2; y < (bottom - y0) * 2; ++y) {
            for (let x = x0; x < x1; ++x) if (outline(data, at(x, y))) found.push(`row ${r} cell ${c} at ${x},${y}`);
          }
          if (!outline(data, at(x0 - 1, (top - y0) * 2 + 4))) found.push(`row ${r} cell ${c} has no outline`);
        }
      });
      return found.slice(0, 5);
    });
    assert.deepEqual(faults, []);
    const width = () => card.locator('canvas').first().evaluate((c) => c.getBoundingClientRect().width);
    const cardWidth = await card.evaluate((c) => c.clientWidth);
    assert.ok(await width() <= cardWidth);
    await card.locator('.drawing').click();
    assert.ok(await width() > 1.5 * cardWidth, 'enlarged');
    assert.ok(await card.locator('.drawing').evaluate((d) => d.scrollWidth > d.clientWidth), 'scrolled');
    assert.match(await card.locator('.drawing').evaluate((d) => getComputedStyle(d, '::before').content),
                 /scroll sideways/, 'says that it scrolls');
    await card.locator('.drawing').click();
    assert.ok(await width() <= cardWidth, 'fitted again');
    await close_page(page);
  });

  // What zaq writes for these pictures in a folder with the example's
  // config.txt, each picture named one by one: the bytes of --csv and of
  // --xlsx, and the console's summary.
  function console_season(names, from = pictures) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-csv-'));
    for (const name of names) fs.copyFileSync(path.join(from, name), path.join(dir, name));
    fs.writeFileSync(path.join(dir, 'config.txt'), `./ ${example.ks} ${example.ki} ${example.kg}`);
    const csv = spawnSync(program, ['--csv', ...names], {cwd: dir, stdio: ['ignore', 'pipe', 'pipe']});
    spawnSync(program, ['--xlsx', 'zaq.xlsx', ...names], {cwd: dir, stdio: 'ignore'});
    const xlsx = fs.readFileSync(path.join(dir, 'zaq.xlsx'));
    const run = spawnSync(program, names, {cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    fs.rmSync(dir, {recursive: true});
    // A season's mark too long for its line at 80 columns stands below it.
    const lines = run.stdout.split('\n').map((l, i, all) =>
      (l.startsWith('season ') && (all[i + 1] || '').startsWith('  ') ? `${l}   ${all[i + 1].trim()}` : l));
    const summary = lines.filter((l) => /^\S.*  +\S/.test(l) && !l.startsWith(' '));
    return {csv: csv.stdout, xlsx,
            summary: summary.slice(summary.findIndex((l) => l.startsWith('picture')))};
  }

  // A folder of a season: statistics screens, and files that are none.
  function season_folder() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-season-'));
    const shots = path.join(dir, 'shots');
    fs.mkdirSync(path.join(shots, 'old'), {recursive: true});
    fs.copyFileSync(file('sample.bmp'), path.join(shots, 'game10.bmp'));
    fs.copyFileSync(file('no-market.bmp'), path.join(shots, 'Game1.bmp'));
    fs.copyFileSync(file('precision.png'), path.join(shots, 'game2.png'));
    fs.copyFileSync(file('notes.txt'), path.join(shots, 'notes.txt'));
    fs.copyFileSync(file('blank.png'), path.join(shots, 'map.png'));
    fs.copyFileSync(file('sample.bmp'), path.join(shots, 'old', 'game3.bmp'));
    return {dir, shots};
  }

  test('reads a folder in Explorer\'s order, passing over what is no statistics screen', async () => {
    const {dir, shots} = season_folder();
    const page = await open_page();
    await page.setInputFiles('#folder', shots);
    await page.waitForFunction(() => document.querySelector('#count').textContent !== '');
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     ['Game1.bmp', 'game2.png', 'game10.bmp']);
    assert.equal(await page.locator('#count').textContent(),
                 '3 statistics screens read, 2 other files passed over');
    // The summary holds what the console's does for the same folder.
    fs.writeFileSync(path.join(dir, 'config.txt'), `./ ${example.ks} ${example.ki} ${example.kg}`);
    const run = spawnSync(program, ['shots'], {cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    const lines = run.stdout.split('\n');
    const first = lines.findIndex((l) => l.startsWith('picture'));
    const wanted = lines.slice(first + 1, first + 5).map((l) => l.split(/  +/).slice(1));
    const got = (await summary_of(page)).map((cells) => cells.slice(1));
    assert.deepEqual(got, wanted);
    await close_page(page);
    fs.rmSync(dir, {recursive: true});
  });

  // No browser lets a test drop a real folder; the entries the browser
  // gives for one are made here as it gives them: in batches, a folder
  // inside among the files.
  test('reads a folder dropped on it, as the folder input does', async () => {
    const page = await open_page();
    const pictures = {};
    for (const [name, from] of [['game10.bmp', 'sample.bmp'], ['Game1.bmp', 'no-market.bmp'],
                                ['game2.png', 'sample.png'], ['notes.txt', 'notes.txt']])
      pictures[name] = fs.readFileSync(file(from)).toString('base64');
    await page.evaluate((pictures) => {
      const entries = Object.entries(pictures).map(([name, data]) => ({
        isFile: true, isDirectory: false,
        file: (ok) => ok(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name)),
      }));
      entries.splice(2, 0, {isFile: false, isDirectory: true, name: 'old'});
      const batches = [entries.slice(0, 2), entries.slice(2), []];
      const folder = {isDirectory: true, createReader: () => ({readEntries: (ok) => ok(batches.shift())})};
      const drop = new Event('drop', {cancelable: true});
      Object.defineProperty(drop, 'dataTransfer', {value: {items: [{webkitGetAsEntry: () => folder}]}});
      window.dispatchEvent(drop);
    }, pictures);
    await page.waitForFunction(() => document.querySelector('#count').textContent !== '');
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     ['Game1.bmp', 'game2.png', 'game10.bmp']);
    assert.equal(await page.locator('#count').textContent(),
                 '3 statistics screens read, 1 other file passed over');
    await close_page(page);
  });

  test('reads screenshots pasted with Ctrl+V', async () => {
    const page = await open_page();
    const png = fs.readFileSync(file('sample.png')).toString('base64');
    for (let i = 0; i < 2; ++i) {
      await page.evaluate((data) => {
        const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
        const clipboard = new DataTransfer();
        clipboard.items.add(new File([bytes], 'image.png', {type: 'image/png'}));
        document.dispatchEvent(new ClipboardEvent('paste', {clipboardData: clipboard, bubbles: true}));
      }, png);
    }
    await page.waitForFunction(() => document.querySelectorAll('article pre.results:not(:empty)').length === 2);
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     ['pasted 1', 'pasted 2']);
    assert.equal(await page.locator('article[data-picture="pasted 1"] pre.results').textContent(),
                 console_run('sample.png', example).lines);
    await close_page(page);
  });

  test('sums the season up, sorts it by a column, and charts it', async () => {
    const page = await open_page();
    // In the names' order, as the page takes them.
    const names = ['no-market.bmp', 'precision.png', 'sample.bmp', 'wraps.bmp'];
    await choose(page, [...names, 'notes.txt']);
    const rows = async () => (await summary_of(page)).slice(0, -1);
    const want = console_season(names).summary.slice(1).map((l) => l.split(/  +/));
    assert.deepEqual(await summary_of(page), want);
    // Grouped by thousands on the page, and sorted by value.
    assert.equal(await page.locator('table.summary tbody tr td').nth(1).textContent(), '1\u00a0913\u00a0460');
    const gathered = page.locator('table.summary th', {hasText: 'gathered total'});
    await gathered.click();
    assert.equal(await gathered.getAttribute('aria-sort'), 'ascending');
    const ascending = (await rows()).map((r) => Number(r[1]));
    assert.deepEqual(ascending, [...ascending].sort((a, b) => a - b));
    await gathered.click();
    assert.equal(await gathered.getAttribute('aria-sort'), 'descending');
    assert.deepEqual((await rows()).map((r) => Number(r[1])), [...ascending].reverse());
    // Sorting changes nothing of the season's line.
    assert.deepEqual((await summary_of(page)).at(-1), want.at(-1));
    // A mark for each game, in the table's order, named along the foot.
    const marks = page.locator('svg.chart [data-picture]');
    const order = (await rows()).map((r) => r[0]);
    assert.deepEqual(await marks.evaluateAll((m) => m.map((g) => g.dataset.picture)), order);
    // Named without their extensions, where there is room for the names.
    assert.deepEqual(await page.locator('svg.chart .place').allTextContents(),
                     order.map((n) => n.replace(/\.(bmp|png)$/, '')));
    // The whole name and the results in words, with numbers that never break.
    assert.equal(await page.locator('svg.chart [data-picture="sample.bmp"] title').textContent(),
                 "sample.bmp: ZAQ 53.219884%, sold 26\u00a0115 food's worth more than bought; " +
                 "gathered 1\u00a0913\u00a0460 food's worth");
    assert.match(await page.locator('svg.chart [data-picture="no-market.bmp"] title').textContent(),
                 /^no-market\.bmp: no market; gathered /);
    await close_page(page);
  });

  test('charts the season so that it explains itself, and shows a game on a tap', async () => {
    const page = await open_page();
    const names = ['sample.bmp', 'wraps.bmp', 'precision.png', 'no-market.bmp'];
    await choose(page, names);
    assert.equal(await page.locator('table.summary tfoot tr.season td').first().textContent(), 'season');
    // The 100% line, the season's ZAQ as the console's season line has it,
    // the axis values and a key for each colour.
    const season_ratio = console_season(names).summary.at(-1).split(/  +/)[2];
    assert.equal(await page.locator('svg.chart line.hundred').count(), 1);
    assert.equal(await page.locator('svg.chart line.season-zaq').count(), 1);
    assert.ok((await page.locator('svg.chart .tick').allTextContents()).includes('100%'));
    const legend = await page.locator('#chart-legend').textContent();
    for (const key of ['ZAQ', '100%: bought as much as sold', `the season's ZAQ: ${season_ratio}`,
                       'sold more than bought', 'bought more than sold', 'no market'])
      assert.ok(legend.includes(key), key);
    // A tap shows the game's name and results, and another hides them.
    await page.locator('svg.chart [data-picture="precision.png"]').click();
    assert.match(await page.locator('#chart-tip').textContent(), /^precision\.png: ZAQ 9\.090909%, sold 13 /);
    assert.equal(await page.locator('#chart-tip').isVisible(), true);
    await page.locator('svg.chart [data-picture="precision.png"]').click();
    assert.equal(await page.locator('#chart-tip').isVisible(), false);
    await close_page(page);
  });

  // ZAQ is drawn from the 100% line: up for a game that bought more than it
  // sold, down for one that bought less. A game far above the rest stands
  // within the log scale, and the others keep their height.
  test('charts ZAQ from 100%, a game far above the rest on a scale that keeps the others legible', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'even.bmp', 'high.bmp']);
    const bar = (name) => page.locator(`svg.chart [data-picture="${name}"] rect.zaq`).evaluate(
        (r) => ({top: Number(r.getAttribute('y')), height: Number(r.getAttribute('height'))}));
    const hundred = Number(await page.locator('svg.chart line.hundred').getAttribute('y1'));
    const high = await bar('high.bmp'), sample = await bar('sample.bmp'), even = await bar('even.bmp');
    assert.ok(high.top >= 10, 'the highest bar stands within the chart');
    assert.ok(Math.abs(high.top + high.height - hundred) < 0.01, 'above 100%, up from the line');
    assert.ok(Math.abs(sample.top - hundred) < 0.01, 'below 100%, down from the line');
    assert.ok(sample.height >= 6, `the others keep their height: ${sample.height} px`);
    assert.ok(even.height <= 1, 'at 100%, on the line');
    const ticks = await page.locator('svg.chart .tick').allTextContents();
    for (const t of ['10%', '100%', '1000%']) assert.ok(ticks.includes(t), ticks.join());
    await close_page(page);
  });

  // 28 games at 1280 px and at a phone's 390: along the foot the numbers
  // of their names where they have room, and no word over another, over a
  // bar or over a line across.
  test('charts a season of 28 games with no word over another or over a bar', async () => {
    const names = Array.from({length: 28}, (_, i) => `season/game${i + 1}.bmp`);
    for (const width of [1280, 390]) {
      const page = await open_page();
      await page.setViewportSize({width, height: 900});
      await choose(page, names);
      const faults = await page.evaluate(() => {
        const found = [];
        const chart = document.querySelector('svg.chart');
        const box = (e) => e.getBoundingClientRect();
        const meet = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
                               a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
        const words = [...chart.querySelectorAll('text')];
        const drawn = [...chart.querySelectorAll('rect.zaq, rect.sold-more, rect.bought-more, ' +
                                                 'rect.no-market, line.hundred, line.season-zaq')];
        words.forEach((w, i) => {
          for (const v of words.slice(i + 1)) {
            if (meet(box(w), box(v))) found.push(`"${w.textContent}" over "${v.textContent}"`);
          }
          for (const d of drawn) {
            if (meet(box(w), box(d))) found.push(`"${w.textContent}" over a ${d.getAttribute('class')}`);
          }
        });
        // Each place is its game's name shortened: its start and its end,
        // the "…" between them standing for the rest.
        for (const place of chart.querySelectorAll('.place')) {
          const name = place.closest('[data-picture]').dataset.picture.replace(/\.bmp$/, '');
          const [head, tail = ''] = place.textContent.split('\u2026');
          const whole = !place.textContent.includes('\u2026');
          if (whole ? name !== head : !(name.startsWith(head) && name.endsWith(tail)))
            found.push(`${name} called ${place.textContent}`);
        }
        // Every balance bar within its half, and none flattened by game7's,
        // far above the others.
        const heights = [...chart.querySelectorAll('rect.sold-more, rect.bought-more')].map(
            (r) => Number(r.getAttribute('height')));
        return {found, places: chart.querySelectorAll('.place').length,
                shortest: Math.min(...heights.filter((h) => h > 0)), tallest: Math.max(...heights)};
      });
      assert.deepEqual(faults.found, [], `at ${width} px`);
      assert.ok(faults.places >= (width > 1000 ? 28 : 7), `${faults.places} places at ${width} px`);
      assert.ok(faults.tallest <= 38, `a balance bar of ${faults.tallest} px leaves its half`);
      assert.ok(faults.shortest >= 8, `a balance bar of ${faults.shortest} px is flattened`);
      await close_page(page);
    }
  });

  // However long the season, and on a phone too, the actions and the
  // season's answer stay in view: at the top, in the middle and at the end
  // of the page. Each button is at least 44 px tall where a finger taps.
  test('keeps the actions and the season\'s answer in view, with targets a finger hits', async () => {
    const names = Array.from({length: 28}, (_, i) => `season/game${i + 1}.bmp`);
    const summary = console_season(names.map((n) => path.basename(n)), path.join(pictures, 'season'))
        .summary;
    const line = summary.at(-1).split(/  +/);
    // The ratio and the balance are the games' with a market, which it names.
    const withMarket = summary.slice(1, -1).map((l) => l.split(/  +/))
        .filter((r) => r[2] !== 'no market' && !(r[4] || '').includes('unsure')).length;
    for (const [width, height, touch] of [[1280, 800, false], [390, 844, true]]) {
      const page = await open_page(null, {viewport: {width, height}, hasTouch: touch});
      assert.equal(await page.locator('#answer').isVisible(), false, 'no answer before a game');
      await choose(page, names);
      const group = (n) => String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
      const balance = Number(line[3]);
      assert.ok(balance < 0, 'a season that bought more than it sold');
      assert.equal(plain(await page.locator('#answer').textContent()),
                   `Season of ${line[4]}: gathered ${group(line[1])}; ` +
                   `ZAQ ${line[2]} over the ${withMarket} games with a market, which bought ` +
                   `${group(-balance)} more than they sold.`);
      for (const at of [0.5, 1]) {
        await page.evaluate((at) => window.scrollTo(0, at * document.body.scrollHeight), at);
        const seen = await page.evaluate(() => ['#answer', '#add-files', '#add-folder',
                                                '#download-xlsx', '#download-csv', '#copy-summary',
                                                '#clear'].map((id) => {
          const r = document.querySelector(id).getBoundingClientRect();
          return {id, inView: r.top >= 0 && r.bottom <= innerHeight && r.width > 0, height: r.height};
        }));
        for (const s of seen) assert.ok(s.inView, `${s.id} out of view at ${width} px, ${at}`);
        if (touch) {
          for (const s of seen.slice(1)) assert.ok(s.height >= 44, `${s.id}: ${s.height} px`);
        }
      }
      if (touch) {
        const sorts = await page.locator('table.summary th').evaluateAll(
            (th) => th.map((h) => h.getBoundingClientRect().height));
        assert.ok(sorts.every((h) => h >= 44), `sort buttons of ${sorts} px`);
        // A list read top to bottom: each game's name over its numbers,
        // none of them beside another game's.
        const boxes = await page.locator('table.summary tbody tr').evaluateAll(
            (rows) => rows.slice(0, 5).map((r) => r.getBoundingClientRect()));
        boxes.slice(1).forEach((b, i) => assert.ok(b.top >= boxes[i].bottom - 0.5, 'rows one under another'));
      }
      // The add buttons open the file and folder choosers.
      await page.evaluate(() => window.scrollTo(0, 0));
      for (const [button, input] of [['#add-files', 'files'], ['#add-folder', 'folder']]) {
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click(button)]);
        assert.equal(await chooser.element().evaluate((e) => e.id), input, button);
      }
      await close_page(page);
    }
  });

  // With the keyboard alone, every card is a stop, named by its picture,
  // and the chart one stop whose arrow keys go from game to game, each told
  // by its name and results, and shown in the tip.
  test('reaches every card and bar with the keyboard, and tells each', async () => {
    const page = await open_page();
    const names = ['no-market.bmp', 'precision.png', 'sample.bmp', 'wraps.bmp'];
    await choose(page, names);
    const stops = [];
    for (let i = 0; i < 40; ++i) {
      await page.keyboard.press('Tab');
      stops.push(await page.evaluate(() => {
        const e = document.activeElement;
        return e.closest('svg') ? 'chart:' + e.dataset.picture
            : e.tagName === 'ARTICLE' ? 'card:' + e.dataset.picture : e.id || e.tagName;
      }));
    }
    for (const n of names) assert.ok(stops.includes('card:' + n), `${n}'s card: ${stops}`);
    assert.equal(new Set(stops.filter((s) => s.startsWith('chart:'))).size, 1, `one stop for the chart: ${stops}`);
    for (const id of ['add-files', 'download-xlsx', 'copy-summary', 'ks'])
      assert.ok(stops.includes(id), `${id}: ${stops}`);
    // A card is named by its picture and told by what its results mean.
    const card = page.locator('article[data-picture="sample.bmp"]');
    const described = await card.evaluate((c) => c.getAttribute('aria-describedby').split(' ')
        .map((id) => document.getElementById(id).textContent).join(' '));
    assert.match(plain(described), /You gathered 1 913 460 food's worth/);
    assert.equal(await card.evaluate((c) => document.getElementById(c.getAttribute('aria-labelledby')).textContent),
                 'sample.bmp');
    // In the chart, the arrows go from bar to bar, each told and shown.
    await page.locator('svg.chart [data-index="0"]').focus();
    const order = (await summary_of(page)).slice(0, -1).map((r) => r[0]);
    for (let i = 0; i < order.length; ++i) {
      const told = await page.evaluate(() => ({name: document.activeElement.dataset.picture,
                                               label: document.activeElement.getAttribute('aria-label'),
                                               tip: document.querySelector('#chart-tip').textContent}));
      assert.equal(told.name, order[i]);
      assert.ok(told.label.startsWith(`${order[i]}: `), told.label);
      assert.equal(told.tip, told.label);
      await page.keyboard.press('ArrowRight');
    }
    await page.keyboard.press('Home');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.picture), order[0]);
    await page.keyboard.press('End');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.picture), order.at(-1));
    // A drawing enlarges from the keyboard too.
    const drawing = card.locator('.drawing');
    await card.scrollIntoViewIfNeeded();
    await drawing.locator('.strip').first().waitFor();
    await drawing.focus();
    await page.keyboard.press('Enter');
    assert.equal(await drawing.getAttribute('aria-expanded'), 'true');
    await close_page(page);
  });

  // On paper: the season, the chart and a row a game, each name whole,
  // broken only between its words; no card, button or dropping place.
  test('prints the season as a line a game with whole names', async () => {
    const page = await open_page();
    const long = 'the long winter game against three computer players on the big map, won at dawn.bmp';
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-print-'));
    fs.copyFileSync(file('sample.bmp'), path.join(dir, long));
    const names = Array.from({length: 12}, (_, i) => `season/game${i + 1}.bmp`);
    await choose(page, names);
    await page.setInputFiles('#files', [path.join(dir, long)]);
    await page.waitForFunction((n) => document.querySelectorAll('article').length === n, 13);
    await page.emulateMedia({media: 'print'});
    const printed = await page.evaluate(() => {
      const shown = (q) => [...document.querySelectorAll(q)].some((e) => e.getClientRects().length > 0);
      const rows = [...document.querySelectorAll('table.summary tbody tr')];
      const line = parseFloat(getComputedStyle(rows[0]).lineHeight) || 20;
      const top = (q) => document.querySelector(q).getBoundingClientRect().top;
      return {cards: shown('article'), answer: shown('#answer'), actions: shown('.actions'),
              drop: shown('#drop'), intro: shown('header p'), fields: shown('#coefficients'),
              chart: shown('svg.chart'), rows: rows.length,
              order: [top('#answer'), top('#summary'), top('svg.chart')],
              tall: rows.filter((r) => r.getBoundingClientRect().height > 1.8 * line)
                  .map((r) => r.cells[0].textContent),
              names: rows.map((r) => r.cells[0].textContent),
              breaks: rows.map((r) => getComputedStyle(r.cells[0]).overflowWrap)};
    });
    // The season's answer first, above its summary and chart; nothing that
    // is for the screen.
    assert.deepEqual([printed.cards, printed.answer, printed.actions, printed.drop,
                      printed.intro, printed.fields, printed.chart],
                     [false, true, false, false, false, false, true]);
    assert.ok(printed.order[0] < printed.order[1] && printed.order[1] < printed.order[2],
              printed.order.join());
    assert.equal(printed.rows, 13);
    assert.ok(printed.names.includes(long));
    // Only the long name takes a second line, and it breaks between words.
    assert.deepEqual(printed.tall.filter((n) => n !== long), []);
    assert.ok(printed.breaks.every((b) => b === 'normal'), printed.breaks.join());
    const pdf = await page.pdf({format: 'A4'});
    const pages = (pdf.toString('latin1').match(/\/Type\s*\/Page[^s]/g) || []).length;
    assert.equal(pages, 1, `${pages} pages for 13 games`);
    // No word printed smaller than 8 pt: the chart is drawn for the paper,
    // not shrunk from the screen's width. A word's box is as tall for its
    // size as the summary's 10 pt "picture" is for its own.
    fs.writeFileSync(path.join(dir, 'season.pdf'), pdf);
    const boxes = [...execFileSync('pdftotext', ['-bbox', path.join(dir, 'season.pdf'), '-'])
        .toString().matchAll(/yMin="([\d.]+)" xMax="[\d.]+" yMax="([\d.]+)">([^<]*)</g)]
        .map((m) => ({word: m[3], height: Number(m[2]) - Number(m[1])}));
    const ten = boxes.find((b) => b.word === 'picture').height;
    const small = boxes.filter((b) => b.height < 0.8 * ten).map((b) => `${b.word} ${(10 * b.height / ten).toFixed(1)} pt`);
    assert.deepEqual(small, []);
    fs.rmSync(dir, {recursive: true});
    await close_page(page);
  });

  test('takes chosen files in the order of their names, whatever order they come in', async () => {
    const page = await open_page();
    await choose(page, ['season/game10.bmp', 'season/game2.bmp', 'season/game1.bmp', 'season/game11.bmp']);
    const order = ['game1.bmp', 'game2.bmp', 'game10.bmp', 'game11.bmp'];
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)), order);
    assert.deepEqual((await summary_of(page)).slice(0, -1).map((r) => r[0]), order);
    await close_page(page);
  });

  test('keeps the season through a reload, and the same game once', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'precision.png', 'notes.txt']);
    // The same file again is not added, and the bar says so; a copy of it
    // is a repeat: its card says so, and the season counts it once.
    await page.setInputFiles('#files', [file('sample.bmp')]);
    await page.waitForFunction(() => document.querySelector('#chosen').textContent.includes('already'));
    assert.equal(await page.locator('#chosen').textContent(),
                 '1 file already on the page, not added again');
    assert.equal(await page.locator('article').count(), 3);
    fs.copyFileSync(file('sample.bmp'), file('sample - Copy.bmp'));
    await choose(page, ['sample - Copy.bmp']);
    assert.equal(await page.locator('#chosen').textContent(), '1 file added');
    const repeat = page.locator('article[data-picture="sample - Copy.bmp"] p.repeat');
    assert.match(await repeat.textContent(), /^The same game as sample\.bmp/);
    const before = await summary_of(page);
    assert.equal(before.length, 3);  // two games and the season
    const cards = () => page.locator('article').evaluateAll(
        (a) => a.map((c) => [c.dataset.picture, c.querySelector('pre.results').textContent,
                             c.querySelector('p.message').textContent]));
    const shown = await cards();
    assert.equal(await page.locator('#kept-note').isVisible(), false);
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    assert.deepEqual(await cards(), shown);
    // The pictures are not kept, and the page says how to see them again.
    assert.match(await page.locator('#kept-note').textContent(),
                 /keeps\s+their numbers, not their pictures\. To see a picture again, choose or drop its file/);
    assert.equal(await page.locator('#kept-note').isVisible(), true);
    assert.deepEqual(await summary_of(page), before);
    assert.equal(await page.locator('svg.chart [data-picture]').count(), 2);
    await close_page(page);
  });

  test('undoes a Clear, and keeps the season cleared through a reload', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'no-market.bmp']);
    await page.click('#clear');
    await page.waitForFunction(() => !document.querySelector('article'));
    assert.match(await page.locator('#cleared').textContent(), /2 pictures taken off the page/);
    await page.click('#undo-clear');
    await page.waitForFunction(() => document.querySelectorAll('article').length === 2);
    assert.equal(await page.locator('#cleared').isVisible(), false);
    assert.equal((await summary_of(page)).length, 3);
    await page.click('#clear');
    await page.waitForFunction(() => !document.querySelector('article'));
    await page.reload();
    await page.waitForSelector('body[data-ready=true]');
    assert.equal(await page.locator('article').count(), 0);
    await close_page(page);
  });

  // In the reader's language's decimal mark, so that a spreadsheet in that
  // language takes the ratios for numbers.
  test('copies the summary as tab-separated text, the season line with it', async () => {
    const names = ['no-market.bmp', 'sample.bmp', 'stray.bmp'];
    const want = console_season(names).summary.map((l) => l.split(/  +/).join('\t')).join('\n') + '\n';
    for (const [locale, mark] of [['en-US', '.'], ['de-DE', ',']]) {
      const context = await browser.newContext({locale});
      await context.grantPermissions(['clipboard-read', 'clipboard-write']);
      const page = await context.newPage();
      await typed_before(page);
      await page.goto(url);
      await page.waitForSelector('body[data-ready=true]');
      await choose(page, names);
      await page.click('#copy-summary');
      await page.waitForFunction(() => document.querySelector('#copied').textContent !== '');
      const copied = await page.evaluate(() => navigator.clipboard.readText());
      assert.equal(copied, want.replace(/(\d)\.(\d+%)/g, `$1${mark}$2`), locale);
      await context.close();
    }
  });

  test('offers a paste from the keyboard only where there is a keyboard', async () => {
    for (const [phone, shown] of [[false, true], [true, false]]) {
      const context = await browser.newContext(phone ? {isMobile: true, hasTouch: true} : {});
      const page = await context.newPage();
      await page.goto(url);
      await page.waitForSelector('body[data-ready=true]');
      assert.equal(await page.locator('#paste-hint').isVisible(), shown, phone ? 'a phone' : 'a computer');
      await context.close();
    }
  });

  test('marks no field wrong on a fresh load', async () => {
    for (let load = 0; load < 3; ++load) {
      const page = await open_page(null, {}, {fresh: load > 0});
      for (const n of ['ks', 'ki', 'kg']) {
        assert.equal(await page.getAttribute(`#${n}`, 'aria-invalid'), 'false', n);
        assert.equal(await page.locator(`#${n}-problem`).textContent(), '', n);
      }
      assert.deepEqual([await page.inputValue('#ks'), await page.inputValue('#ki'),
                        await page.inputValue('#kg')], load > 0 ? ['', '', ''] : ['1.3', '2.5', '4']);
      assert.equal(await page.locator('#only-food').isVisible(), load > 0);
      await close_page(page);
    }
  });

  // With no coefficients given the page values what the console values
  // without a config.txt, food alone, and says so as the console does.
  test('values only food until the coefficients are given, as the console does', async () => {
    const page = await open_page(null, {}, {fresh: true});
    const names = ['sample.bmp', 'no-market.bmp'];
    await choose(page, names);
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-bare-'));
    for (const n of names) fs.copyFileSync(file(n), path.join(dir, n));
    const run = spawnSync(program, names, {cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    fs.rmSync(dir, {recursive: true});
    assert.match(run.stdout, /ks, ki and kg were 0, so only food was valued/);
    for (const n of names) {
      const block = run.stdout.split(`parsing ${n}...\n\n`)[1];
      const lines = block.slice(0, block.indexOf('             wood'));
      assert.equal(await page.locator(`article[data-picture="${n}"] pre.results`).textContent(), lines, n);
    }
    assert.match(plain(await page.locator('#answer').textContent()),
                 /Only food was valued: ks, ki and kg are 0\.$/);
    assert.equal(await page.locator('#only-food').isVisible(), true);
    assert.equal(await page.locator('#valued-with').textContent(),
                 'ks, ki and kg are 0, so only food was valued: type them above.');
    await page.fill('#ks', '1.3');
    assert.equal(await page.locator('#only-food').isVisible(), false);
    assert.doesNotMatch(await page.locator('#answer').textContent(), /Only food/);
    assert.equal(await page.locator('#valued-with').textContent(),
                 'Valued with ks 1.3, ki 0, kg 0, as typed above.');
    // Those of a config.txt are named as its.
    const dir2 = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-config-'));
    fs.writeFileSync(path.join(dir2, 'config.txt'), './ 1.3 2.5 4\n');
    await page.setInputFiles('#files', [path.join(dir2, 'config.txt')]);
    await page.waitForFunction(() => document.querySelector('#valued-with').textContent.includes('config'));
    assert.equal(await page.locator('#valued-with').textContent(),
                 'Valued with ks 1.3, ki 2.5, kg 4, from config.txt.');
    fs.rmSync(dir2, {recursive: true});
    await close_page(page);
  });

  // Only statistics screens become games: speckle gets its message alone,
  // and the summary leaves it out; a stray mark makes its game unsure on
  // its card and in its summary row, as on the console.
  test('never counts a picture that is no statistics screen, and marks an unsure game', async () => {
    const page = await open_page();
    const names = ['sample.bmp', 'speckle.png', 'stray.bmp'];
    await choose(page, names);
    await expect_console(page, names, example);
    const shown = await page.locator('article[data-picture="speckle.png"] > *').evaluateAll(
        (parts) => parts.filter((p) => p.offsetHeight > 0).map((p) => p.tagName + '.' + p.className));
    assert.deepEqual(shown, ['H2.', 'P.message']);
    const rows = await summary_of(page);
    assert.deepEqual(rows, console_season(['sample.bmp', 'stray.bmp']).summary.slice(1)
                               .map((l) => l.split(/  +/)));
    assert.equal(rows[1][4], 'unsure');
    assert.equal(rows[2][4], '1 game, 1 unsure left out');
    assert.match(await page.locator('article[data-picture="stray.bmp"] p.unsure').textContent(),
                 /^Unsure: /);
    assert.equal(await page.locator('article[data-picture="sample.bmp"] p.unsure').isVisible(), false);
    // In the chart, outlined, its name marked as its doubtful numbers are.
    const stray = page.locator('svg.chart [data-picture="stray.bmp"]');
    assert.equal(await stray.locator('.unsure-outline').count(), 1);
    assert.equal(await stray.locator('.place').textContent(), 'stray?');
    assert.equal(await page.locator('svg.chart [data-picture="sample.bmp"] .unsure-outline').count(), 0);
    await close_page(page);
  });

  // The console's count and passed-over lines for a folder, as the page's.
  test('names a folder\'s damaged screens and what it passes over, as the console does', async () => {
    const {dir, shots} = season_folder();
    fs.copyFileSync(file('cut.bmp'), path.join(shots, 'cut.bmp'));
    fs.copyFileSync(file('forum.jpg'), path.join(shots, 'forum.jpg'));
    const page = await open_page();
    await page.setInputFiles('#folder', shots);
    await page.waitForFunction(() => document.querySelector('#count').textContent !== '');
    fs.writeFileSync(path.join(dir, 'config.txt'), `./ ${example.ks} ${example.ki} ${example.kg}`);
    const run = spawnSync(program, ['shots'], {cwd: dir, encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe']});
    const lines = run.stdout.split('\n');
    const count = lines.findIndex((l) => / statistics screens? read, /.test(l));
    assert.equal(await page.locator('#count').textContent(), lines[count]);
    assert.equal(await page.locator('#passed').textContent(), lines[count + 1]);
    assert.match(lines[count], /, 1 damaged, /);
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     ['cut.bmp', 'Game1.bmp', 'game2.png', 'game10.bmp']);
    assert.equal(await page.locator('article[data-picture="cut.bmp"] p.message').textContent(),
                 run.stderr.split('\n').find((m) => m.includes('cut.bmp')).replace('shots/', '')
                     .replace(/^zaq: /, ''));
    assert.equal(await page.locator('table.summary tbody tr').count(), 3);
    await close_page(page);
    fs.rmSync(dir, {recursive: true});
  });

  // Each download, beside the console's own file for the same pictures
  // named in the order the page takes them, named after the season's day.
  const today = (extension) => {
    const d = new Date(), two = (n) => String(n).padStart(2, '0');
    return `zaq-season-${d.getFullYear()}-${two(d.getMonth() + 1)}-${two(d.getDate())}.${extension}`;
  };
  for (const {option, names} of [
    {option: 'csv', names: ['damaged.png', 'no-market.bmp', 'notes.txt', 'sample.bmp', 'wraps.bmp']},
    {option: 'xlsx', names: ['notes.txt', 'precision.png', 'sample.bmp', 'stray.bmp', 'wraps.bmp']},
  ]) {
    test(`downloads zaq-season-DATE.${option} with the bytes that zaq --${option} writes`, async () => {
      const page = await open_page();
      await choose(page, names);
      const day = today(option);
      const got = await download(page, `#download-${option}`);
      // A download just at midnight may take either day's name.
      assert.ok([day, today(option)].includes(got.name), got.name);
      assert.ok(got.bytes.equals(console_season(names)[option]), got.bytes.toString());
      await close_page(page);
    });
  }

  test('leaves a folder\'s files passed over out of zaq.csv', async () => {
    const {dir, shots} = season_folder();
    const page = await open_page();
    await page.setInputFiles('#folder', shots);
    await page.waitForFunction(() => document.querySelector('#count').textContent !== '');
    const got = await download(page, '#download-csv');
    const screens = ['Game1.bmp', 'game2.png', 'game10.bmp'];
    assert.ok(got.bytes.equals(console_season(screens, shots).csv));
    await close_page(page);
    fs.rmSync(dir, {recursive: true});
  });

  // On a phone the keyboard's way through the cards never leaves one under
  // the bar that stays at the top; the files are added by the bar's two
  // buttons alone, which say how many were.
  test('keeps a focused card clear of the bar, and adds files by its buttons', async () => {
    const page = await open_page(null, {viewport: {width: 390, height: 844}, hasTouch: true});
    const names = Array.from({length: 12}, (_, i) => `season/game${i + 1}.bmp`);
    await choose(page, names);
    assert.equal(await page.locator('#chosen').textContent(), '12 files added');
    const inputs = await page.locator('input[type=file]').evaluateAll(
        (all) => all.map((i) => i.getClientRects().length > 0));
    assert.deepEqual(inputs, [false, false], 'no file input of its own on the page');
    // Going back up with Shift+Tab, each card comes in at the top, its name
    // clear of the bar; so does a card's drawing, a stop of its own once its
    // picture is decoded.
    await page.locator('article[data-picture="game12.bmp"]').focus();
    await page.locator('article[data-picture="game11.bmp"] .drawing[tabindex] .strip').first().waitFor();
    const cards = [];
    for (let presses = 0; presses < 40 && cards.at(-1) !== 'game1.bmp'; ++presses) {
      await page.keyboard.press('Shift+Tab');
      const {name, what, top, bar} = await page.evaluate(() => {
        const focused = document.activeElement;
        const card = focused.closest('article');
        const shown = focused === card ? card.querySelector('h2') : focused;
        return {name: card && card.dataset.picture, what: focused.className || focused.tagName,
                top: shown.getBoundingClientRect().top,
                bar: document.querySelector('#bar').getBoundingClientRect().bottom};
      });
      assert.ok(name, `focus left the cards for ${what}`);
      assert.ok(top >= bar, `${name}'s ${what} at ${top} px, under the bar down to ${bar} px`);
      if (cards.at(-1) !== name) cards.push(name);
    }
    assert.deepEqual(cards, Array.from({length: 11}, (_, i) => `game${11 - i}.bmp`));
    await close_page(page);
  });

  // In German every ratio the page writes has the decimal comma that
  // "Copy the summary" gives; the result lines are the console's.
  test('writes one decimal mark in the reader\'s language', async () => {
    const context = await browser.newContext({locale: 'de-DE'});
    const page = await context.newPage();
    await typed_before(page);
    await page.goto(url);
    await page.waitForSelector('body[data-ready=true]');
    await choose(page, ['sample.bmp', 'wraps.bmp']);
    const said = plain(await page.evaluate(() => ['#answer', 'table.summary',
                                                  'article p.meaning', '#chart'].map(
        (q) => [...document.querySelectorAll(q)].map((e) => e.textContent).join(' ')).join(' ')));
    assert.match(said, /53,219884%/);
    assert.doesNotMatch(said, /\d\.\d+%/);
    assert.match(await page.locator('article[data-picture="sample.bmp"] pre.results').textContent(),
                 /ZAQ = 53\.219884%/);
    await context.close();
  });

  // Of an unsure screenshot and the same game saved again, the one read
  // surely counts, whichever is chosen first: its card says so, the other's
  // names it, and the summary and zaq.csv are the console's.
  for (const order of [['stray.bmp', 'resaved.bmp'], ['resaved.bmp', 'stray.bmp']]) {
    test(`counts the sure picture of a game, chosen ${order.join(' then ')}`, async () => {
      const page = await open_page();
      for (const name of order) await choose(page, [name]);
      const said = (name) => page.locator(`article[data-picture="${name}"] .repeat`).textContent();
      assert.equal(await said('stray.bmp'),
                   'The same game as resaved.bmp: the season counts it once, as that picture.');
      assert.equal(await said('resaved.bmp'), order[0] === 'stray.bmp'
          ? 'Counted instead of the unsure stray.bmp, the same game.' : '');
      await choose(page, ['sample.bmp']);  // a second game, for the summary
      const want = console_season([...order, 'sample.bmp']);
      assert.deepEqual(await summary_of(page), want.summary.slice(1).map((l) => l.split(/  +/)));
      const got = await download(page, '#download-csv');
      assert.ok(got.bytes.equals(want.csv), got.bytes.toString());
      await close_page(page);
    });
  }

  // The workers are handed a few dozen files at a time: every file of a
  // long choice is read once, in the names' order, as the console reads them.
  test('reads three hundred files chosen at once as the console does', async () => {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zaq-many-'));
    const names = Array.from({length: 300}, (_, i) => `game${i + 1}.bmp`);
    names.forEach((n, i) => fs.linkSync(file(`season/game${i % 28 + 1}.bmp`), path.join(dir, n)));
    const page = await open_page();
    await page.setInputFiles('#files', [...names].reverse().map((n) => path.join(dir, n)));
    await page.waitForFunction(() => document.querySelector('#reading').hidden &&
                                     document.querySelectorAll('article').length === 300);
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     names);
    const got = await download(page, '#download-csv');
    assert.ok(got.bytes.equals(console_season(names, dir).csv), got.bytes.toString());
    await close_page(page);
    fs.rmSync(dir, {recursive: true});
  });

  test('clears every card, the summary and the chart', async () => {
    const page = await open_page();
    await choose(page, ['sample.bmp', 'no-market.bmp', 'notes.txt']);
    await page.click('#clear');
    await page.waitForFunction(() => !document.querySelector('article'));
    assert.equal(await page.locator('table.summary tbody tr').count(), 0);
    assert.equal(await page.locator('svg.chart [data-picture]').count(), 0);
    await choose(page, ['wraps.bmp']);
    assert.deepEqual(await page.locator('article').evaluateAll((a) => a.map((c) => c.dataset.picture)),
                     ['wraps.bmp']);
    await close_page(page);
  });

  // A browser that gives the page no workers, or no scheduler.yield, has it
  // read the files itself and pause its own way.
  test('reads as well without workers or scheduler.yield', async () => {
    const page = await open_page(() => {
      window.Worker = function() {
        throw new Error('no workers here');
      };
      delete window.scheduler;
    });
    const names = ['sample.bmp', 'sample.png', 'wraps.bmp', 'notes.txt'];
    await choose(page, names);
    await expect_console(page, names, example);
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
                 'huge.bmp is 257 MiB, more than the page reads (256 MiB)');
    await expect_console(page, ['sample.bmp'], example);
    await close_page(page);
  });
});

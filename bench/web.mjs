// Times ZAQ's reader and valuation in WebAssembly, through the page's entry,
// under Node: node bench/web.mjs <zaq-node.js> <picture> [<calls>]. The
// picture and the texts are placed in the module's memory once, as the
// native benchmark ReadAndValueAsThePageDoes has them in its own; each call
// then reads, values and reports. Prints the median time of a call.
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';

const [module_file, picture, calls = '300'] = process.argv.slice(2);
const createZaq = createRequire(import.meta.url)(path.resolve(module_file));
const zaq = await createZaq();

function place(bytes) {
  const at = zaq._malloc(bytes.length + 1);
  zaq.HEAPU8.set(bytes, at);
  zaq.HEAPU8[at + bytes.length] = 0;  // a C string's end, for the texts
  return at;
}

const bytes = fs.readFileSync(picture);
const at = place(bytes);
const name = place(Buffer.from(path.basename(picture)));
const config = place(Buffer.from('./ 1.3 2.5 4'));
// The file as one piece: its place, its address and its length.
const piece = zaq._malloc(3 * 8);
zaq.HEAPF64.set([0, at, bytes.length], piece / 8);
zaq._zaq_value(config);
const read = () => zaq._zaq_read(name, bytes.length, piece, 1, 0);

const first = JSON.parse(zaq.UTF8ToString(read())).games[0];
if (!first.read) throw new Error(`cannot read ${picture}: ${first.messages.join('; ')}`);
for (let i = 0; i < 20; ++i) read();  // warm up
const times = [];
for (let i = 0; i < Number(calls); ++i) {
  const start = process.hrtime.bigint();
  read();
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
times.sort((a, b) => a - b);
console.log(`${times[times.length >> 1].toFixed(3)} ms`);

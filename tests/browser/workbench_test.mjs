// The web phone's workbench in a real browser, as a person uses it: the band's files downloaded
// and read back byte for byte, a group set file uploaded and shown on the phone at once, uploads
// that are refused (malformed XML, too large, a file the band's loader does not take) leaving the
// device as it was, and the band drawn at every screen size, refreshed after the change.
//
//   node workbench_test.mjs PATH/TO/tsemu WORK_FOLDER
//
// The work folder receives the device, the download, the files uploaded and the page's screenshot
// (workbench.png).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {
  findChromium, loadChromium, request, startServe, stopServe, testArguments, tsemuRunner, waitFor,
} from './harness.mjs';

const { tsemuPath, workFolder } = testArguments('workbench_test.mjs');
const tsemu = tsemuRunner(tsemuPath);

const chromium = await loadChromium();

const MAX_GROUP_SET_BYTES = 1024 * 1024;
const device = path.join(workFolder, 'device');
const bandFolder = path.join(device, 'fs', 'Program Files', 'Tamsel');
const dataFile = path.join(bandFolder, 'data.xml');

// Every file under a host folder, by its path below it.
function filesUnder(folder) {
  const files = {};
  for (const entry of fs.readdirSync(folder, { recursive: true, withFileTypes: true })) {
    if (!entry.isFile()) continue;
    const full = path.join(entry.path ?? entry.parentPath, entry.name);
    files[path.relative(folder, full)] = fs.readFileSync(full);
  }
  return files;
}

// ---- the workbench as the test sees it -----------------------------------------------------------

class Workbench {
  constructor(page, port) {
    this.page = page;
    this.port = port;
  }

  async state() {
    return JSON.parse((await request(this.port, { path: '/api/state' })).body.toString());
  }

  // The band's rows that take room on the home screen.
  async rowsShown() {
    const state = await this.state();
    return state.home.plugins.filter((p) => p.pos === 'middle' && p.rect[3] > p.rect[1]).length;
  }

  async message() {
    return this.page.$eval('#workbench-message', (m) => [m.textContent, m.classList.contains('refused')]);
  }

  // The previews as the page shows them: generation, and each image's size once it has loaded.
  async previewsShown() {
    return this.page.$$eval('#previews figure', (figures) => figures.map((figure) => {
      const image = figure.querySelector('img');
      return {
        name: figure.dataset.screen,
        src: image?.getAttribute('src') ?? '',
        size: image && image.complete ? [image.naturalWidth, image.naturalHeight] : null,
      };
    }));
  }

  async upload(name, bytes) {
    const file = path.join(workFolder, 'uploads', name);
    fs.mkdirSync(path.dirname(file), { recursive: true });
    fs.writeFileSync(file, bytes);
    const before = await this.message();
    await this.page.setInputFiles('#config-file', file);
    await this.page.click('#upload-config');
    return waitFor(`the answer to the upload of ${name}`, async () => {
      const now = await this.message();
      return { ok: !now[0].startsWith('Checking') && now[0] !== before[0], value: now, seen: now };
    });
  }
}

const ALL_SCREENS = [['176x220', 176, 220], ['240x320', 240, 320], ['320x240', 320, 240]];

async function waitForPreviews(bench, what, check = () => true) {
  return waitFor(what, async () => {
    const shown = await bench.previewsShown();
    const complete = shown.length === 3 && ALL_SCREENS.every(([name, width, height], i) =>
      shown[i].name === name && shown[i].size?.[0] === width && shown[i].size?.[1] === height);
    return { ok: complete && check(shown), value: shown, seen: shown };
  });
}

// ---- the steps -----------------------------------------------------------------------------------

function makeDevice() {
  fs.rmSync(workFolder, { recursive: true, force: true });
  fs.mkdirSync(workFolder, { recursive: true });
  tsemu('init', device, '--band');
}

async function downloadReadsBackByteForByte(bench) {
  const [download] = await Promise.all([
    bench.page.waitForEvent('download'),
    bench.page.click('#download-config'),
  ]);
  const archive = path.join(workFolder, 'download.zip');
  await download.saveAs(archive);
  const unpacked = path.join(workFolder, 'unpacked');
  execFileSync('python3', ['-m', 'zipfile', '-e', archive, unpacked]);
  const got = filesUnder(unpacked);
  const names = Object.keys(got).sort();
  assert.deepEqual(names, [path.join('Application Data', 'Home', 'TShortcut.home.xml'),
    path.join('Program Files', 'Tamsel', 'default.xml')], 'the band\'s files, by their device paths');
  for (const name of names) {
    assert.ok(got[name].equals(fs.readFileSync(path.join(device, 'fs', name))), `${name} byte for byte`);
  }
}

// Three groups in lines of their own: the band's rows change from one to three.
const MULTILINE_SET = `<?xml version='1.0'?>
<tabset mode="multiline" sort="none">
\t<tab caption="Workbench" kind="shortcut">
\t\t<shortcut cmd="cmd" target="option"/>
\t</tab>
\t<tab caption="Second" kind="shortcut">
\t\t<shortcut cmd="cmd" target="help"/>
\t</tab>
\t<tab caption="Recent" kind="recent"/>
</tabset>
`;

async function uploadIsTakenAndShown(bench) {
  assert.equal(await bench.rowsShown(), 1, 'the default set shows one row');
  const previewsBefore = await waitForPreviews(bench, 'the first previews');
  const pictures = async (shown) => Promise.all(shown.map(
    async ({ src }) => (await request(bench.port, { path: src })).body));
  const picturesBefore = await pictures(previewsBefore);
  const uploadedAt = Date.now();
  const [text, refused] = await bench.upload('data.xml', MULTILINE_SET);
  assert.equal(refused, false, text);
  assert.match(text, /replaced \\Program Files\\Tamsel\\data\.xml/);
  assert.equal(fs.readFileSync(dataFile, 'utf8'), MULTILINE_SET, 'the file as it was uploaded');
  await waitFor('the band to show three lines', async () => {
    const rows = await bench.rowsShown();
    return { ok: rows === 3, seen: rows };
  });
  const previewsAfter = await waitForPreviews(bench, 'previews of the new set',
    (shown) => shown[0].src !== previewsBefore[0].src);
  const waited = (Date.now() - uploadedAt) / 1000;
  const status = await bench.page.textContent('#preview-status');
  console.log(`  the previews of the uploaded set showed ${waited.toFixed(2)} s after the click; ` +
    `the page says: ${status}`);
  // The previews are drawn from the new set: each differs from its picture of the old one.
  const picturesAfter = await pictures(previewsAfter);
  for (let i = 0; i < 3; ++i) {
    assert.ok(!picturesBefore[i].equals(picturesAfter[i]), `the ${ALL_SCREENS[i][0]} preview changed with the set`);
  }
}

async function refusalsLeaveTheDeviceAsItWas(bench) {
  const before = filesUnder(path.join(device, 'fs'));
  const rowsBefore = await bench.rowsShown();
  const cases = [
    { what: 'malformed XML', name: 'data.xml', bytes: '<tabset>\n\t<tab caption="a">\n</tabset>\n',
      says: /not well-formed XML: .* at line 3, column \d+/ },
    { what: 'too large', name: 'data.xml',
      bytes: `<tabset>${' '.repeat(MAX_GROUP_SET_BYTES)}</tabset>`, says: /at most 1048576 bytes/ },
    { what: 'refused by the band\'s loader', name: 'data.xml',
      bytes: '<?xml version="1.0"?>\n<groups>\n\t<tab caption="a"/>\n</groups>\n',
      says: /reads only a "tabset" element .* "groups" at line 2, column 1/ },
    { what: 'an unsafe name', name: 'data.txt', bytes: MULTILINE_SET, says: /data.txt: a group set file.s name ends in \.xml/ },
  ];
  for (const { what, name, bytes, says } of cases) {
    const [text, refused] = await bench.upload(name, bytes);
    assert.ok(refused, `${what}: refused (${text})`);
    assert.match(text, says, what);
    assert.match(text, /the device is unchanged/, what);
    assert.deepEqual(Object.keys(filesUnder(path.join(device, 'fs'))).sort(), Object.keys(before).sort(),
      `${what}: no file added or removed`);
    assert.ok(fs.readFileSync(dataFile).equals(before[path.join('Program Files', 'Tamsel', 'data.xml')]),
      `${what}: data.xml as it was`);
    assert.equal(await bench.rowsShown(), rowsBefore, `${what}: the band as it was`);
  }
}

// The upload's own body rule holds on its route alone; every refusal has a status and a reason.
async function theServersRulesHold(bench) {
  const own = `127.0.0.1:${bench.port}`;
  const xml = { Host: own, 'Content-Type': 'application/xml' };
  const set = Buffer.from(MULTILINE_SET);
  const large = Buffer.from(JSON.stringify({ keys: ['down'], padding: ' '.repeat(20 * 1024) }));
  const cases = [
    { what: 'JSON to the upload', status: 415, path: '/api/config?file=data.xml',
      headers: { Host: own, 'Content-Type': 'application/json', 'Content-Length': set.length }, body: set },
    { what: 'a file to the keys', status: 415, path: '/api/keys',
      headers: { ...xml, 'Content-Length': set.length }, body: set },
    { what: 'keys larger than 16 KiB', status: 413, path: '/api/keys',
      headers: { Host: own, 'Content-Type': 'application/json', 'Content-Length': large.length }, body: large },
    { what: 'a chunked upload past 1 MiB', status: 413, path: '/api/config?file=data.xml',
      headers: { ...xml, 'Transfer-Encoding': 'chunked' }, body: Buffer.alloc(1024 * 1024 + 1, ' ') },
    { what: 'an upload from another site', status: 403, path: '/api/config?file=data.xml',
      headers: { ...xml, Origin: 'http://evil.example', 'Content-Length': set.length }, body: set },
    { what: 'an upload that names a folder', status: 400, path: '/api/config?file=..%5Cwin.ini.xml',
      headers: { ...xml, 'Content-Length': set.length }, body: set },
  ];
  const before = filesUnder(path.join(device, 'fs'));
  for (const { what, status, path: target, headers, body } of cases) {
    const response = await request(bench.port, { method: 'POST', path: target, headers, body });
    assert.equal(response.status, status, what);
    assert.ok(JSON.parse(response.body.toString()).error, `${what}: a JSON reason`);
  }
  assert.deepEqual(filesUnder(path.join(device, 'fs')), before, 'no request changed the device');
}

async function previewsHoldTheirSizes(bench) {
  const shown = await waitForPreviews(bench, 'the previews');
  for (const [i, [name, width, height]] of ALL_SCREENS.entries()) {
    const png = (await request(bench.port, { path: shown[i].src })).body;
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [width, height], name);
  }
  // They stand side by side, at the device's own pixels.
  const boxes = await bench.page.$$eval('#previews img', (images) =>
    images.map((image) => image.getBoundingClientRect().toJSON()));
  for (let i = 1; i < boxes.length; ++i) {
    assert.ok(boxes[i].left >= boxes[i - 1].right, 'side by side');
    assert.equal(Math.round(boxes[i].top), Math.round(boxes[0].top), 'on one line');
  }
}

async function step(name, run) {
  const started = Date.now();
  const result = await run();
  console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  return result;
}

async function main() {
  await step('a device with the band', makeDevice);
  const server = startServe(tsemuPath, device);
  const { url, port } = await server.address;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const page = await browser.newPage({ viewport: { width: 1280, height: 1000 }, acceptDownloads: true });
    const problems = [];
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    await page.goto(url);
    const bench = new Workbench(page, port);
    await step('the previews show every screen size side by side', () => previewsHoldTheirSizes(bench));
    await step('the download reads back byte for byte', () => downloadReadsBackByteForByte(bench));
    await step('an upload is taken and shown at once', () => uploadIsTakenAndShown(bench));
    await step('refused uploads leave the device as it was', () => refusalsLeaveTheDeviceAsItWas(bench));
    await step('the server\'s rules hold for the upload', () => theServersRulesHold(bench));
    await page.locator('.workbench').scrollIntoViewIfNeeded();
    await page.screenshot({ path: path.join(workFolder, 'workbench.png'), fullPage: true });
    assert.deepEqual(problems, [], 'the page ran without errors');
    await browser.close();
    await step('tsemu serve ends with 0 on SIGTERM', () => stopServe(server));
  } finally {
    await browser.close();
    if (server.serve.exitCode === null && server.serve.signalCode === null) server.serve.kill('SIGKILL');
  }
}

await main();
console.log('browser test: the workbench works');

// The web phone in a real browser, the way a person uses it: a fresh device with the band installed
// through the Start menu, `tsemu serve`, then Debian's chromium driven by playwright-core through
// the page's keypad, the PC keyboard and the side panel's controls.
//
//   node phone_page_test.mjs PATH/TO/tsemu WORK_FOLDER
//
// The work folder receives the device, the state after the installer's run and the page's
// screenshot (phone_page.png).
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { createInterface } from 'node:readline';

const [tsemuPath, workFolder] = process.argv.slice(2);
if (!tsemuPath || !workFolder) {
  console.error('usage: node phone_page_test.mjs PATH/TO/tsemu WORK_FOLDER');
  process.exit(2);
}

let chromium;
try {
  ({ chromium } = await import('playwright-core'));
} catch {
  console.error('playwright-core is missing: run scripts/setup (npm ci in tests/browser)');
  process.exit(1);
}

const BAND_SCHEME = '\\Application Data\\Home\\TShortcut.home.xml';
const KEYPAD = ['soft1', 'soft2', 'home', 'back', 'up', 'down', 'left', 'right', 'action',
  '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'star', 'hash'];
const STEP_TIMEOUT_MS = 30_000;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('chromium is not on PATH: run scripts/setup, or set CHROMIUM');
    process.exit(1);
  }
}
const device = path.join(workFolder, 'device');

// ---- small tools ---------------------------------------------------------------------------------

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A deadline that does not keep the test alive once everything else is done.
const deadline = (ms, value) => new Promise((resolve) => setTimeout(resolve, ms, value).unref());

function tsemu(...args) {
  try {
    return execFileSync(tsemuPath, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    throw new Error(`tsemu ${args.join(' ')} failed (${error.status}): ${error.stderr}`);
  }
}

// Waits until probe() answers { ok: true, value }; a failure names what was awaited and the last
// thing the probe saw.
async function waitFor(what, probe, timeoutMs = STEP_TIMEOUT_MS) {
  const giveUpAt = Date.now() + timeoutMs;
  for (;;) {
    const last = await probe();
    if (last.ok) return last.value;
    if (Date.now() > giveUpAt) {
      throw new Error(`timed out waiting for ${what}; last seen: ${JSON.stringify(last.seen)}`);
    }
    await sleep(100);
  }
}

// One HTTP request with exactly the headers given (Node's fetch would add or refuse some).
function request(port, { method = 'GET', path: target = '/', headers = {}, body } = {}) {
  return new Promise((resolve, reject) => {
    const outgoing = http.request(
      { host: '127.0.0.1', port, method, path: target, headers, agent: false },
      (response) => {
        const chunks = [];
        response.on('data', (chunk) => chunks.push(chunk));
        response.on('end', () => resolve({
          status: response.statusCode,
          headers: response.headers,
          body: Buffer.concat(chunks),
        }));
      });
    outgoing.on('error', reject);
    if (body !== undefined) outgoing.write(body);
    outgoing.end();
  });
}

// ---- the server ----------------------------------------------------------------------------------

// Starts `tsemu serve` and resolves once it has printed the address it listens on.
function startServe(port) {
  const serve = spawn(tsemuPath, ['serve', device, '--port', String(port)], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  const stderr = [];
  serve.stderr.on('data', (chunk) => stderr.push(chunk));
  const exited = new Promise((resolve) => serve.on('exit', (code, signal) => resolve({ code, signal })));
  const lines = createInterface({ input: serve.stdout });
  const address = new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('tsemu serve printed no address')), STEP_TIMEOUT_MS);
    timer.unref();
    lines.once('line', (line) => {
      clearTimeout(timer);
      const match = /^tsemu: the phone is at (http:\/\/127\.0\.0\.1:(\d+)\/)$/.exec(line);
      if (match) resolve({ url: match[1], port: Number(match[2]) });
      else reject(new Error(`unexpected first line from tsemu serve: ${line}`));
    });
    exited.then(({ code }) => reject(new Error(
      `tsemu serve exited with ${code}: ${Buffer.concat(stderr).toString()}`)));
  });
  return { serve, address, exited, stderr };
}

async function stopServe(server) {
  server.serve.kill('SIGTERM');
  const { code, signal } = await Promise.race([
    server.exited,
    deadline(STEP_TIMEOUT_MS, { code: null, signal: 'still running' }),
  ]);
  assert.equal(code, 0, `tsemu serve ended with ${code ?? signal} after SIGTERM: ` +
    Buffer.concat(server.stderr).toString());
}

// ---- the phone as the test sees it ---------------------------------------------------------------

class Phone {
  constructor(page, port) {
    this.page = page;
    this.port = port;
  }

  async state() {
    const response = await request(this.port, { path: '/api/state' });
    assert.equal(response.status, 200, '/api/state');
    return JSON.parse(response.body.toString());
  }

  async screenBytes() {
    const response = await request(this.port, { path: '/api/screen.png' });
    assert.equal(response.status, 200, '/api/screen.png');
    return response.body;
  }

  async pageFrame() {
    return Number(await this.page.textContent('#frame-number'));
  }

  // Waits for a state that passes the check and for the page to show at least that frame.
  async waitForState(what, check) {
    const state = await waitFor(what, async () => {
      const seen = await this.state();
      return { ok: check(seen), value: seen, seen: summary(seen) };
    });
    await waitFor(`the page to show frame ${state.frame} (${what})`, async () => {
      const shown = await this.pageFrame();
      return { ok: shown >= state.frame, seen: shown };
    });
    return state;
  }

  async waitForStateAfter(press, what, check) {
    await press();
    return this.waitForState(what, check);
  }

  // Presses something (a click or a key) and waits for the screen to change because of it.
  async pressAndSeeNewFrame(what, press, check = () => true) {
    const before = await this.state();
    await press();
    return this.waitForState(what, (state) => state.frame > before.frame && check(state));
  }

  key(name) {
    return this.page.click(`button[data-key="${name}"]`);
  }

  // Keyboard presses then reach the page itself, not a focused button.
  blur() {
    return this.page.evaluate(() => document.activeElement?.blur());
  }
}

function frontKind(state) {
  return state.windows[0]?.kind;
}

function summary(state) {
  return {
    frame: state.frame,
    windows: state.windows.map((w) => `${w.kind}:${w.title}`),
    softkeys: state.softkeys,
    selected: state.home?.plugins?.filter((p) => p.selected).map((p) => p.index),
    launched: state.launched,
    usage: state.usage,
  };
}

function usageCount(state, name) {
  return state.usage.find((entry) => entry.name === name)?.count ?? 0;
}

// ---- the steps -----------------------------------------------------------------------------------

function makeDeviceWithTheBand() {
  fs.rmSync(workFolder, { recursive: true, force: true });
  fs.mkdirSync(workFolder, { recursive: true });
  tsemu('init', device);
  tsemu('install', device);
  // Start menu, TSConfig, Apply: the way a person installs the band.
  const stateFile = path.join(workFolder, 'install-state.json');
  tsemu('run', device, '--keys', 'soft1 down down down down down down action soft1',
    '--state', stateFile);
  const installed = JSON.parse(fs.readFileSync(stateFile, 'utf8'));
  assert.equal(installed.home.scheme, BAND_SCHEME, 'the home screen follows the applied scheme');
  const registry = tsemu('reg', device, 'query', 'HKEY_CURRENT_USER\\ControlPanel\\Home', 'Scheme');
  assert.ok(registry.includes(BAND_SCHEME), `the registry names the band's scheme: ${registry}`);
}

async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  const problems = [];
  page.on('console', (message) => {
    // The browser asks for a site icon by itself; the page has none.
    if (message.location().url.endsWith('/favicon.ico')) return;
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  await page.goto(url);
  return { page, problems };
}

async function checkFirstView(phone) {
  const state = await phone.waitForState('the home screen with the band', (s) =>
    frontKind(s) === 'home' && s.home.scheme === BAND_SCHEME);
  const { page } = phone;
  await waitFor('the screen image', async () => {
    const size = await page.$eval('#screen', (img) => [img.complete, img.naturalWidth, img.naturalHeight]);
    return { ok: size[0] && size[1] === state.screen.width && size[2] === state.screen.height, seen: size };
  });
  assert.equal(await page.textContent('#softkey-left'), state.softkeys[0]);
  assert.equal(await page.textContent('#softkey-right'), state.softkeys[1]);
  for (const key of KEYPAD) {
    assert.equal(await page.locator(`button[data-key="${key}"]`).count(), 1, `keypad key ${key}`);
  }
  const unnamed = await page.$$eval('button', (buttons) => buttons
    .filter((button) => !button.textContent.trim() && !button.getAttribute('aria-label'))
    .map((button) => button.outerHTML));
  assert.deepEqual(unnamed, [], 'every button has a text or a label');
  await waitFor('the connected message', () => connectionBanner(page, 'ok'));
}

// The band's tab strip has the selection at first: left and right switch its group, down goes
// into the group's row, where left and right move between shortcuts.
async function moveThroughTheBand(phone) {
  const { page } = phone;
  const first = await phone.screenBytes();
  await phone.pressAndSeeNewFrame('keypad right to switch the group', () => phone.key('right'));
  assert.notDeepEqual(await phone.screenBytes(), first, 'another group is shown');
  await phone.pressAndSeeNewFrame('keypad left back to the first group', () => phone.key('left'));

  await phone.blur();
  await phone.pressAndSeeNewFrame('ArrowRight to switch the group', () => page.keyboard.press('ArrowRight'));
  await phone.pressAndSeeNewFrame('ArrowLeft back to the first group', () => page.keyboard.press('ArrowLeft'));
  const tabStrip = selectedPlugin(await phone.state());
  const inRow = await phone.pressAndSeeNewFrame('ArrowDown into the row',
    () => page.keyboard.press('ArrowDown'), (s) => selectedPlugin(s) !== tabStrip);
  assert.equal(frontKind(inRow), 'home');

  // Keyboard alone: Tab to a keypad button, Enter presses that button (not the action key).
  await page.focus('button[data-key="right"]');
  await phone.pressAndSeeNewFrame('Enter on the focused right key', () => page.keyboard.press('Enter'),
    (s) => frontKind(s) === 'home');
  await page.focus('button[data-key="left"]');
  await phone.pressAndSeeNewFrame('Space on the focused left key', () => page.keyboard.press('Space'),
    (s) => frontKind(s) === 'home');
  return inRow;
}

function selectedPlugin(state) {
  return state.home.plugins.find((plugin) => plugin.selected)?.handle;
}

// The action key starts the selected shortcut; Back (Escape) closes its window again.
async function startTheShortcut(phone, { start, close }) {
  const { page } = phone;
  const before = await phone.state();
  const homeScreen = await phone.screenBytes();
  const started = await phone.pressAndSeeNewFrame('the program window', start,
    (s) => frontKind(s) === 'program' && s.launched.length > before.launched.length &&
      s.usage.some((entry) => entry.count > usageCount(before, entry.name)));
  assert.notDeepEqual(await phone.screenBytes(), homeScreen, 'the program window is on the screen');

  assert.equal(await page.textContent('#softkey-left'), started.softkeys[0], 'the program\'s soft key');
  const program = started.launched[0];
  assert.match(program.file, /\.exe$/i);
  const firstItem = await page.textContent('#launched li:first-child');
  assert.ok(firstItem.includes(program.file), `the newest start leads the list: ${firstItem}`);
  assert.equal(await page.locator('#launched li').count(), started.launched.length);

  const grown = started.usage.find((entry) => entry.count > usageCount(before, entry.name));
  assert.equal(grown.count, usageCount(before, grown.name) + 1, 'one start counts once');
  assert.notEqual(grown.lastUsed, '', 'the start records its time');
  const bar = page.locator(`#usage-chart [data-name="${grown.name}"]`);
  assert.equal(await bar.getAttribute('data-count'), String(grown.count));
  assert.ok((await bar.textContent()).includes(grown.name), 'the bar is labelled with its shortcut');

  await phone.pressAndSeeNewFrame('the home screen after closing the program', close,
    (s) => frontKind(s) === 'home');
  return grown;
}

// The band's last group holds the "option" shortcut; it opens the settings window. There the PC
// keyboard works its dialogs: F1 opens the Action menu, 1 picks New, letters go into the caption's
// edit box. Cancel on each window's menu (F2) closes it without changes.
async function openAndCancelTheSettings(phone) {
  const { page } = phone;
  await phone.pressAndSeeNewFrame('up to the tab strip', () => phone.key('up'));
  await phone.pressAndSeeNewFrame('left wraps round to the last group', () => phone.key('left'));
  await phone.pressAndSeeNewFrame('down into its row', () => phone.key('down'));
  const settings = await phone.pressAndSeeNewFrame('the settings window', () => phone.key('action'),
    (s) => frontKind(s) === 'dialog');
  assert.equal(settings.windows[0].title, 'Tamsel Shortcut');
  assert.equal(await page.textContent('#softkey-right'), settings.softkeys[1]);

  await phone.blur();
  await phone.pressAndSeeNewFrame('the Action menu', () => page.keyboard.press('F1'),
    (s) => frontKind(s) === 'menu');
  await phone.pressAndSeeNewFrame('a new group', () => page.keyboard.press('1'),
    (s) => frontKind(s) === 'dialog' && s.windows.length === settings.windows.length + 1);
  const typed = await phone.pressAndSeeNewFrame('the typed caption', () => page.keyboard.type('Games'),
    (s) => focusedEdit(s)?.text === 'Games');
  assert.equal(typed.windows[1].title, 'Tamsel Shortcut', 'the editor is over the settings window');

  await cancelThroughTheMenu(phone, (s) => frontKind(s) === 'dialog' &&
    s.windows.length === settings.windows.length);
  await cancelThroughTheMenu(phone, (s) => frontKind(s) === 'home' && s.windows.length === 1);
}

function focusedEdit(state) {
  return state.windows[0].controls.find((control) => control.class === 'edit' && control.focused);
}

// The right soft key (F2 on the PC keyboard) opens the window's menu; the keypad picks Cancel.
async function cancelThroughTheMenu(phone, closed) {
  await phone.blur();
  let menu = await phone.pressAndSeeNewFrame('the window\'s menu', () => phone.page.keyboard.press('F2'),
    (s) => frontKind(s) === 'menu');
  const cancel = menu.windows[0].items.findIndex((item) => item.text === 'Cancel');
  assert.ok(cancel >= 0, `the menu offers Cancel: ${JSON.stringify(menu.windows[0].items)}`);
  while (!menu.windows[0].items[cancel].highlighted) {
    menu = await phone.pressAndSeeNewFrame('the menu highlight moving down', () => phone.key('down'));
  }
  await phone.pressAndSeeNewFrame('the window closed by Cancel', () => phone.key('action'), closed);
}

// Every shortcut started so far has a bar, its width in proportion to its count.
async function checkTheChart(phone) {
  const { usage } = await phone.state();
  assert.ok(usage.length >= 2, `two shortcuts have been started: ${JSON.stringify(usage)}`);
  const bars = await phone.page.$$eval('#usage-chart [data-name]', (rows) => rows.map((row) => ({
    name: row.dataset.name,
    count: Number(row.dataset.count),
    width: row.querySelector('.usage-bar').getBoundingClientRect().width,
    text: row.textContent,
  })));
  assert.deepEqual(bars.map(({ name, count }) => ({ name, count })),
    usage.map(({ name, count }) => ({ name, count })), 'one bar per shortcut, in the order given');
  const perStart = bars[0].width / bars[0].count;
  for (const [i, bar] of bars.entries()) {
    assert.ok(Math.abs(bar.width - bar.count * perStart) < 2, `bar ${bar.name} is ${bar.width}px`);
    const lastUsed = usage[i].lastUsed.replace('T', ' ');
    assert.ok(bar.text.includes(lastUsed), `bar ${bar.name} shows its last use ${lastUsed}`);
  }
}

async function useTheDeviceControls(phone) {
  const { page } = phone;
  const click = (selector) => () => page.click(selector);
  await phone.waitForStateAfter(click('button[data-event="card:out"]'), 'the card out', (s) => s.card === 'out');
  await phone.waitForStateAfter(click('button[data-event="card:in"]'), 'the card in', (s) => s.card === 'in');
  await phone.waitForStateAfter(click('button[data-event="power"]'), 'the power off', (s) => s.power === 'off');
  await phone.waitForStateAfter(click('button[data-event="power"]'), 'the power on', (s) => s.power === 'on');

  await page.fill('#clock', '2006-03-04T05:06:07');
  const clocked = await phone.waitForStateAfter(click('#set-clock'), 'the new clock',
    (s) => s.clock.startsWith('2006-03-04T05:0'));
  assert.ok(clocked.clock >= '2006-03-04T05:06:07', clocked.clock);

  // A restart looks the same as before it; the server's answer shows it was asked for.
  const accepted = page.waitForResponse((response) => response.url().endsWith('/api/keys') &&
    response.request().postDataJSON().keys.includes('restart'));
  await page.click('button[data-event="restart"]');
  assert.equal((await accepted).status(), 202);
  const restarted = await phone.waitForState('the home screen after the restart',
    (s) => frontKind(s) === 'home');
  assert.equal(restarted.home.scheme, BAND_SCHEME);
}

async function changeTheScreenSize(phone) {
  const { page } = phone;
  await page.selectOption('#screen-size', '176x220');
  await phone.waitForStateAfter(() => page.click('#apply-screen'), 'the 176x220 screen',
    (s) => s.screen.width === 176 && s.screen.height === 220 && frontKind(s) === 'home');
  await waitFor('the page to show the small screen doubled', async () => {
    const size = await page.$eval('#screen', (img) =>
      [img.naturalWidth, img.naturalHeight, img.clientWidth, img.clientHeight]);
    return { ok: size.join() === '176,220,352,440', seen: size };
  });
}

async function checkForeignRequestsAreRefused(port) {
  const own = `127.0.0.1:${port}`;
  const keys = JSON.stringify({ keys: ['down'] });
  const json = { 'Content-Type': 'application/json' };
  const cases = [
    { what: 'own Host and Origin', status: 200, headers: { Host: own, Origin: `http://${own}` } },
    { what: 'localhost Host', status: 200, headers: { Host: `localhost:${port}` } },
    { what: 'foreign Origin', status: 403, headers: { Host: own, Origin: 'http://evil.example' } },
    { what: 'foreign Origin on our port', status: 403,
      headers: { Host: own, Origin: `http://evil.example:${port}` } },
    { what: 'foreign Host', status: 403, headers: { Host: `evil.example:${port}` } },
    { what: 'own Host on another port', status: 403, headers: { Host: `127.0.0.1:${port + 1}` } },
    { what: 'foreign Origin posting keys', status: 403, method: 'POST', body: keys,
      headers: { Host: own, Origin: 'http://evil.example', ...json } },
    { what: 'foreign Host posting keys', status: 403, method: 'POST', body: keys,
      headers: { Host: 'evil.example', ...json } },
  ];
  for (const { what, status, method = 'GET', body, headers } of cases) {
    const path = method === 'GET' ? '/api/state' : '/api/keys';
    const response = await request(port, { method, path, headers, body });
    assert.equal(response.status, status, `${what}: ${method} ${path}`);
  }
  const page = await request(port, { path: '/' });
  assert.match(page.headers['content-security-policy'] ?? '', /default-src 'self'/);
}

// With the server gone the page says so; once a server listens on the same address again the
// page comes back by itself.
async function loseAndRegainTheServer(phone, server) {
  await stopServe(server);
  await waitFor('the page to report the lost server', () => connectionBanner(phone.page, 'lost'));
  const again = startServe(phone.port);
  await again.address;
  await waitFor('the page to reconnect', () => connectionBanner(phone.page, 'ok'));
  await phone.waitForState('the home screen after reconnecting', (s) => frontKind(s) === 'home');
  return again;
}

async function connectionBanner(page, kind) {
  const [shown, text] = await page.$eval('#connection', (banner, wanted) =>
    [banner.classList.contains(wanted), banner.textContent], kind);
  return { ok: shown, seen: text };
}

// ---- the run -------------------------------------------------------------------------------------

async function step(name, run) {
  const started = Date.now();
  const result = await run();
  console.log(`ok - ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  return result;
}

async function main() {
  await step('a device with the band, installed through the Start menu', makeDeviceWithTheBand);
  let server = startServe(0);
  const { url, port } = await server.address;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const { page, problems } = await openPage(browser, url);
    const phone = new Phone(page, port);
    await step('the page shows the home screen with the band', () => checkFirstView(phone));
    await step('keypad and keyboard move through the band', () => moveThroughTheBand(phone));
    // The selection ends on the first shortcut of the first group: started by mouse, then by keyboard.
    const first = await step('the keypad starts a shortcut', () => startTheShortcut(phone, {
      start: () => phone.key('action'),
      close: () => phone.key('back'),
    }));
    await phone.blur();
    const second = await step('the keyboard starts it again', () => startTheShortcut(phone, {
      start: () => page.keyboard.press('Enter'),
      close: () => page.keyboard.press('Escape'),
    }));
    assert.equal(second.name, first.name, 'the same shortcut was started again');
    assert.equal(second.count, first.count + 1, 'its bar grew');
    await step('the settings window opens and cancels', () => openAndCancelTheSettings(phone));
    await step('the chart has a bar per shortcut', () => checkTheChart(phone));
    await step('foreign Host and Origin are refused', () => checkForeignRequestsAreRefused(port));
    await page.screenshot({ path: path.join(workFolder, 'phone_page.png'), fullPage: true });
    await step('the device controls work', () => useTheDeviceControls(phone));
    await step('the screen size changes', () => changeTheScreenSize(phone));
    assert.deepEqual(problems, [], 'the page ran without errors');
    server = await step('the page reconnects to a new server',
      () => loseAndRegainTheServer(phone, server));
    // While the server is away, requests the page had open break off or are refused.
    const lostConnection = /ERR_CONNECTION_REFUSED|ERR_INCOMPLETE_CHUNKED_ENCODING|ERR_EMPTY_RESPONSE/;
    assert.deepEqual(problems.filter((p) => !lostConnection.test(p)), [],
      'the page ran without errors after the server came back');
    await browser.close();
    await step('tsemu serve ends with 0 on SIGTERM', () => stopServe(server));
  } finally {
    await browser.close();
    if (server.serve.exitCode === null && server.serve.signalCode === null) server.serve.kill('SIGKILL');
  }
}

await main();
console.log('browser test: the web phone works');

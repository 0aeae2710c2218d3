// The web phone in a real browser, the way a person uses it: a fresh device with the band installed
// through the Start menu, `tsemu serve`, then Debian's chromium driven by playwright-core through
// the page's keypad, the PC keyboard and the side panel's controls, in laptop windows and a phone's
// touch window, with axe-core at each state the page passes through.
//
//   node phone_page_test.mjs PATH/TO/tsemu WORK_FOLDER
//
// The work folder receives the device, the state after the installer's run and the page's
// screenshots (phone_page.png, phone_page_used.png, and page-SCREEN-WINDOW.png for each screen
// size in each window).
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { createRequire } from 'node:module';
import {
  findChromium, loadChromium, request, sleep, startServe, stopServe, testArguments, tsemuRunner, waitFor,
} from './harness.mjs';

const { tsemuPath, workFolder } = testArguments('phone_page_test.mjs');
const tsemu = tsemuRunner(tsemuPath);

const chromium = await loadChromium();

let axeSource;
try {
  axeSource = fs.readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
} catch {
  console.error('axe-core is missing: run scripts/setup-tests (npm ci in tests/browser)');
  process.exit(1);
}

const BAND_SCHEME = '\\Application Data\\Home\\TShortcut.home.xml';
const KEYPAD = ['soft1', 'soft2', 'home', 'back', 'up', 'down', 'left', 'right', 'action',
  '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'star', 'hash'];
const CLICK_COUNTS = 'HKEY_CURRENT_USER\\Software\\Tamsel\\Shortcut\\ClickCount';
const STALE_FIGURE = 'data.Old Games.Bubbles';

const device = path.join(workFolder, 'device');

// ---- small tools ---------------------------------------------------------------------------------

// ---- the server ----------------------------------------------------------------------------------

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

  // Clicks a key of the keypad and waits until the phone has carried it out.
  async keyDone(name) {
    const { requestsDone } = await this.state();
    await this.key(name);
    return this.waitForState(`the phone to carry out ${name}`, (s) => s.requestsDone > requestsDone);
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

// The captions of the band's groups, in its order, as its configuration file on the device holds
// them.
function bandGroups() {
  const folder = path.join(device, 'fs', 'Program Files', 'Tamsel');
  const own = path.join(folder, 'data.xml');
  const config = fs.readFileSync(fs.existsSync(own) ? own : path.join(folder, 'default.xml'), 'utf8');
  return [...config.matchAll(/<tab\b[^>]*\bcaption="([^"]*)"/g)].map((match) => match[1]);
}

// The labels the keypad's soft keys show, '' where a key has none.
async function softKeysShown(page) {
  return page.$$eval('button[data-key="soft1"], button[data-key="soft2"]', (keys) =>
    keys.map((key) => (key.textContent === '\u2012' ? '' : key.textContent)));
}

// The page's soft keys are the front window's, exactly as the device reported them.
async function checkSoftKeys(phone, state, where) {
  const reported = state.windows[0].softkeys ?? [];
  const expected = [reported[0] ?? '', reported[1] ?? ''];
  await waitFor(`the soft keys of ${where}`, async () => {
    const shown = await softKeysShown(phone.page);
    return { ok: JSON.stringify(shown) === JSON.stringify(expected), seen: { shown, expected } };
  });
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
  // The figure of a group since renamed: the registry keeps it, the band no longer shows it.
  tsemu('reg', device, 'set', CLICK_COUNTS, STALE_FIGURE, 'dword', '4');
}

async function openPage(browser, url) {
  const page = await browser.newPage({ viewport: { width: 1280, height: 800 }, acceptDownloads: true });
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  // Every picture the page fetches and every key it sends, in order.
  const screenFetches = [];
  const sentKeys = [];
  page.on('request', (request) => {
    const address = new URL(request.url());
    if (address.pathname === '/api/screen.png') screenFetches.push(address.search);
    if (address.pathname === '/api/keys') sentKeys.push(...request.postDataJSON().keys);
  });
  await page.goto(url);
  return { page, problems, screenFetches, sentKeys };
}

async function checkFirstView(phone) {
  const state = await phone.waitForState('the home screen with the band', (s) =>
    frontKind(s) === 'home' && s.home.scheme === BAND_SCHEME);
  const { page } = phone;
  await waitFor('the screen image', async () => {
    const size = await page.$eval('#screen', (img) => [img.complete, img.naturalWidth, img.naturalHeight]);
    return { ok: size[0] && size[1] === state.screen.width && size[2] === state.screen.height, seen: size };
  });
  await checkSoftKeys(phone, state, 'the home screen');
  for (const key of KEYPAD) {
    assert.equal(await page.locator(`button[data-key="${key}"]`).count(), 1, `keypad key ${key}`);
  }
  const unnamed = await page.$$eval('button', (buttons) => buttons
    .filter((button) => !button.textContent.trim() && !button.getAttribute('aria-label'))
    .map((button) => button.outerHTML));
  assert.deepEqual(unnamed, [], 'every button has a text or a label');
  await waitFor('the connected message', () => connectionBanner(page, 'ok'));
  await checkAccessibility(page, 'the first screen');
  assert.equal(await page.locator('h1').count(), 1, 'the page has a heading');
  assert.equal(await page.getByRole('button', { name: 'OK', exact: true }).count(), 1,
    'the action key is named as it reads');
  const legend = await page.textContent('.legend');
  for (const words of ['Enter', 'F1', 'Esc', 'switches it on']) {
    assert.ok(legend.includes(words), `the keyboard legend names ${words}: ${legend}`);
  }
  const icon = await request(phone.port, { path: '/favicon.svg' });
  assert.equal(icon.status, 200, 'the page has a favicon');
}

// The page fetches each picture once: the first load too.
function checkEachPictureFetchedOnce(screenFetches) {
  const twice = screenFetches.filter((search, i) => screenFetches.indexOf(search) !== i);
  assert.deepEqual(twice, [], `pictures fetched more than once: ${screenFetches.join(' ')}`);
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

  // Keyboard alone: Tab to a keypad button, Space presses it.
  await page.focus('button[data-key="right"]');
  await phone.pressAndSeeNewFrame('Space on the focused right key', () => page.keyboard.press('Space'),
    (s) => frontKind(s) === 'home');
  await page.focus('button[data-key="left"]');
  await phone.pressAndSeeNewFrame('Space on the focused left key', () => page.keyboard.press('Space'),
    (s) => frontKind(s) === 'home');
  await phone.blur();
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

  await checkSoftKeys(phone, started, 'the program');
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
  const label = await bar.locator('.usage-name').textContent();
  assert.equal(label, grown.shortcut, 'the bar is labelled with the shortcut');
  const heading = await bar.evaluate((row) => row.closest('section').querySelector('h3').textContent);
  assert.ok(heading.startsWith(`${grown.group} `), `under its group's heading: ${heading}`);
  assert.ok(grown.onBand, 'a shortcut just started is on the band');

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
  await checkSoftKeys(phone, settings, 'the settings window');
  await checkAccessibility(page, 'the settings window');

  await phone.blur();
  const menu = await phone.pressAndSeeNewFrame('the Action menu', () => page.keyboard.press('F1'),
    (s) => frontKind(s) === 'menu');
  await checkSoftKeys(phone, menu, 'the pop-up menu');
  await checkAccessibility(page, 'a pop-up menu open');
  await phone.pressAndSeeNewFrame('a new group', () => page.keyboard.press('1'),
    (s) => frontKind(s) === 'dialog' && s.windows.length === settings.windows.length + 1);
  const typed = await phone.pressAndSeeNewFrame('the typed caption', () => page.keyboard.type('Games'),
    (s) => focusedEdit(s)?.text === 'Games');
  assert.equal(typed.windows[1].title, 'Tamsel Shortcut', 'the editor is over the settings window');
  // Punctuation, digits, blanks and both cases arrive as typed: digits are no keypad keys here.
  const punctuation = '\\Win.exe1-_ :X';
  await phone.pressAndSeeNewFrame('the typed punctuation', () => page.keyboard.type(punctuation),
    (s) => focusedEdit(s)?.text === `Games${punctuation}`);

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

// Every figure has a bar, its width in proportion to its count, under the heading of its group:
// the band's groups in the band's order, and apart from them the figures of groups that are no
// longer on the band.
async function checkTheChart(phone) {
  const { usage } = await phone.state();
  assert.ok(usage.filter((entry) => entry.onBand).length >= 2,
    `two shortcuts have been started: ${JSON.stringify(usage)}`);
  const bars = await phone.page.$$eval('#usage-chart [data-name]', (rows) => rows.map((row) => ({
    name: row.dataset.name,
    count: Number(row.dataset.count),
    width: row.querySelector('.usage-bar').getBoundingClientRect().width,
    text: row.textContent,
    heading: row.closest('section').querySelector('h3').textContent,
  })));
  assert.deepEqual(bars.map(({ name, count }) => ({ name, count })),
    usage.map(({ name, count }) => ({ name, count })), 'one bar per figure, in the order given');
  const perStart = bars[0].width / bars[0].count;
  for (const [i, bar] of bars.entries()) {
    assert.ok(Math.abs(bar.width - bar.count * perStart) < 2, `bar ${bar.name} is ${bar.width}px`);
    const lastUsed = usage[i].lastUsed.replace('T', ' ');
    assert.ok(bar.text.includes(lastUsed), `bar ${bar.name} shows its last use ${lastUsed}`);
  }

  const groups = bandGroups();
  const onBand = usage.filter((entry) => entry.onBand);
  assert.ok(onBand.every((entry) => groups.includes(entry.group)), 'on the band: its groups only');
  const order = onBand.map((entry) => groups.indexOf(entry.group));
  assert.deepEqual(order, [...order].sort((x, y) => x - y), 'group by group, in the band\'s order');
  const stale = bars.find((bar) => bar.name === STALE_FIGURE);
  assert.ok(stale, 'the figure of a renamed group is shown');
  assert.ok(stale.heading.startsWith('No longer on the band'), `apart: ${stale.heading}`);
  assert.equal(bars[bars.length - 1].name, STALE_FIGURE, 'after the band\'s groups');
  await checkAccessibility(phone.page, 'the usage chart');
}

// The Start menu and a message box show their own soft keys on the page as the device reports
// them: TSConfig is the Start menu's seventh entry, and its Apply answers in a message box.
async function softKeysOfTheStartMenuAndAMessageBox(phone) {
  await backHome(phone);
  const start = await phone.pressAndSeeNewFrame('the Start menu', () => phone.key('soft1'),
    (s) => frontKind(s) === 'menu');
  await checkSoftKeys(phone, start, 'the Start menu');
  await checkAccessibility(phone.page, 'the Start menu');
  for (let i = 0; i < 6; ++i) {
    await phone.pressAndSeeNewFrame('down the Start menu', () => phone.key('down'));
  }
  const installer = await phone.pressAndSeeNewFrame('TSConfig', () => phone.key('action'),
    (s) => frontKind(s) === 'dialog');
  await checkSoftKeys(phone, installer, 'TSConfig');
  const answer = await phone.pressAndSeeNewFrame('TSConfig\'s answer', () => phone.key('soft1'),
    (s) => frontKind(s) === 'messagebox');
  await checkSoftKeys(phone, answer, 'a message box');
  await checkAccessibility(phone.page, 'a message box');
  await phone.pressAndSeeNewFrame('the message box closed', () => phone.key('action'),
    (s) => frontKind(s) !== 'messagebox');
  await backHome(phone);
}

// More starts than the list has lines: it scrolls, the keyboard reaches it, it shows whole lines.
async function scrollThroughTheStarts(phone) {
  const { page } = phone;
  await backHome(phone);
  // Down through the band until the action key starts programs.
  for (let tries = 0; (await phone.state()).launched.length < 8; ++tries) {
    assert.ok(tries < 40, 'eight programs started from the band');
    const state = await phone.keyDone('action');
    if (frontKind(state) === 'program') await phone.keyDone('back');
    else if (frontKind(state) === 'home') await phone.keyDone('down');
    else await backHome(phone);
  }
  const lines = async () => page.$eval('#launched', (list) => {
    const line = list.querySelector('li').getBoundingClientRect().height;
    return { line, shown: list.clientHeight / line, top: list.scrollTop / line,
      scrolls: list.scrollHeight > list.clientHeight };
  });
  const before = await lines();
  assert.ok(before.scrolls, 'the list scrolls');
  assert.ok(Math.abs(before.shown - Math.round(before.shown)) < 0.05, `whole lines: ${JSON.stringify(before)}`);
  await page.focus('#launched');
  await page.keyboard.press('ArrowDown');
  await page.keyboard.press('ArrowDown');
  await sleep(400);
  const after = await lines();
  assert.ok(after.top > 0, 'the keyboard scrolls the list');
  assert.ok(Math.abs(after.top - Math.round(after.top)) < 0.05, `it stops at a line: ${after.top}`);
  await checkAccessibility(page, 'the list of starts scrolled');
  await page.keyboard.press('Escape');
  assert.equal(await page.evaluate(() => document.activeElement === document.body), true,
    'Escape gives the keys back');
}

// Each control ends in a message that says what was done, once the phone has done it, also where
// the picture stays as it was.
async function useTheDeviceControls(phone) {
  const { page } = phone;
  const endsIn = (what, text) => waitFor(`the message "${text}" after ${what}`, async () => {
    const shown = await page.textContent('#control-message');
    return { ok: shown === text, seen: shown };
  });
  const click = (selector) => page.click(selector);
  // The card leaves the home screen's picture as it was, and the page still shows it at once.
  const before = await phone.state();
  await click('button[data-event="card:out"]');
  await endsIn('the card out', 'The storage card is out');
  assert.equal(await page.textContent('#card-state'), 'out');
  assert.equal((await phone.state()).frame, before.frame, 'no new frame came with the card');
  await click('button[data-event="card:in"]');
  await endsIn('the card in', 'The storage card is in');
  await click('button[data-event="card:in"]');
  await endsIn('the card in again, which changes nothing', 'The storage card is in');

  await click('button[data-event="power"]');
  await endsIn('the power off', 'The phone is off: any key, or Power, switches it on');
  await waitFor('the powered-off note', async () => {
    const note = await page.$eval('#screen-note', (element) => [element.hidden, element.textContent]);
    return { ok: !note[0] && note[1].includes('any key'), seen: note };
  });
  await checkAccessibility(page, 'the phone powered off');
  await click('button[data-event="power"]');
  await endsIn('the power on', 'The phone is on');
  assert.equal(await page.$eval('#screen-note', (element) => element.hidden), true);

  await page.fill('#clock', '2006-03-04T05:06:07');
  await click('#set-clock');
  await endsIn('setting the clock', 'The clock is set to 2006-03-04 05:06:07');
  assert.ok((await phone.state()).clock >= '2006-03-04T05:06:07');

  // A restart looks the same as before it; the message still ends in what happened.
  const restarts = (await phone.state()).requestsDone;
  await click('button[data-event="restart"]');
  await endsIn('the restart', 'The home screen restarted');
  const restarted = await phone.waitForState('the home screen after the restart',
    (s) => frontKind(s) === 'home' && s.requestsDone > restarts);
  assert.equal(restarted.home.scheme, BAND_SCHEME);
}

// Whether the page shows that the keyboard is the phone's, and the keys go there.
async function keysAreThePhones(page) {
  return page.evaluate(() => [document.getElementById('phone').classList.contains('has-keys'),
    document.activeElement === document.body, document.getElementById('keys-owner').textContent]);
}

async function checkKeysAreThePhones(phone, sentKeys, after) {
  const { page } = phone;
  await waitFor(`the keys to be the phone's after ${after}`, async () => {
    const [lit, onBody, told] = await keysAreThePhones(page);
    return { ok: lit && onBody && told === 'Your keyboard works the phone.', seen: [lit, onBody, told] };
  });
  // In the clock field ArrowDown would change the date, in the size list the size.
  sentKeys.length = 0;
  const sent = page.waitForRequest((r) => r.url().endsWith('/api/keys') &&
    r.postDataJSON().keys.includes('down'));
  await page.keyboard.press('ArrowDown');
  await sent;
  // A clock the field has just set may still be on its way.
  assert.deepEqual(sentKeys.filter((key) => !key.startsWith('clock:')), ['down'],
    `${after}: ArrowDown went to the phone alone`);
}

// The fields of the page give the keyboard back to the phone once they have done their action, or
// at Escape; while a field has it, the phone's frame is not lit and the page says where it is.
async function fieldsGiveTheKeysBack(phone, sentKeys) {
  const { page } = phone;
  const settle = () => backHome(phone);
  await settle();
  await page.click('#clock');
  await waitFor('the page to show that the clock field has the keys', async () => {
    const [lit, , told] = await keysAreThePhones(page);
    return { ok: !lit && /the Clock field: Escape gives it back/.test(told), seen: [lit, told] };
  });
  await page.fill('#clock', '2007-01-02T03:04:05');
  await page.click('#set-clock');
  await checkKeysAreThePhones(phone, sentKeys, 'Set clock');
  const clock = await page.inputValue('#clock');
  assert.ok(clock.startsWith('2007-01-02T03:0'), `the arrow left the field alone: ${clock}`);

  await settle();
  await page.focus('#clock');
  await page.keyboard.press('Escape');
  await checkKeysAreThePhones(phone, sentKeys, 'Escape in the clock field');

  await settle();
  await page.focus('#clock');
  await page.fill('#clock', '2007-05-06T07:08:09');
  await page.keyboard.press('Enter');
  await checkKeysAreThePhones(phone, sentKeys, 'Enter in the clock field');
  await phone.waitForState('the clock set by Enter', (s) => s.clock.startsWith('2007-05-06T07:0'));

  // The size list: the same size again restarts the phone, and says so once it runs.
  await settle();
  const { screen } = await phone.state();
  const size = `${screen.width}x${screen.height}`;
  await page.selectOption('#screen-size', size);
  await page.click('#apply-screen');
  await checkKeysAreThePhones(phone, sentKeys, 'Apply size');
  assert.equal(await page.inputValue('#screen-size'), size, 'the arrow left the list alone');
  await waitFor('the size message', async () => {
    const shown = await page.textContent('#control-message');
    return { ok: shown === `The phone runs with a ${screen.width} x ${screen.height} screen`, seen: shown };
  });

  await settle();
  await page.focus('#screen-size');
  await page.keyboard.press('Escape');
  await checkKeysAreThePhones(phone, sentKeys, 'Escape in the size list');
  await settle();
}

// Back to the home screen with the phone on, whatever a key opened.
async function backHome(phone) {
  await phone.blur();
  for (let i = 0; i < 5; ++i) {
    const state = await phone.state();
    if (frontKind(state) === 'home' && state.power === 'on' && state.windows.length === 1) return;
    await phone.page.keyboard.press(state.power === 'on' ? 'Escape' : 'ArrowUp');
    await sleep(300);
  }
  await phone.waitForState('the home screen', (s) => frontKind(s) === 'home' && s.power === 'on');
}

// A button that was clicked keeps no keyboard: Enter afterwards is the phone's action key, never
// that button again.
async function enterAfterEveryButton(phone, sentKeys) {
  const { page } = phone;
  const buttons = ['button[data-event="card:out"]', 'button[data-event="card:in"]',
    'button[data-event="restart"]', 'button[data-event="power"]', '#set-clock',
    'button[data-zoom="1"]', 'button[data-zoom="2"]', 'button[data-key="up"]'];
  for (const selector of buttons) {
    await backHome(phone);
    const clicked = await page.$eval(selector, (button) => button.dataset.event ?? button.dataset.key);
    sentKeys.length = 0;
    await page.click(selector);
    await sleep(100);
    const action = page.waitForRequest((r) => r.url().endsWith('/api/keys') &&
      r.postDataJSON().keys.includes('action'));
    await page.keyboard.press('Enter');
    await action;
    await sleep(300);
    const pressed = sentKeys.filter((key) => !key.startsWith('clock:'));
    assert.deepEqual(pressed, [clicked, 'action'].filter(Boolean),
      `Enter after clicking ${selector} is the action key alone`);
    assert.notEqual(await page.evaluate(() => document.activeElement?.tagName), 'BUTTON',
      `${selector} keeps no focus`);
  }
  await page.click('button[data-zoom="2"]');
  await backHome(phone);
}

// From the key press to the new picture loaded on the page, for each of 100 keys. The right key on
// the tab strip shows another group each time, so each key makes a new frame.
async function measureLatency(phone) {
  const { page } = phone;
  await backHome(phone);
  await phone.pressAndSeeNewFrame('up to the tab strip', () => phone.key('up'));
  await phone.blur();
  await page.evaluate(() => {
    const marks = { pressed: null, times: [] };
    window.latencyMarks = marks;
    document.addEventListener('keydown', () => { marks.pressed = performance.now(); }, true);
    document.getElementById('screen').addEventListener('load', () => {
      if (marks.pressed === null) return;
      marks.times.push(performance.now() - marks.pressed);
      marks.pressed = null;
    });
  });
  for (let i = 0; i < 100; ++i) {
    await page.keyboard.press('ArrowRight');
    await page.waitForFunction((n) => window.latencyMarks.times.length > n, i, { timeout: 10_000 });
  }
  const times = (await page.evaluate(() => window.latencyMarks.times)).sort((x, y) => x - y);
  const median = times[49];
  const p95 = times[94];
  console.log(`latency from key to frame over ${times.length} keys: median ${median.toFixed(1)} ms, ` +
    `95th percentile ${p95.toFixed(1)} ms, worst ${times[times.length - 1].toFixed(1)} ms ` +
    `(goals: 50 ms and 100 ms)`);
  // The goals hold on an idle machine; the bounds here leave room for a loaded one.
  assert.ok(median <= 100, `median ${median} ms`);
  assert.ok(p95 <= 250, `95th percentile ${p95} ms`);
}

async function keypadBoxes(page) {
  return page.$$eval('.phone button, #screen', (elements) => elements.map((element) => {
    const box = element.getBoundingClientRect();
    const [x, y] = [box.x + window.scrollX, box.y + window.scrollY];  // clicks may scroll
    return `${element.dataset.key ?? element.id}:${x},${y},${box.width},${box.height}`;
  }));
}

// Soft-key labels and counters change; nothing of the phone's body moves.
async function labelsMoveNothing(phone) {
  const { page } = phone;
  await backHome(phone);
  const home = await phone.state();
  const before = await keypadBoxes(page);
  const menu = await phone.pressAndSeeNewFrame('the Start menu', () => phone.key('soft1'),
    (s) => JSON.stringify(s.softkeys) !== JSON.stringify(home.softkeys));
  assert.notDeepEqual(menu.softkeys, home.softkeys);
  assert.deepEqual(await keypadBoxes(page), before, 'the keys stay where they were');
  await backHome(phone);
}

async function zoomAndScreenshot(phone) {
  const { page } = phone;
  const { screen } = await phone.state();
  for (const zoom of [1, 3, 2]) {
    await page.click(`button[data-zoom="${zoom}"]`);
    const shown = await page.$eval('#screen', (img) => [img.clientWidth, img.clientHeight]);
    assert.deepEqual(shown, [screen.width * zoom, screen.height * zoom], `zoom ${zoom}`);
    assert.equal(await page.getAttribute(`button[data-zoom="${zoom}"]`, 'aria-pressed'), 'true');
    assert.equal(await page.$eval('#screen', (img) => getComputedStyle(img).imageRendering), 'pixelated');
  }
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#screenshot')]);
  assert.match(download.suggestedFilename(), /^phone-\d{4}-\d\d-\d\d-\d{6}\.png$/);
  const saved = path.join(workFolder, 'screenshot.png');
  await download.saveAs(saved);
  assert.deepEqual(fs.readFileSync(saved), await phone.screenBytes(), 'the PNG as the device painted it');
}

// Contrast of two CSS colours, as WCAG measures it.
function contrast(first, second) {
  const luminance = (color) => {
    const [r, g, b] = color.match(/\d+(\.\d+)?/g).slice(0, 3).map(Number).map((c) => {
      const v = c / 255;
      return v <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

async function checkFocusRings(page) {
  const rings = [['#set-clock', '.panel'], ['button[data-key="action"]', null], ['#screenshot', 'html']];
  for (const [selector, around] of rings) {
    await page.focus(selector);
    await page.keyboard.press('Shift');  // the ring shows for keyboard focus
    const [outline, background] = await page.$eval(selector, (element, aroundSelector) => {
      const style = getComputedStyle(element);
      const behind = aroundSelector
        ? getComputedStyle(document.querySelector(aroundSelector)).backgroundColor
        : getComputedStyle(document.documentElement).getPropertyValue('--body').trim();
      return [style.outlineStyle === 'none' ? '' : style.outlineColor, behind];
    }, around);
    assert.ok(outline, `${selector} shows a focus ring`);
    const hex = background.startsWith('#')
      ? `rgb(${[1, 3, 5].map((i) => parseInt(background.slice(i, i + 2), 16)).join(',')})` : background;
    const ratio = contrast(outline, hex);
    assert.ok(ratio >= 3, `the focus ring of ${selector} has ${ratio.toFixed(2)}:1 against ${background}`);
  }
  await page.evaluate(() => document.activeElement?.blur());
}

async function checkAccessibility(page, where) {
  await page.evaluate(axeSource);
  const violations = await page.evaluate(async () => {
    const results = await window.axe.run(document, { resultTypes: ['violations'] });
    return results.violations.map((v) => `${v.id}: ${v.help} (${v.nodes.map((n) => n.target).join(' ')})`);
  });
  assert.deepEqual(violations, [], `axe-core at ${where}`);
}

// Nothing is cut off: no sideways scrolling, and the phone's screen and keys lie inside the window.
async function checkItFits(page, where) {
  const fit = await page.evaluate(() => {
    const width = document.documentElement.clientWidth;
    const outside = [...document.querySelectorAll('.phone, .phone button, #screen, .panel, .beside')]
      .filter((element) => {
        const box = element.getBoundingClientRect();
        return box.left < 0 || box.right > width + 0.5;
      }).map((element) => element.id || element.className);
    return { scroll: document.documentElement.scrollWidth, width, outside };
  });
  assert.ok(fit.scroll <= fit.width, `${where}: the page is ${fit.scroll} px wide in ${fit.width}`);
  assert.deepEqual(fit.outside, [], `${where}: cut off`);
}

// What the window shows without scrolling: the whole phone with its keypad, and the device panel's
// first lines (its heading and buttons).
async function unscrolledView(page) {
  return page.evaluate(() => {
    window.scrollTo(0, 0);
    const width = document.documentElement.clientWidth;
    const shown = (selector) => {
      const box = document.querySelector(selector).getBoundingClientRect();
      return box.left >= 0 && box.top >= 0 && box.right <= width && box.bottom <= window.innerHeight;
    };
    const phone = document.querySelector('.phone').getBoundingClientRect();
    return {
      phone: shown('.phone') && shown('.keypad'),
      panel: shown('#device-title') && shown('.panel .controls'),
      zoom: Number(document.querySelector('button[data-zoom][aria-pressed="true"]').dataset.zoom),
      margins: [Math.round(phone.left), Math.round(width - phone.right)],
    };
  });
}

// In a laptop's window the phone and the device panel's first lines show unscrolled, at the
// largest zoom at which they do; in a phone's window the phone does, centred.
async function checkTheWindowShowsThePhone(page, where, { laptop }) {
  const shown = await unscrolledView(page);
  assert.ok(shown.phone, `${where}: the phone and its keypad show unscrolled at ${shown.zoom}x`);
  if (laptop) assert.ok(shown.panel, `${where}: the device panel's first lines show at ${shown.zoom}x`);
  else assert.ok(Math.abs(shown.margins[0] - shown.margins[1]) <= 2, `${where}: centred ${shown.margins}`);
  if (shown.zoom < 3) {
    await page.click(`button[data-zoom="${shown.zoom + 1}"]`);
    const larger = await unscrolledView(page);
    const widthKept = await page.evaluate(() =>
      document.documentElement.scrollWidth <= document.documentElement.clientWidth);
    assert.ok(!(larger.phone && widthKept && (larger.panel || !laptop)),
      `${where}: ${shown.zoom + 1}x would show it all too, so ${shown.zoom}x is not the largest`);
  }
  return shown.zoom;
}

// The side panel reads at any width: bars long enough to compare, and a date or a path never
// broken over lines.
async function checkThePanelReads(page, where) {
  const panel = await page.evaluate(() => {
    // The lines a text is laid out on: its boxes, those that overlap in height on one line.
    const lines = (selector) => [...document.querySelectorAll(selector)].map((element) => {
      const range = document.createRange();
      range.selectNodeContents(element);
      const boxes = [...range.getClientRects()].sort((a, b) => a.top - b.top);
      let count = 0;
      let bottom = -Infinity;
      for (const box of boxes) {
        if (box.top >= bottom - 1) ++count;
        bottom = box.top >= bottom - 1 ? box.bottom : Math.max(bottom, box.bottom);
      }
      return count;
    });
    return {
      tracks: [...document.querySelectorAll('.usage-track')].map((t) => t.getBoundingClientRect().width),
      dates: lines('.usage-last'),
      starts: lines('#launched li'),
    };
  });
  assert.ok(panel.tracks.length > 0 && panel.starts.length > 0, `${where}: a chart and starts to read`);
  assert.ok(Math.min(...panel.tracks) >= 120, `${where}: bars ${panel.tracks} px long`);
  for (const lines of [...panel.dates, ...panel.starts]) {
    assert.equal(lines, 1, `${where}: a date or a path on ${lines} lines`);
  }
}

// On a touch screen a tapped key does not stay lit, and the legend of PC keys is not shown.
async function checkTouch(page, where) {
  assert.equal(await page.isVisible('.legend'), false, `${where}: no legend of PC keys`);
  const background = (key) => page.$eval(`button[data-key="${key}"]`,
    (button) => getComputedStyle(button).backgroundColor);
  const untouched = await background('8');
  await page.tap('button[data-key="2"]');
  await sleep(200);
  assert.equal(await background('2'), untouched, `${where}: the tapped key is not lit`);
}

const VIEWPORTS = [
  { width: 1280, height: 800, laptop: true },
  { width: 1366, height: 768, laptop: true },
  { width: 390, height: 844, laptop: false },
];

// Each screen size in a laptop's windows and a phone's touch window: it fits, axe-core finds
// nothing, and the page is photographed for a look.
async function everyScreenInEveryWindow(phone, browser, url) {
  const { page } = phone;
  await checkFocusRings(page);
  for (const size of ['176x220', '240x320', '320x240']) {
    const [width, height] = size.split('x').map(Number);
    await page.setViewportSize({ width: 1280, height: 800 });
    await page.selectOption('#screen-size', size);
    await phone.waitForStateAfter(() => page.click('#apply-screen'), `the ${size} screen`,
      (s) => s.screen.width === width && s.screen.height === height && frontKind(s) === 'home');
    for (const viewport of VIEWPORTS) {
      const where = `${size} in ${viewport.width}x${viewport.height}`;
      const context = viewport.laptop ? null : await browser.newContext({
        viewport: { width: viewport.width, height: viewport.height }, hasTouch: true, isMobile: true });
      const shown = context ? await context.newPage() : page;
      if (context) {
        await shown.goto(url);
      } else {
        await shown.setViewportSize({ width: viewport.width, height: viewport.height });
        await shown.reload();
      }
      await waitFor(`the page at ${where}`, async () => {
        const frame = Number(await shown.textContent('#frame-number'));
        return { ok: frame > 0, seen: frame };
      });
      await shown.screenshot({ path: path.join(workFolder, `page-${size}-${viewport.width}x${viewport.height}.png`) });
      await checkItFits(shown, where);
      await checkAccessibility(shown, where);
      await checkThePanelReads(shown, where);
      if (!viewport.laptop) await checkTouch(shown, where);
      // A larger zoom that a person picks in a laptop's window cuts nothing off, and the panel
      // still reads.
      if (await checkTheWindowShowsThePhone(shown, where, viewport) < 3 && viewport.laptop) {
        await checkItFits(shown, `${where}, zoomed in`);
        await checkThePanelReads(shown, `${where}, zoomed in`);
      }
      await context?.close();
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
  await page.reload();
}

// A reset asks first; cancelled, nothing happens; confirmed, the phone starts afresh with the band.
async function resetWithConfirmation(phone, sentKeys) {
  const { page } = phone;
  const before = await phone.state();
  assert.ok(before.usage.length > 0, 'something to lose');
  const resets = [];
  const watch = (r) => { if (r.url().endsWith('/api/reset')) resets.push(r); };
  page.on('request', watch);
  await page.click('#reset');
  assert.equal(await page.$eval('#reset-dialog', (dialog) => dialog.open), true, 'it asks first');
  await checkAccessibility(page, 'the reset question');
  await page.click('#reset-dialog button[value="cancel"]');
  await sleep(300);
  assert.equal(resets.length, 0, 'cancel resets nothing');
  assert.deepEqual((await phone.state()).usage, before.usage);
  sentKeys.length = 0;
  await page.click('#reset');
  await page.click('#confirm-reset');
  const fresh = await phone.waitForState('the fresh device',
    (s) => s.usage.length === 0 && s.launched.length === 0 && frontKind(s) === 'home');
  page.off('request', watch);
  assert.equal(resets.length, 1);
  await waitFor('the message of the reset', async () => {
    const shown = await page.textContent('#control-message');
    return { ok: shown === 'The device is reset: a fresh phone with the band installed', seen: shown };
  });
  assert.deepEqual(fresh.screen, before.screen, 'the same screen');
  assert.equal(fresh.home.scheme, BAND_SCHEME, 'with the band installed');
  assert.equal(await page.locator('#usage-chart [data-name]').count(), 0);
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

// With the server gone the page says so and how to start it again, the way it was started; a key
// pressed meanwhile says it was not sent. Once a server listens on the same address again the
// page comes back by itself and both messages go.
async function loseAndRegainTheServer(phone, server) {
  const { page } = phone;
  const { startCommand } = await phone.state();
  assert.match(startCommand, /^tsemu serve .* --port \d+$/, 'this test starts tsemu serve itself');
  await stopServe(server);
  await waitFor('the page to report the lost server', () => connectionBanner(page, 'lost'));
  const banner = await page.textContent('#connection');
  assert.ok(banner.includes(`Start it again with ${startCommand}`), banner);
  await checkAccessibility(page, 'the server gone');
  await phone.blur();
  await page.keyboard.press('ArrowDown');
  await waitFor('the message of a key not sent', async () => {
    const shown = await page.textContent('#control-message');
    return { ok: shown.startsWith('Keys not sent:'), seen: shown };
  });
  const again = startServe(tsemuPath, device, phone.port);
  await again.address;
  await waitFor('the page to reconnect', () => connectionBanner(page, 'ok'));
  await phone.waitForState('the home screen after reconnecting', (s) => frontKind(s) === 'home');
  await waitFor('the message of lost contact to go', async () => {
    const shown = await page.textContent('#control-message');
    return { ok: shown === '', seen: shown };
  });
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
  let server = startServe(tsemuPath, device, 0);
  const { url, port } = await server.address;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync'],
  });
  try {
    const { page, problems, screenFetches, sentKeys } = await openPage(browser, url);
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
    await step('the settings window opens, takes typing and cancels', () => openAndCancelTheSettings(phone));
    await step('the chart shows the band\'s groups and the rest apart', () => checkTheChart(phone));
    await step('each picture is fetched once', () => checkEachPictureFetchedOnce(screenFetches));
    await step('the latency from key to frame', () => measureLatency(phone));
    await step('Enter after clicking a button is the action key', () => enterAfterEveryButton(phone, sentKeys));
    await step('labels change and nothing moves', () => labelsMoveNothing(phone));
    await step('the Start menu and a message box show their soft keys',
      () => softKeysOfTheStartMenuAndAMessageBox(phone));
    await step('foreign Host and Origin are refused', () => checkForeignRequestsAreRefused(port));
    await page.screenshot({ path: path.join(workFolder, 'phone_page.png'), fullPage: true });
    await step('the device controls work and say what they did', () => useTheDeviceControls(phone));
    await step('the fields give the keys back to the phone', () => fieldsGiveTheKeysBack(phone, sentKeys));
    await step('the list of starts scrolls by whole lines', () => scrollThroughTheStarts(phone));
    await page.screenshot({ path: path.join(workFolder, 'phone_page_used.png'), fullPage: true });
    await step('zoom and screenshot', () => zoomAndScreenshot(phone));
    await step('every screen fits every window and passes axe-core', () => everyScreenInEveryWindow(phone, browser, url));
    await step('reset asks and gives a fresh device', () => resetWithConfirmation(phone, sentKeys));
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

// The web phone: shows the emulated screen, sends keypad and keyboard presses, and keeps the side
// panel in step with the device. The server pushes every change of the device's state over
// /api/events, the state itself in the event; the page never polls and fetches only the pictures.
'use strict';

const MAX_KEYS_PER_REQUEST = 64;
const RECONNECT_DELAY_MS = 2000;
const ZOOMS = [3, 2, 1];

const byId = (id) => document.getElementById(id);

// ---- talking to the server ----------------------------------------------------------------------

// A request that never reached the server: the contact is lost, not the request refused.
class ContactLost extends Error {}

async function postJson(path, body) {
  let response;
  try {
    response = await fetch(path, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    });
  } catch (error) {
    throw new ContactLost(error.message);
  }
  let reply = {};
  try {
    reply = await response.json();
  } catch {
    // A reply without a JSON body is still judged by its status alone.
  }
  if (!response.ok) throw new Error(reply.error || `${path} answered ${response.status}`);
  return reply;
}

// Keys go out one request at a time so the phone receives them in the order they were pressed;
// presses made while a request is on its way travel together in the next one. A key may bring the
// words that say what it did, shown once the phone has carried it out.
const keyQueue = {
  pending: [],
  sending: false,

  push(key, sayWhatHappened = null) {
    this.pending.push({ key, sayWhatHappened });
    this.flush();
  },

  async flush() {
    if (this.sending || this.pending.length === 0) return;
    this.sending = true;
    const batch = this.pending.splice(0, MAX_KEYS_PER_REQUEST);
    try {
      const reply = await postJson('/api/keys', { keys: batch.map((entry) => entry.key) });
      contactIsBack();
      for (const { sayWhatHappened } of batch) {
        if (sayWhatHappened) whenDone(reply.requestNumber, sayWhatHappened);
      }
    } catch (error) {
      showControlMessage(`Keys not sent: ${error.message}`, { contactLost: error instanceof ContactLost });
    } finally {
      this.sending = false;
      this.flush();
    }
  },
};

// ---- what the page says it did -----------------------------------------------------------------

// The message line says what the page asked for until the phone has done it, then what happened:
// the state counts the requests the phone has carried out, also those that changed nothing on
// the screen.
const message = {
  waiting: [], // { requestNumber, sayWhatHappened(state) }
  settled: true, // the line says what happened, not what is under way
  contactLost: false,
};

function showControlMessage(text, { settled = true, contactLost = false } = {}) {
  byId('control-message').textContent = text;
  message.settled = settled;
  message.contactLost = contactLost;
}

function showUnderWay(text) {
  showControlMessage(text, { settled: false });
}

function whenDone(requestNumber, sayWhatHappened) {
  message.waiting.push({ requestNumber, sayWhatHappened });
  settleMessages(view.state);
}

function settleMessages(state) {
  if (!state) return;
  const done = message.waiting.filter((entry) => entry.requestNumber <= state.requestsDone);
  message.waiting = message.waiting.filter((entry) => entry.requestNumber > state.requestsDone);
  for (const { sayWhatHappened } of done) showControlMessage(sayWhatHappened(state));
}

// A server started afresh counts its requests from nothing: what the old one was doing is lost,
// and so is what a message about it or about the lost contact said.
function forgetTheLostServer() {
  message.waiting = [];
  if (!message.settled || message.contactLost) showControlMessage('');
}

function contactIsBack() {
  if (message.contactLost) showControlMessage('');
}

const SAY_CARD = (state) => `The storage card is ${state.card}`;
const SAY_POWER = (state) => (state.power === 'off'
  ? 'The phone is off: any key, or Power, switches it on'
  : 'The phone is on');
const SAY_SCREEN = (state) =>
  `The phone runs with a ${state.screen.width} x ${state.screen.height} screen`;

// What the device did, said in words as soon as its state shows it, whoever asked for it.
function reportDeviceEvents(before, after) {
  if (before.card !== after.card) showControlMessage(SAY_CARD(after));
  if (before.power !== after.power) showControlMessage(SAY_POWER(after));
  if (before.screen.width !== after.screen.width || before.screen.height !== after.screen.height) {
    showControlMessage(SAY_SCREEN(after));
  }
  // A change the device could not make (a reset on a full disk) says why.
  if (after.notice && after.notice.id !== before.notice?.id) showControlMessage(after.notice.text);
}

// ---- showing the device ---------------------------------------------------------------------------

const view = {
  state: null,
  requestedFrame: -1,
  zoom: null, // chosen by the person; null: the largest that fits
  laidOutFor: '',
  clockEdited: false,
  sizeEdited: false,
};

function showState(state) {
  const previous = view.state;
  view.state = state;
  layOutPhone();
  showScreen(state.frame);

  const [left, right] = state.softkeys || ['', ''];
  showSoftKey('soft1', left);
  showSoftKey('soft2', right);

  const off = state.power === 'off';
  byId('power-state').textContent = off ? 'off' : 'on';
  byId('card-state').textContent = state.card;
  byId('device-clock').textContent = (state.clock || '').replace('T', ' ');
  document.body.classList.toggle('powered-off', off);
  const note = byId('screen-note');
  note.hidden = !off;
  note.textContent = off ? 'Powered off. Press any key to switch the phone on.' : '';

  showLaunched(state.launched || []);
  showUsage(state.usage || []);
  showDeviceControls(state);
  if (previous) reportDeviceEvents(previous, state);
  settleMessages(state);
}

// The new picture replaces the old one once loaded, so the screen never flashes empty.
function showScreen(frame) {
  if (frame === view.requestedFrame) return;
  view.requestedFrame = frame;
  byId('screen').src = `/api/screen.png?frame=${frame}`;
}

function onScreenLoaded() {
  const screen = byId('screen');
  const frame = Number(new URL(screen.src).searchParams.get('frame'));
  screen.dataset.frame = String(frame);
  byId('frame-number').textContent = String(frame);
}

// ---- the phone's body: a fixed size for each screen and zoom ------------------------------------

function applyZoom(zoom) {
  const { screen } = view.state;
  const image = byId('screen');
  image.width = screen.width * zoom;
  image.height = screen.height * zoom;
  byId('phone').style.setProperty('--screen-width', `${screen.width * zoom}px`);
  for (const button of document.querySelectorAll('button[data-zoom]')) {
    button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom));
  }
}

// Whether the window shows the whole phone, and the device panel's first lines, unscrolled.
function whatTheWindowShows() {
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  const inWindow = (element) => {
    const box = element.getBoundingClientRect();
    return box.left >= 0 && box.right <= width && box.bottom + window.scrollY <= height;
  };
  return {
    phone: inWindow(byId('phone')),
    panel: inWindow(document.querySelector('.panel .controls')),
  };
}

// The largest zoom at which the window shows as much as it does at the smallest: in a laptop's
// window the whole phone beside the device panel, in a phone's the phone's width.
function fittingZoom() {
  applyZoom(1);
  const least = whatTheWindowShows();
  for (const zoom of ZOOMS.filter((z) => z > 1)) {
    applyZoom(zoom);
    const shows = whatTheWindowShows();
    const widthKept = byId('phone').getBoundingClientRect().right <= document.documentElement.clientWidth;
    if (widthKept && (shows.phone || !least.phone) && (shows.panel || !least.panel)) return zoom;
  }
  return 1;
}

function layOutPhone() {
  if (!view.state) return;
  const { screen } = view.state;
  const zoom = view.zoom;
  const layout = `${screen.width}x${screen.height} ${zoom} ${window.innerWidth}x${window.innerHeight}`;
  if (layout === view.laidOutFor) return;
  view.laidOutFor = layout;
  applyZoom(zoom ?? fittingZoom());
}

const SOFT_KEY_NAMES = { soft1: 'Left soft key (F1)', soft2: 'Right soft key (F2)' };

// The keypad's soft keys carry the front window's labels as the device reports them, as the
// phone's screen shows them above the keys.
function showSoftKey(key, text) {
  const button = document.querySelector(`button[data-key="${key}"]`);
  button.textContent = text || '\u2012';
  button.setAttribute('aria-label', text ? `${text}: ${SOFT_KEY_NAMES[key]}` : SOFT_KEY_NAMES[key]);
}

// One line per start, the full path in its title where the line cuts it.
function showLaunched(launched) {
  const list = byId('launched');
  const items = launched.map((start) => {
    const item = document.createElement('li');
    const name = document.createElement('span');
    name.className = 'program-name';
    name.textContent = start.file.split('\\').pop();
    const detail = document.createElement('span');
    detail.className = 'program-path';
    detail.textContent = start.args ? `${start.file} ${start.args}` : start.file;
    item.append(name, ' ', detail);
    item.title = detail.textContent;
    return item;
  });
  list.replaceChildren(...items);
  byId('launched-empty').hidden = items.length > 0;
}

// ---- the usage chart --------------------------------------------------------------------------------

const ORDER_TEXTS = {
  'last use': 'the band orders it by last use',
  starts: 'the band orders it by starts',
  configuration: 'the band keeps its own order',
};

// The figures come group by group as the band shows its groups, those of groups that are no
// longer on the band last: each group gets a block, and the bars share one scale.
function showUsage(usage) {
  const highest = usage.reduce((most, entry) => Math.max(most, entry.count), 0);
  const blocks = [];
  for (const entry of usage) {
    const key = entry.onBand ? `band ${entry.group}` : 'gone';
    let block = blocks[blocks.length - 1];
    if (block?.key !== key) {
      block = { key, entry, rows: [] };
      blocks.push(block);
    }
    block.rows.push(usageBar(entry, highest));
  }
  byId('usage-chart').replaceChildren(...blocks.map(usageBlock));
  byId('usage-empty').hidden = usage.length > 0;
}

function usageBlock({ entry, rows }) {
  const block = document.createElement('section');
  block.className = entry.onBand ? 'usage-block' : 'usage-block gone';
  const heading = document.createElement('h3');
  heading.className = 'usage-heading';
  const note = document.createElement('span');
  note.className = 'usage-order';
  if (entry.onBand) {
    note.textContent = ORDER_TEXTS[entry.order] ?? '';
    heading.append(entry.group, ' ', note);
  } else {
    note.textContent = 'figures the registry keeps for groups renamed or deleted';
    heading.append('No longer on the band', ' ', note);
  }
  const list = document.createElement('ul');
  list.className = 'usage-list';
  list.append(...rows);
  block.append(heading, list);
  return block;
}

function usageBar(entry, highest) {
  const row = document.createElement('li');
  row.className = 'usage-row';
  row.dataset.name = entry.name;
  row.dataset.count = String(entry.count);

  const label = document.createElement('span');
  label.className = 'usage-name';
  if (!entry.onBand && entry.group) {
    const group = document.createElement('span');
    group.className = 'usage-group';
    group.textContent = entry.group;
    label.append(group, ' ');
  }
  label.append(entry.shortcut);
  label.title = entry.name;

  const track = document.createElement('span');
  track.className = 'usage-track';
  const bar = document.createElement('span');
  bar.className = 'usage-bar';
  bar.style.width = `${highest > 0 ? (100 * entry.count) / highest : 0}%`;
  track.append(bar);

  const count = document.createElement('span');
  count.className = 'usage-count';
  count.textContent = `${entry.count} ${entry.count === 1 ? 'start' : 'starts'}`;

  const last = document.createElement('span');
  last.className = 'usage-last';
  last.textContent = entry.lastUsed ? `last ${entry.lastUsed.replace('T', ' ')}` : 'never';

  row.append(label, count, track, last);
  return row;
}

// The clock and size fields follow the device until the person starts editing them.
function showDeviceControls(state) {
  const clock = byId('clock');
  if (!view.clockEdited && document.activeElement !== clock) clock.value = state.clock;
  const size = byId('screen-size');
  if (!view.sizeEdited && document.activeElement !== size) {
    size.value = `${state.screen.width}x${state.screen.height}`;
  }
}

// ---- the event stream -----------------------------------------------------------------------------

function showConnection(connected) {
  const banner = byId('connection');
  if (connected) {
    banner.textContent = 'Connected to the phone.';
  } else {
    // The way the phone was started: scripts/run builds and installs first, tsemu serve does not.
    const command = document.createElement('code');
    command.textContent = view.state?.startCommand || 'tsemu serve';
    banner.replaceChildren('The phone\u2019s server is gone. Start it again with ', command,
      '; the page reconnects by itself.');
  }
  banner.classList.toggle('lost', !connected);
  banner.classList.toggle('ok', connected);
}

function listenForChanges() {
  const events = new EventSource('/api/events');
  events.addEventListener('open', () => {
    showConnection(true);
    // A server started afresh counts its frames from the beginning again.
    view.requestedFrame = -1;
    forgetTheLostServer();
  });
  events.addEventListener('state', (event) => showState(JSON.parse(event.data)));
  events.addEventListener('error', async () => {
    // The browser retries by itself while the server cannot be reached; it gives the stream up
    // when the server answered with a refusal, whose reason the page then shows.
    if (events.readyState !== EventSource.CLOSED) return showConnection(false);
    const reason = await streamRefusal();
    if (reason) showRefusal(reason);
    else showConnection(false);
    setTimeout(listenForChanges, RECONNECT_DELAY_MS);
  });
}

// ---- where the keys go --------------------------------------------------------------------------

// Elements of the page that take keys themselves: its fields, and its lists that scroll. Everywhere
// else the keyboard is the phone's.
function takesKeys(element) {
  if (element instanceof HTMLInputElement) {
    return !['button', 'submit', 'reset', 'checkbox', 'radio'].includes(element.type);
  }
  return element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement ||
    element?.classList?.contains('launched') || Boolean(element?.isContentEditable);
}

function fieldName(element) {
  const labelled = element.labels?.[0] ?? byId(element.getAttribute('aria-labelledby'));
  return labelled ? `the ${labelled.textContent.trim()} ${element.matches('input') ? 'field' : 'list'}` : 'a field';
}

// The phone's frame is lit while the keyboard is the phone's, and a line says where it is else.
function showWhereKeysGo() {
  const field = document.activeElement;
  const phoneHasThem = document.hasFocus() && !takesKeys(field) && !byId('reset-dialog').open;
  byId('phone').classList.toggle('has-keys', phoneHasThem);
  let text = 'Your keyboard works the phone.';
  if (!document.hasFocus()) text = 'Click the page to work the phone with your keyboard.';
  else if (byId('reset-dialog').open) text = 'Your keyboard is in the reset question.';
  else if (takesKeys(field)) text = `Your keyboard is in ${fieldName(field)}: Escape gives it back to the phone.`;
  byId('keys-owner').textContent = text;
}

function giveKeysToPhone() {
  if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  showWhereKeysGo();
}

function watchWhereKeysGo() {
  // Focus moves after focusout has run; the line follows once it has.
  const later = () => setTimeout(showWhereKeysGo);
  for (const event of ['focusin', 'focusout']) document.addEventListener(event, later);
  window.addEventListener('focus', later);
  window.addEventListener('blur', later);
  byId('reset-dialog').addEventListener('close', later);
  // Every action of the page hands the keys back to the phone once it is done.
  document.addEventListener('click', (event) => {
    if (event.target.closest('button, a.button') && !byId('reset-dialog').open) giveKeysToPhone();
  });
  showWhereKeysGo();
}

// The reason the server gives for refusing a stream ("too many pages are open"), which
// EventSource keeps to itself; null when it gives none or takes the stream this time.
async function streamRefusal() {
  const asking = new AbortController();
  try {
    const response = await fetch('/api/events', { signal: asking.signal });
    if (response.ok) return null;
    return (await response.json()).error ?? `status ${response.status}`;
  } catch {
    return null;
  } finally {
    asking.abort();
  }
}

function showRefusal(reason) {
  const banner = byId('connection');
  banner.textContent = `The phone\u2019s server refused this page: ${reason}. Trying again\u2026`;
  banner.classList.add('lost');
  banner.classList.remove('ok');
}

// ---- keypad and keyboard ---------------------------------------------------------------------------

const KEYBOARD_KEYS = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
  Enter: 'action',
  F1: 'soft1',
  F2: 'soft2',
  Escape: 'back',
  Backspace: 'back',
  Home: 'home',
};

const KEYPAD_CHARACTERS = { '*': 'star', '#': 'hash' };

function deviceEditHasFocus() {
  const front = view.state?.windows?.[0];
  return Boolean(front?.controls?.some((control) => control.class === 'edit' && control.focused));
}

// One printable character: typed as itself into the phone's edit box; where none has the focus,
// digits, * and # are the keypad's.
function characterKey(character) {
  if (!deviceEditHasFocus()) {
    if (/^[0-9]$/.test(character)) return character;
    if (character in KEYPAD_CHARACTERS) return KEYPAD_CHARACTERS[character];
  }
  return `text:${character}`;
}

function phoneKeyFor(event) {
  // Space presses a focused page button, the keyboard's way to reach them.
  if (event.key === ' ' && event.target instanceof HTMLButtonElement) return null;
  if (event.key in KEYBOARD_KEYS) return KEYBOARD_KEYS[event.key];
  if ([...event.key].length === 1) return characterKey(event.key);
  return null;
}

// In a field Enter does the field's action and Escape leaves it as the device has it; both give
// the keys back to the phone.
const FIELD_ACTIONS = { clock: () => setClock(), 'screen-size': () => applyScreenSize() };
const FIELD_RESETS = {
  clock: () => { view.clockEdited = false; },
  'screen-size': () => { view.sizeEdited = false; },
};

function onFieldKey(event) {
  const field = event.target;
  if (event.key === 'Escape') {
    event.preventDefault();
    FIELD_RESETS[field.id]?.();
    giveKeysToPhone();
    if (view.state) showDeviceControls(view.state);
  } else if (event.key === 'Enter' && field.id in FIELD_ACTIONS) {
    event.preventDefault();
    FIELD_ACTIONS[field.id]();
  }
}

function onKeyDown(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return;
  if (byId('reset-dialog').open) return;
  if (takesKeys(event.target)) {
    onFieldKey(event);
    return;
  }
  const key = phoneKeyFor(event);
  if (!key) return;
  event.preventDefault();
  keyQueue.push(key);
}

// Buttons never keep the keyboard: a mouse press leaves the focus where it was, so Enter
// afterwards is still the action key and not that button again.
function keepFocusOffButtons() {
  for (const control of document.querySelectorAll('.phone button, .beside button, .beside a, .panel button')) {
    control.addEventListener('mousedown', (event) => event.preventDefault());
  }
}

function wireKeypad() {
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => keyQueue.push(button.dataset.key));
  }
  document.addEventListener('keydown', onKeyDown);
}

// ---- view controls ---------------------------------------------------------------------------------

function timeStamp(date) {
  const pad = (n) => String(n).padStart(2, '0');
  return `${date.getFullYear()}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}` +
    `-${pad(date.getHours())}${pad(date.getMinutes())}${pad(date.getSeconds())}`;
}

function wireViewControls() {
  for (const button of document.querySelectorAll('button[data-zoom]')) {
    button.addEventListener('click', () => {
      view.zoom = Number(button.dataset.zoom);
      layOutPhone();
    });
  }
  window.addEventListener('resize', layOutPhone);
  byId('screen').addEventListener('load', onScreenLoaded);
  // The picture as the device painted it, named by the moment it was taken.
  byId('screenshot').addEventListener('click', (event) => {
    const link = event.currentTarget;
    link.href = `/api/screen.png?frame=${view.requestedFrame}`;
    link.download = `phone-${timeStamp(new Date())}.png`;
  });
}

// ---- device controls -------------------------------------------------------------------------------

const EVENTS = {
  'card:out': { underWay: 'Taking the storage card out\u2026', done: SAY_CARD },
  'card:in': { underWay: 'Putting the storage card in\u2026', done: SAY_CARD },
  restart: { underWay: 'The home screen is restarting\u2026', done: () => 'The home screen restarted' },
  power: { underWay: 'Pressing the power button\u2026', done: SAY_POWER },
};

// datetime-local drops the seconds when they are zero; the device wants them.
function clockValue(value) {
  return value.length === 16 ? `${value}:00` : value;
}

function setClock() {
  const clock = byId('clock');
  giveKeysToPhone();
  if (!clock.value) {
    showControlMessage('Choose a date and time first');
    return;
  }
  const value = clockValue(clock.value);
  view.clockEdited = false;
  showUnderWay('Setting the clock\u2026');
  keyQueue.push(`clock:${value}`, () => `The clock is set to ${value.replace('T', ' ')}`);
}

async function applyScreenSize() {
  const [width, height] = byId('screen-size').value.split('x').map(Number);
  giveKeysToPhone();
  showUnderWay(`The phone restarts with a ${width} x ${height} screen\u2026`);
  try {
    const reply = await postJson('/api/screen', { width, height });
    view.sizeEdited = false;
    whenDone(reply.requestNumber, SAY_SCREEN);
  } catch (error) {
    showControlMessage(`Screen size not changed: ${error.message}`,
      { contactLost: error instanceof ContactLost });
  }
}

function wireReset() {
  const dialog = byId('reset-dialog');
  byId('reset').addEventListener('click', () => dialog.showModal());
  dialog.addEventListener('close', async () => {
    giveKeysToPhone();
    if (dialog.returnValue !== 'reset') return;
    showUnderWay('Resetting the device\u2026');
    // A reset the device could not make leaves a notice that says why.
    const noticeBefore = view.state?.notice?.id;
    try {
      const reply = await postJson('/api/reset', { confirm: true });
      whenDone(reply.requestNumber, (state) => (state.notice && state.notice.id !== noticeBefore
        ? state.notice.text
        : 'The device is reset: a fresh phone with the band installed'));
    } catch (error) {
      showControlMessage(`The device was not reset: ${error.message}`,
        { contactLost: error instanceof ContactLost });
    }
  });
}

function wireDeviceControls() {
  for (const button of document.querySelectorAll('button[data-event]')) {
    button.addEventListener('click', () => {
      const { underWay, done } = EVENTS[button.dataset.event];
      showUnderWay(underWay);
      keyQueue.push(button.dataset.event, done);
    });
  }
  byId('clock').addEventListener('input', () => { view.clockEdited = true; });
  byId('set-clock').addEventListener('click', setClock);
  byId('screen-size').addEventListener('change', () => { view.sizeEdited = true; });
  byId('apply-screen').addEventListener('click', applyScreenSize);
  wireReset();
}

keepFocusOffButtons();
wireKeypad();
wireViewControls();
wireDeviceControls();
watchWhereKeysGo();
listenForChanges();

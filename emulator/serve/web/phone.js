// The web phone: shows the emulated screen, sends keypad and keyboard presses, and keeps the side
// panel in step with the device. The server pushes every change of the device's state over
// /api/events, the state itself in the event; the page never polls and fetches only the pictures.
'use strict';

const MAX_KEYS_PER_REQUEST = 64;
const RECONNECT_DELAY_MS = 2000;
const ZOOMS = [3, 2, 1];

const byId = (id) => document.getElementById(id);

// ---- talking to the server ----------------------------------------------------------------------

async function postJson(path, body) {
  const response = await fetch(path, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify(body),
  });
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
// presses made while a request is on its way travel together in the next one.
const keyQueue = {
  pending: [],
  sending: false,

  push(...keys) {
    this.pending.push(...keys);
    this.flush();
  },

  async flush() {
    if (this.sending || this.pending.length === 0) return;
    this.sending = true;
    const batch = this.pending.splice(0, MAX_KEYS_PER_REQUEST);
    try {
      await postJson('/api/keys', { keys: batch });
    } catch (error) {
      showControlMessage(`Keys not sent: ${error.message}`);
    } finally {
      this.sending = false;
      this.flush();
    }
  },
};

// ---- showing the device ---------------------------------------------------------------------------

const view = {
  state: null,
  requestedFrame: -1,
  zoom: null, // chosen by the person; null: the largest that fits
  clockEdited: false,
  sizeEdited: false,
};

function showState(state) {
  const previous = view.state;
  view.state = state;
  layOutPhone();
  showScreen(state.frame);

  const [left, right] = state.softkeys || ['', ''];
  showSoftKey('softkey-left', 'soft1', left);
  showSoftKey('softkey-right', 'soft2', right);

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

// Room the body needs beside the screen: its frame and padding, and the page's own margins.
const BODY_CHROME_PX = 60;
// The keypad and labels below the screen, which the window should still show.
const BELOW_SCREEN_PX = 250;

function fittingZoom(screen) {
  const width = document.documentElement.clientWidth;
  const height = window.innerHeight;
  for (const zoom of ZOOMS) {
    if (screen.width * zoom + BODY_CHROME_PX <= width &&
        screen.height * zoom + BELOW_SCREEN_PX <= Math.max(height, 600)) {
      return zoom;
    }
  }
  return 1;
}

function layOutPhone() {
  if (!view.state) return;
  const { screen } = view.state;
  const zoom = view.zoom ?? fittingZoom(screen);
  const image = byId('screen');
  image.width = screen.width * zoom;
  image.height = screen.height * zoom;
  byId('phone').style.setProperty('--screen-width', `${screen.width * zoom}px`);
  for (const button of document.querySelectorAll('button[data-zoom]')) {
    button.setAttribute('aria-pressed', String(Number(button.dataset.zoom) === zoom));
  }
}

const SOFT_KEY_NAMES = { soft1: 'Left soft key (F1)', soft2: 'Right soft key (F2)' };

// The keypad's soft keys carry the label as well, as the phone's screen shows it above them.
function showSoftKey(labelId, key, text) {
  byId(labelId).textContent = text;
  const button = document.querySelector(`button[data-key="${key}"]`);
  button.textContent = text || '\u2012';
  button.setAttribute('aria-label', text ? `${text}: ${SOFT_KEY_NAMES[key]}` : SOFT_KEY_NAMES[key]);
}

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
    return item;
  });
  list.replaceChildren(...items);
  byId('launched-empty').hidden = items.length > 0;
}

function showUsage(usage) {
  const chart = byId('usage-chart');
  const highest = usage.reduce((most, entry) => Math.max(most, entry.count), 0);
  const bars = usage.map((entry) => usageBar(entry, highest));
  chart.replaceChildren(...bars);
  byId('usage-empty').hidden = bars.length > 0;
}

function usageBar(entry, highest) {
  const row = document.createElement('div');
  row.className = 'usage-row';
  row.setAttribute('role', 'listitem');
  row.dataset.name = entry.name;
  row.dataset.count = String(entry.count);

  const label = document.createElement('span');
  label.className = 'usage-name';
  const group = document.createElement('span');
  group.className = 'usage-group';
  group.textContent = entry.group;
  label.append(group, ' ', entry.shortcut);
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

  row.append(label, track, count, last);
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

// What the device did, said in words as soon as its state shows it.
function reportDeviceEvents(before, after) {
  if (before.card !== after.card) {
    showControlMessage(after.card === 'out' ? 'The storage card is out.' : 'The storage card is in.');
  }
  if (before.power !== after.power) {
    showControlMessage(after.power === 'off'
      ? 'The phone is off. Press any key, or Power, to switch it on.'
      : 'The phone is on.');
  }
  const { width, height } = after.screen;
  if (before.screen.width !== width || before.screen.height !== height) {
    showControlMessage(`The phone runs with a ${width} \u00d7 ${height} screen.`);
  }
}

function showControlMessage(text) {
  byId('control-message').textContent = text;
}

// ---- the event stream -----------------------------------------------------------------------------

function showConnection(connected) {
  const banner = byId('connection');
  banner.textContent = connected
    ? 'Connected to the phone.'
    : 'The phone\u2019s server is gone. Reconnecting\u2026 (start it again with tsemu serve)';
  banner.classList.toggle('lost', !connected);
  banner.classList.toggle('ok', connected);
}

function listenForChanges() {
  const events = new EventSource('/api/events');
  events.addEventListener('open', () => {
    showConnection(true);
    // A server started afresh counts its frames from the beginning again.
    view.requestedFrame = -1;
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

// Fields of the page that take typing themselves; everywhere else the keyboard is the phone's.
function isTextField(element) {
  if (element instanceof HTMLInputElement) {
    return !['button', 'submit', 'reset', 'checkbox', 'radio'].includes(element.type);
  }
  return element instanceof HTMLSelectElement || element instanceof HTMLTextAreaElement ||
    Boolean(element?.isContentEditable);
}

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

function onKeyDown(event) {
  if (event.ctrlKey || event.altKey || event.metaKey || isTextField(event.target)) return;
  if (byId('reset-dialog').open) return;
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

const EVENT_MESSAGES = {
  'card:out': 'Taking the storage card out\u2026',
  'card:in': 'Putting the storage card in\u2026',
  restart: 'The home screen is restarting\u2026',
  power: 'Pressing the power button\u2026',
};

// datetime-local drops the seconds when they are zero; the device wants them.
function clockValue(value) {
  return value.length === 16 ? `${value}:00` : value;
}

function wireReset() {
  const dialog = byId('reset-dialog');
  byId('reset').addEventListener('click', () => dialog.showModal());
  dialog.addEventListener('close', async () => {
    if (dialog.returnValue !== 'reset') return;
    showControlMessage('Resetting the device\u2026');
    try {
      await postJson('/api/reset', { confirm: true });
      showControlMessage('The device is being reset: a fresh phone with the band starts.');
    } catch (error) {
      showControlMessage(`The device was not reset: ${error.message}`);
    }
  });
}

function wireDeviceControls() {
  for (const button of document.querySelectorAll('button[data-event]')) {
    button.addEventListener('click', () => {
      showControlMessage(EVENT_MESSAGES[button.dataset.event]);
      keyQueue.push(button.dataset.event);
    });
  }

  const clock = byId('clock');
  clock.addEventListener('input', () => { view.clockEdited = true; });
  byId('set-clock').addEventListener('click', () => {
    if (!clock.value) {
      showControlMessage('Choose a date and time first.');
      return;
    }
    keyQueue.push(`clock:${clockValue(clock.value)}`);
    view.clockEdited = false;
    showControlMessage(`Clock set to ${clockValue(clock.value).replace('T', ' ')}.`);
  });

  const size = byId('screen-size');
  size.addEventListener('change', () => { view.sizeEdited = true; });
  byId('apply-screen').addEventListener('click', async () => {
    const [width, height] = size.value.split('x').map(Number);
    try {
      await postJson('/api/screen', { width, height });
      view.sizeEdited = false;
      showControlMessage(`The phone restarts with a ${width} \u00d7 ${height} screen\u2026`);
    } catch (error) {
      showControlMessage(`Screen size not changed: ${error.message}`);
    }
  });
  wireReset();
}

keepFocusOffButtons();
wireKeypad();
wireViewControls();
wireDeviceControls();
listenForChanges();

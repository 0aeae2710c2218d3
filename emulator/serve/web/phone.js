// The web phone: shows the emulated screen, sends keypad and keyboard presses, and keeps the side
// panel in step with the device. The server tells us of every new frame over /api/events; the page
// never polls.
'use strict';

const MAX_KEYS_PER_REQUEST = 64;
const RECONNECT_DELAY_MS = 2000;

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
  shownFrame: -1,
  wantedFrame: 0,
  refreshing: false,
  clockEdited: false,
  sizeEdited: false,
};

// Refreshes coalesce: while one is running, newer frame events only raise the frame we want next.
async function refresh(frame) {
  view.wantedFrame = Math.max(view.wantedFrame, frame);
  if (view.refreshing) return;
  view.refreshing = true;
  try {
    while (view.shownFrame < view.wantedFrame) {
      const target = view.wantedFrame;
      const state = await (await fetch('/api/state')).json();
      showState(state);
      showScreen(Math.max(target, state.frame));
      view.shownFrame = Math.max(target, state.frame);
    }
  } catch (error) {
    showControlMessage(`Could not read the phone's state: ${error.message}`);
  } finally {
    view.refreshing = false;
  }
}

function showScreen(frame) {
  byId('screen').src = `/api/screen.png?frame=${frame}`;
  byId('frame-number').textContent = String(frame);
}

// Small screens are doubled so they are not tiny on a desktop monitor; pixels stay crisp (CSS).
function screenScale(screen) {
  return screen.width <= 176 ? 2 : 1;
}

function showState(state) {
  const screen = byId('screen');
  const scale = screenScale(state.screen);
  screen.width = state.screen.width * scale;
  screen.height = state.screen.height * scale;

  const [left, right] = state.softkeys || ['', ''];
  showSoftKey('softkey-left', 'soft1', left);
  showSoftKey('softkey-right', 'soft2', right);

  byId('power-state').textContent = state.power === 'off' ? 'power off' : 'power on';
  byId('card-state').textContent = state.card;
  byId('device-clock').textContent = (state.clock || '').replace('T', ' ');
  document.body.classList.toggle('powered-off', state.power === 'off');

  showLaunched(state.launched || []);
  showUsage(state.usage || []);
  showDeviceControls(state);
}

const SOFT_KEY_NAMES = { soft1: 'Left soft key (F1)', soft2: 'Right soft key (F2)' };

// The keypad's soft keys carry the label as well, as the phone's screen shows it above them.
function showSoftKey(labelId, key, text) {
  byId(labelId).textContent = text;
  const button = document.querySelector(`button[data-key="${key}"]`);
  button.textContent = text || '\u2012';
  button.setAttribute('aria-label', text ? `${SOFT_KEY_NAMES[key]}: ${text}` : SOFT_KEY_NAMES[key]);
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
    item.append(name, detail);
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
  label.textContent = entry.name;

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

function showControlMessage(text) {
  byId('control-message').textContent = text;
}

// ---- the frame stream -----------------------------------------------------------------------------

function showConnection(connected) {
  const banner = byId('connection');
  banner.textContent = connected
    ? 'Connected to the phone.'
    : 'The phone\u2019s server is gone. Reconnecting\u2026 (start it again with tsemu serve)';
  banner.classList.toggle('lost', !connected);
  banner.classList.toggle('ok', connected);
}

function listenForFrames() {
  const events = new EventSource('/api/events');
  events.addEventListener('open', () => {
    showConnection(true);
    showControlMessage('');
    // A server started afresh counts its frames from the beginning again.
    view.shownFrame = -1;
    view.wantedFrame = 0;
  });
  events.addEventListener('frame', (event) => {
    const { frame } = JSON.parse(event.data);
    refresh(frame);
  });
  events.addEventListener('error', () => {
    showConnection(false);
    // The browser retries by itself unless it gave the stream up; then we start a new one.
    if (events.readyState === EventSource.CLOSED) {
      setTimeout(listenForFrames, RECONNECT_DELAY_MS);
    }
  });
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
  '*': 'star',
  '#': 'hash',
};

function isFormField(element) {
  return element instanceof HTMLInputElement || element instanceof HTMLSelectElement ||
    element instanceof HTMLTextAreaElement;
}

// A focused button keeps Enter and Space for itself, so Tab and Enter alone can work the keypad.
function phoneKeyFor(event) {
  const onButton = event.target instanceof HTMLButtonElement;
  if ((event.key === 'Enter' || event.key === ' ') && onButton) return null;
  if (event.key in KEYBOARD_KEYS) return KEYBOARD_KEYS[event.key];
  if (/^[0-9]$/.test(event.key)) return event.key;
  if (/^[\p{L} ]$/u.test(event.key)) return `text:${event.key}`;
  return null;
}

function onKeyDown(event) {
  if (event.ctrlKey || event.altKey || event.metaKey || isFormField(event.target)) return;
  const key = phoneKeyFor(event);
  if (!key) return;
  event.preventDefault();
  keyQueue.push(key);
}

function wireKeypad() {
  for (const button of document.querySelectorAll('button[data-key]')) {
    button.addEventListener('click', () => keyQueue.push(button.dataset.key));
    // A mouse press leaves the focus where it was, so Enter afterwards still means action.
    button.addEventListener('mousedown', (event) => event.preventDefault());
  }
  document.addEventListener('keydown', onKeyDown);
}

// ---- device controls -------------------------------------------------------------------------------

// datetime-local drops the seconds when they are zero; the device wants them.
function clockValue(value) {
  return value.length === 16 ? `${value}:00` : value;
}

function wireDeviceControls() {
  for (const button of document.querySelectorAll('button[data-event]')) {
    button.addEventListener('click', () => keyQueue.push(button.dataset.event));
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
      showControlMessage(`The phone restarts with a ${width} \u00d7 ${height} screen.`);
    } catch (error) {
      showControlMessage(`Screen size not changed: ${error.message}`);
    }
  });
}

wireKeypad();
wireDeviceControls();
listenForFrames();

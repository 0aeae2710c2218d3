// What the browser tests share: finding chromium, running tsemu, starting and stopping `tsemu
// serve`, waiting for what the page or the device shows, and plain HTTP requests.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import http from 'node:http';
import { createInterface } from 'node:readline';

export const STEP_TIMEOUT_MS = 30_000;

// The two arguments of every browser test: tsemu, and the folder its device and pictures go to.
export function testArguments(script) {
  const [tsemuPath, workFolder] = process.argv.slice(2);
  if (!tsemuPath || !workFolder) {
    console.error(`usage: node ${script} PATH/TO/tsemu WORK_FOLDER`);
    process.exit(2);
  }
  return { tsemuPath, workFolder };
}

// playwright-core's chromium, installed by scripts/setup-tests.
export async function loadChromium() {
  try {
    return (await import('playwright-core')).chromium;
  } catch {
    console.error('playwright-core is missing: run scripts/setup-tests (npm ci in tests/browser)');
    process.exit(1);
  }
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// A deadline that does not keep the test alive once everything else is done.
export const deadline = (ms, value) => new Promise((resolve) => setTimeout(resolve, ms, value).unref());

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  try {
    return execFileSync('which', ['chromium'], { encoding: 'utf8' }).trim();
  } catch {
    console.error('chromium is not on PATH: run scripts/setup-tests, or set CHROMIUM');
    process.exit(1);
  }
}

// Runs tsemu to its end and gives what it printed; a failure names the command and its reason.
export function tsemuRunner(tsemuPath) {
  return (...args) => {
    try {
      return execFileSync(tsemuPath, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
    } catch (error) {
      throw new Error(`tsemu ${args.join(' ')} failed (${error.status}): ${error.stderr}`);
    }
  };
}

// Waits until probe() answers { ok: true, value }; a failure names what was awaited and the last
// thing the probe saw.
export async function waitFor(what, probe, timeoutMs = STEP_TIMEOUT_MS) {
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
export function request(port, { method = 'GET', path: target = '/', headers = {}, body } = {}) {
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

// Starts `tsemu serve` and resolves once it has printed the address it listens on.
export function startServe(tsemuPath, device, port = 0) {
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

export async function stopServe(server) {
  server.serve.kill('SIGTERM');
  const { code, signal } = await Promise.race([
    server.exited,
    deadline(STEP_TIMEOUT_MS, { code: null, signal: 'still running' }),
  ]);
  assert.equal(code, 0, `tsemu serve ended with ${code ?? signal} after SIGTERM: ` +
    Buffer.concat(server.stderr).toString());
}

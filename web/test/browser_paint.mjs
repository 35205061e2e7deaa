// kalido in a real browser, as a user meets it: headless Chromium loads the
// served page, the test picks the display and the device on the page,
// paints a stroke with the pointer and checks the stroke's pixels, on the
// screen as the browser shows it and in the screen PNG the page exports;
// the Undo key takes the stroke back; then it puts a picture on drive C:,
// reloads the page and finds it there.
//
//   node browser_paint.mjs --site build/web/site --chromium /usr/bin/chromium
//        [--display /c] [--device /m] [--out DIR]
//
// --display and --device are the program's options (CGA 4-colour and the
// mouse unless given); the screenshots are left in --out (default: the
// working folder).
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';

const option = (name, fallback) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : fallback;
};
const site = path.resolve(option('site', 'build/web/site'));
const chromium = option('chromium', 'chromium');
const out = path.resolve(option('out', '.'));
const display = option('display', '/c');
const device = option('device', '/m');
// The screen of each display option: width and height in pixels.
const SCREENS = { '/T': [320, 200], '/c': [320, 200], '/b': [640, 200], '/h': [720, 348], '/x': [320, 200], '/w': [640, 200] };
const [W, H] = SCREENS[display] || fail(`no display option ${display}`);

const fail = (why) => { throw new Error(why); };
const pause = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits until `probe` gives something truthy, trying every 100 ms.
async function until(what, probe, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const v = await probe();
    if (v) return v;
    if (Date.now() > end) fail(`timed out waiting for ${what}`);
    await pause(100);
  }
}

// --- the site, served on a port of the loopback interface ----------------------
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve(root) {
  const server = http.createServer((req, res) => {
    const rel = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(root, rel);
    if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404).end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// --- Chromium through the DevTools protocol on a pipe ------------------------------
class Browser {
  constructor(executable) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'kalido-chromium-'));
    const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--disable-dev-shm-usage', `--user-data-dir=${this.profile}`, '--remote-debugging-pipe',
      '--window-size=1200,1000'];
    // Chromium's sandbox cannot start as root; nowhere else is it given up.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    this.proc = spawn(executable, [...flags, 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    this.log = '';
    this.proc.stderr.on('data', (d) => { this.log += d; });
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
    let buffer = '';
    this.proc.stdio[4].on('data', (d) => {
      buffer += d;
      let end;
      while ((end = buffer.indexOf('\0')) >= 0) {
        const msg = JSON.parse(buffer.slice(0, end));
        buffer = buffer.slice(end + 1);
        if (msg.id && this.waiting.has(msg.id)) {
          const { resolve, reject, method } = this.waiting.get(msg.id);
          this.waiting.delete(msg.id);
          if (msg.error) reject(new Error(`${method}: ${msg.error.message}`));
          else resolve(msg.result);
        } else if (msg.method) {
          for (const l of this.listeners) l(msg);
        }
      }
    });
    this.exited = new Promise((resolve) => this.proc.on('exit', resolve));
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.proc.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`);
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  // One event to come, of `method` in `sessionId`.
  event(method, sessionId) {
    return new Promise((resolve) => {
      const l = (msg) => {
        if (msg.method !== method || msg.sessionId !== sessionId) return;
        this.listeners.splice(this.listeners.indexOf(l), 1);
        resolve(msg.params);
      };
      this.listeners.push(l);
    });
  }

  async close() {
    this.send('Browser.close').catch(() => {});
    await Promise.race([this.exited, pause(5000)]);
    if (this.proc.exitCode === null) this.proc.kill('SIGKILL');
    fs.rmSync(this.profile, { recursive: true, force: true });
  }
}

class Page {
  constructor(browser, sessionId) { this.b = browser; this.s = sessionId; }
  send(method, params) { return this.b.send(method, params, this.s); }

  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) fail(`page: ${r.exceptionDetails.exception?.description || r.exceptionDetails.text}`);
    return r.result.value;
  }

  async open(url) {
    const loaded = this.b.event('Page.loadEventFired', this.s);
    await this.send('Page.navigate', { url });
    await loaded;
  }

  mouse(type, x, y, pressed) {
    return this.send('Input.dispatchMouseEvent', {
      type, x, y, button: type === 'mouseMoved' && !pressed ? 'none' : 'left', buttons: pressed ? 1 : 0, clickCount: 1,
    });
  }
}

// --- PNG files: 8-bit RGB, RGBA or palette ---------------------------------------------
function decodePng(buf) {
  let at = 8, width = 0, height = 0, type = 0, palette = null;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at);
    const kind = buf.toString('latin1', at + 4, at + 8);
    const data = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      type = data[9];
      if (data[8] !== 8 || ![2, 3, 6].includes(type)) fail(`PNG of depth ${data[8]}, type ${type}`);
    } else if (kind === 'PLTE') {
      palette = data;
    } else if (kind === 'IDAT') {
      idat.push(data);
    }
    at += 12 + len;
  }
  const bpp = { 2: 3, 3: 1, 6: 4 }[type];
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const px = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const a = i >= bpp ? px[y * stride + i - bpp] : 0;
      const b = y > 0 ? px[(y - 1) * stride + i] : 0;
      const c = i >= bpp && y > 0 ? px[(y - 1) * stride + i - bpp] : 0;
      const p = a + b - c;
      const pred = [0, a, b, (a + b) >> 1,
        Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a : Math.abs(p - b) <= Math.abs(p - c) ? b : c][filter];
      px[y * stride + i] = (line[i] + pred) & 0xFF;
    }
  }
  // The colour at (x, y) as 0xRRGGBB.
  const at3 = (o) => (o[0] << 16) | (o[1] << 8) | o[2];
  return {
    width,
    height,
    rgb(x, y) {
      const o = (y * width + x) * bpp;
      return type === 3 ? at3(palette.subarray(px[o] * 3)) : at3(px.subarray(o));
    },
  };
}

// --- the test ---------------------------------------------------------------------------
const STROKE = { y: 100, x1: 60, x2: 160 };  // screen pixels, clear of the menus in every mode
const hex = (c) => `#${c.toString(16).padStart(6, '0')}`;

async function startProgram(page, choose) {
  await page.open(page.url);
  if (choose) {
    await page.eval(`(() => {
      document.querySelector('input[name=display][value="${display}"]').click();
      document.querySelector('input[name=device][value="${device}"]').click();
      const demo = document.querySelector('input[name=demo]');
      if (demo.checked) demo.click();
    })()`);
  }
  await page.eval(`document.getElementById('start').click()`);
  await until('the program to run', () => page.eval(`document.body.dataset.state === 'running'`));
  // The program has set its mode once the canvas has the mode's size and
  // the screen has settled.
  await until('the mode', () => page.eval(`document.getElementById('canvas').width === ${W} && !!kalidoPage.screenPng()`));
  await settledScreen(page, () => true);
}

async function screenPng(page) {
  const b64 = await page.eval(`(() => {
    const png = kalidoPage.screenPng();
    let s = '';
    for (let i = 0; i < png.length; i += 8192) s += String.fromCharCode(...png.subarray(i, i + 8192));
    return btoa(s);
  })()`);
  return Buffer.from(b64, 'base64');
}

// The screen PNG once it is `ready` and the same twice in a row; kept in --out.
async function settledScreen(page, ready) {
  let last = null;
  return until('the screen to settle', async () => {
    const png = await screenPng(page);
    fs.writeFileSync(path.join(out, 'web-screen.png'), png);
    const settled = last && png.equals(last) && ready(png);
    last = png;
    return settled && png;
  });
}

async function paintStroke(page) {
  const r = await page.eval(`(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  })()`);
  if (Math.abs(r.width / r.height - 4 / 3) > 0.01) fail(`the screen is ${r.width} x ${r.height}, not 4:3`);
  const at = (sx, sy) => [r.left + ((sx + 0.5) * r.width) / W, r.top + ((sy + 0.5) * r.height) / H];

  // The cursor waits where it covers nothing that is checked.
  const park = at(30, 180);
  await page.mouse('mouseMoved', ...park, false);
  const before = decodePng(await settledScreen(page, () => true));
  await page.mouse('mouseMoved', ...at(STROKE.x1, STROKE.y), false);
  await page.mouse('mousePressed', ...at(STROKE.x1, STROKE.y), true);
  for (let i = 1; i <= 10; ++i) {
    await page.mouse('mouseMoved', ...at(STROKE.x1 + ((STROKE.x2 - STROKE.x1) * i) / 10, STROKE.y), true);
    await pause(20);
  }
  await page.mouse('mouseReleased', ...at(STROKE.x2, STROKE.y), false);
  await page.mouse('mouseMoved', ...park, false);
  // Done once the stroke has reached its end and the screen has settled.
  const after = decodePng(await settledScreen(page,
    (png) => decodePng(png).rgb(STROKE.x2, STROKE.y) !== before.rgb(STROKE.x2, STROKE.y)));
  return { before, after, rect: r };
}

function checkStroke({ before, after }) {
  const ink = after.rgb(STROKE.x1, STROKE.y);
  if (ink === before.rgb(STROKE.x1, STROKE.y)) fail('the stroke did not change the screen');
  for (let x = STROKE.x1; x <= STROKE.x2; ++x) {
    if (after.rgb(x, STROKE.y) !== ink) fail(`(${x}, ${STROKE.y}) is ${hex(after.rgb(x, STROKE.y))}, not the stroke's ${hex(ink)}`);
    for (const y of [STROKE.y - 2, STROKE.y + 2]) {
      if (after.rgb(x, y) !== before.rgb(x, y)) fail(`(${x}, ${y}) changed, beside the stroke`);
    }
  }
  for (const x of [STROKE.x1 - 2, STROKE.x2 + 2]) {
    if (after.rgb(x, STROKE.y) !== before.rgb(x, STROKE.y)) fail(`(${x}, ${STROKE.y}) changed, beyond the stroke`);
  }
  return ink;
}

// What the browser shows: the centre of each screen pixel's square.
async function checkShown(page, rect, screen) {
  const shot = await page.send('Page.captureScreenshot', { format: 'png' });
  const png = Buffer.from(shot.data, 'base64');
  fs.writeFileSync(path.join(out, 'web-browser.png'), png);
  const img = decodePng(png);
  const scale = img.width / (await page.eval('window.innerWidth'));
  const shown = (sx, sy) => img.rgb(Math.floor((rect.left + ((sx + 0.5) * rect.width) / W) * scale),
    Math.floor((rect.top + ((sy + 0.5) * rect.height) / H) * scale));
  for (let x = STROKE.x1; x <= STROKE.x2; x += 5) {
    for (const y of [STROKE.y - 2, STROKE.y, STROKE.y + 2]) {
      if (shown(x, y) !== screen.rgb(x, y)) {
        fail(`the browser shows ${hex(shown(x, y))} at (${x}, ${y}), the screen has ${hex(screen.rgb(x, y))}`);
      }
    }
  }
}

// The program's Undo key, typed on the page, takes the stroke back.
async function checkUndo(page, { before }) {
  for (const type of ['keyDown', 'keyUp']) {
    await page.send('Input.dispatchKeyEvent', { type, code: 'KeyU', key: 'u', text: type === 'keyDown' ? 'u' : undefined, windowsVirtualKeyCode: 85 });
  }
  const undone = decodePng(await settledScreen(page,
    (png) => decodePng(png).rgb(STROKE.x2, STROKE.y) === before.rgb(STROKE.x2, STROKE.y)));
  for (let x = STROKE.x1; x <= STROKE.x2; ++x) {
    if (undone.rgb(x, STROKE.y) !== before.rgb(x, STROKE.y)) fail(`(${x}, ${STROKE.y}) kept the stroke after Undo`);
  }
}

// A picture the user brings: the page puts it on drive C:, where a new
// visit finds it.
async function checkDriveKept(page) {
  const file = path.join(out, 'WEBTEST.LBM');
  const form = Buffer.alloc(12);
  form.write('FORM', 0, 'latin1');
  form.writeUInt32BE(4, 4);
  form.write('ILBM', 8, 'latin1');
  fs.writeFileSync(file, form);
  const { root } = await page.send('DOM.getDocument');
  const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#import' });
  await page.send('DOM.setFileInputFiles', { nodeId, files: [file] });
  await until('the import', () => page.eval(`kalidoPage.drive().analyzePath('/c/lores/WEBTEST.LBM').exists`));
  await page.eval('kalidoPage.driveSaved()');
  await startProgram(page, false);
  const found = await page.eval(`kalidoPage.drive().analyzePath('/c/lores/WEBTEST.LBM').exists`);
  if (!found) fail('an imported picture was gone after a reload');
}

const server = await serve(site);
const browser = new Browser(chromium);
let status = 0;
try {
  const { targetInfos } = await browser.send('Target.getTargets');
  const target = targetInfos.find((t) => t.type === 'page') || fail('no page in the browser');
  const { sessionId } = await browser.send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const page = new Page(browser, sessionId);
  page.url = `http://127.0.0.1:${server.address().port}/index.html`;
  await page.send('Page.enable');
  await page.send('Runtime.enable');
  await page.send('Runtime.setAsyncCallStackDepth', { maxDepth: 0 });
  page.b.listeners.push((msg) => {
    if (msg.method === 'Runtime.exceptionThrown') console.error('page:', msg.params.exceptionDetails.exception?.description);
    if (msg.method === 'Runtime.consoleAPICalled') console.error('page:', ...msg.params.args.map((a) => a.value ?? a.description));
  });

  await startProgram(page, true);
  const stroke = await paintStroke(page);
  const ink = checkStroke(stroke);
  await checkShown(page, stroke.rect, stroke.after);
  console.log(`stroke of ${STROKE.x2 - STROKE.x1 + 1} pixels in ${hex(ink)}, shown as painted`);
  await checkUndo(page, stroke);
  console.log('the u key undid it');

  // How busy an idle program keeps the tab: measured, reported, not judged.
  await page.send('Performance.enable');
  const busy = async () => (await page.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
  const t0 = await busy();
  await pause(3000);
  console.log(`idle program: ${(((await busy()) - t0) / 3 * 100).toFixed(1)}% of a core`);

  await checkDriveKept(page);
  console.log('a picture put on drive C: is there after a reload');
  console.log('1 passed, 0 failed');
} catch (err) {
  console.error(`browser test failed: ${err.message}`);
  if (browser.log) console.error(browser.log.split('\n').slice(-20).join('\n'));
  console.log('0 passed, 1 failed');
  status = 1;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);

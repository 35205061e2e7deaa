// The page around kalido: asks for the display and the pointing device,
// starts the program on the emulated PC, shows its screen in the canvas,
// turns the page's keys, pointer and gamepad into the PC's, and keeps
// drive C: in the browser's IndexedDB.
'use strict';

(() => {
  const DRIVE = '/c';         // drive C: of the emulated PC, kept in IndexedDB
  const PRINTED = '/print';   // printer output and sheets of this visit
  const SHIPPED = '/data';    // the program's own folders, packed with it
  const FOLDERS = ['lores', 'brushes'];  // the program's own folders for pictures and brushes
  const SEEDED_KEY = 'kalido.seeded';  // shipped files already put on drive C:
  const CHOICES_KEY = 'kalido.choices';

  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');
  const ctx = canvas.getContext('2d', { alpha: false });
  let image = null;
  let kalido = null;       // the running module
  let integerScale = false;

  // --- keys by position: the PC's scan codes (set 1), [code, extended] ----
  const KEYS = {
    Escape: [0x01], Digit1: [0x02], Digit2: [0x03], Digit3: [0x04], Digit4: [0x05], Digit5: [0x06],
    Digit6: [0x07], Digit7: [0x08], Digit8: [0x09], Digit9: [0x0A], Digit0: [0x0B], Minus: [0x0C],
    Equal: [0x0D], Backspace: [0x0E], Tab: [0x0F], KeyQ: [0x10], KeyW: [0x11], KeyE: [0x12],
    KeyR: [0x13], KeyT: [0x14], KeyY: [0x15], KeyU: [0x16], KeyI: [0x17], KeyO: [0x18], KeyP: [0x19],
    BracketLeft: [0x1A], BracketRight: [0x1B], Enter: [0x1C], ControlLeft: [0x1D], KeyA: [0x1E],
    KeyS: [0x1F], KeyD: [0x20], KeyF: [0x21], KeyG: [0x22], KeyH: [0x23], KeyJ: [0x24], KeyK: [0x25],
    KeyL: [0x26], Semicolon: [0x27], Quote: [0x28], Backquote: [0x29], ShiftLeft: [0x2A],
    Backslash: [0x2B], KeyZ: [0x2C], KeyX: [0x2D], KeyC: [0x2E], KeyV: [0x2F], KeyB: [0x30],
    KeyN: [0x31], KeyM: [0x32], Comma: [0x33], Period: [0x34], Slash: [0x35], ShiftRight: [0x36],
    NumpadMultiply: [0x37], AltLeft: [0x38], Space: [0x39], CapsLock: [0x3A], F1: [0x3B], F2: [0x3C],
    F3: [0x3D], F4: [0x3E], F5: [0x3F], F6: [0x40], F7: [0x41], F8: [0x42], F9: [0x43], F10: [0x44],
    NumLock: [0x45], ScrollLock: [0x46], Numpad7: [0x47], Numpad8: [0x48], Numpad9: [0x49],
    NumpadSubtract: [0x4A], Numpad4: [0x4B], Numpad5: [0x4C], Numpad6: [0x4D], NumpadAdd: [0x4E],
    Numpad1: [0x4F], Numpad2: [0x50], Numpad3: [0x51], Numpad0: [0x52], NumpadDecimal: [0x53],
    IntlBackslash: [0x56], F12: [0x58],
    // The grey keys beside the keypad are the extended twins of the keypad's.
    NumpadEnter: [0x1C, 1], ControlRight: [0x1D, 1], NumpadDivide: [0x35, 1], AltRight: [0x38, 1],
    Home: [0x47, 1], ArrowUp: [0x48, 1], PageUp: [0x49, 1], ArrowLeft: [0x4B, 1], ArrowRight: [0x4D, 1],
    End: [0x4F, 1], ArrowDown: [0x50, 1], PageDown: [0x51, 1], Insert: [0x52, 1], Delete: [0x53, 1],
  };

  // --- giving the program the thread back -----------------------------------
  // A message to ourselves runs sooner than a zero timeout, which browsers
  // stretch to 4 ms once timeouts nest.
  const channel = new MessageChannel();
  const soon = [];
  channel.port1.onmessage = () => { const f = soon.shift(); if (f) f(); };
  const nextTask = (f) => { soon.push(f); channel.port2.postMessage(0); };

  let wake = null;  // ends the program's idle sleep early when input comes

  function sleep(ms, wakeOnInput, done) {
    let over = false;
    let timer = 0;
    const finish = () => {
      if (over) return;
      over = true;
      clearTimeout(timer);
      document.removeEventListener('visibilitychange', onShown);
      if (wake === finish) wake = null;
      done();
    };
    // A hidden tab that the program is idling in sleeps until it is shown.
    const onShown = () => { if (!document.hidden) finish(); };
    if (wakeOnInput) wake = finish;
    if (ms <= 0) {
      nextTask(finish);
    } else if (wakeOnInput && document.hidden) {
      document.addEventListener('visibilitychange', onShown);
    } else {
      timer = setTimeout(finish, ms);
    }
  }

  function poke() {
    if (!wake) return;
    const w = wake;
    wake = null;
    nextTask(w);
  }

  // --- the screen -------------------------------------------------------------
  function show(rgba, width, height) {
    if (canvas.width !== width || canvas.height !== height || !image) {
      canvas.width = width;
      canvas.height = height;
      image = ctx.createImageData(width, height);
      layout();
    }
    image.data.set(rgba);
    ctx.putImageData(image, 0, 0);
  }

  // The 4:3 shape of the monitor whatever the mode's pixel count, as large
  // as the room allows; with whole-number scaling each axis gets a whole
  // factor in device pixels, the pair as close to 4:3 as the room allows.
  function layout() {
    const room = $('screen').getBoundingClientRect();
    const dpr = window.devicePixelRatio || 1;
    const outW = Math.floor(room.width * dpr), outH = Math.floor(room.height * dpr);
    const w = canvas.width, h = canvas.height;
    let dw = 0, dh = 0;
    if (integerScale) {
      const ratio = (3 * w) / (4 * h);
      for (let sx = Math.floor(outW / w); sx >= 1; --sx) {
        const sy = Math.max(1, Math.round(sx * ratio));
        if (sy * h <= outH) { dw = sx * w; dh = sy * h; break; }
      }
    }
    if (!dw) {
      dw = outW; dh = Math.floor((outW * 3) / 4);
      if (dh > outH) { dh = outH; dw = Math.floor((outH * 4) / 3); }
    }
    canvas.style.width = `${Math.max(1, dw) / dpr}px`;
    canvas.style.height = `${Math.max(1, dh) / dpr}px`;
  }
  new ResizeObserver(layout).observe($('screen'));

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else $('screen').requestFullscreen().catch(() => {});
    canvas.focus();
  }

  // --- input ------------------------------------------------------------------
  const held = new Map();   // keys down, so that losing the focus lets them go
  let swallowEnterUp = false;
  let buttons = 0;

  function key(e, down) {
    if (!kalido) return;
    // The host's own keys are not the program's.
    if (down && (e.code === 'F11' || (e.code === 'Enter' && e.altKey))) {
      e.preventDefault();
      if (!e.repeat) toggleFullscreen();
      if (e.code === 'Enter') swallowEnterUp = true;
      return;
    }
    if (!down && e.code === 'Enter' && swallowEnterUp) { swallowEnterUp = false; return; }
    const k = KEYS[e.code];
    if (!k) return;
    e.preventDefault();
    // A held key repeats as further presses, as the keyboard's typematic does.
    kalido._kalido_key(k[0], down ? 1 : 0, k[1] ? 1 : 0);
    if (down) held.set(e.code, k); else held.delete(e.code);
    poke();
  }

  function releaseKeys() {
    if (!kalido) return;
    for (const k of held.values()) kalido._kalido_key(k[0], 0, k[1] ? 1 : 0);
    held.clear();
    releaseButtons();
  }

  function releaseButtons() {
    if (!kalido || !buttons) return;
    buttons = 0;
    kalido._kalido_buttons(0);
    poke();
  }

  function pointer(e) {
    if (!kalido || !e.isPrimary) return;
    const r = canvas.getBoundingClientRect();
    const fx = Math.min(Math.max((e.clientX - r.left) / r.width, 0), 1);
    const fy = Math.min(Math.max((e.clientY - r.top) / r.height, 0), 1);
    kalido._kalido_pointer(fx, fy);
    const b = e.buttons & 3;  // left and right, as the mouse driver numbers them
    if (b !== buttons) { buttons = b; kalido._kalido_buttons(b); }
    poke();
  }

  // Keys typed on the screen, or on the page where nothing else takes them.
  const forScreen = (e) => e.target === canvas || e.target === document.body;
  document.addEventListener('keydown', (e) => {
    if (!forScreen(e)) return;
    canvas.focus();
    key(e, true);
  });
  document.addEventListener('keyup', (e) => { if (forScreen(e)) key(e, false); });
  canvas.addEventListener('blur', releaseKeys);
  canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    pointer(e);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', pointer);
  canvas.addEventListener('pointerup', pointer);
  canvas.addEventListener('pointercancel', releaseButtons);
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());

  // A gamepad is the joystick: its first stick and first two buttons.
  let stick = '';
  function readPads() {
    const pad = [...(navigator.getGamepads ? navigator.getGamepads() : [])].find((p) => p);
    if (!pad) { padsRead = false; return; }
    const axis = (v) => Math.round(Math.max(-1, Math.min(1, v || 0)) * 100);
    const x = axis(pad.axes[0]), y = axis(pad.axes[1]);
    const b = (pad.buttons[0] && pad.buttons[0].pressed ? 1 : 0) | (pad.buttons[1] && pad.buttons[1].pressed ? 2 : 0);
    const now = `${x},${y},${b}`;
    if (kalido && now !== stick) { stick = now; kalido._kalido_stick(x, y, b); poke(); }
    requestAnimationFrame(readPads);
  }
  let padsRead = false;
  window.addEventListener('gamepadconnected', () => {
    if (!padsRead) { padsRead = true; requestAnimationFrame(readPads); }
  });
  window.addEventListener('gamepaddisconnected', () => {
    if (kalido) { kalido._kalido_stick_unplugged(); poke(); }
  });

  // --- drive C: in IndexedDB ----------------------------------------------------
  let syncTimer = 0, syncing = false, syncAgain = false;
  let savedWaiters = [];  // of driveSaved()

  function flushDrive() {
    clearTimeout(syncTimer);
    syncTimer = 0;
    if (!kalido) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    kalido.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) status(`Drive C: could not be kept: ${err}`);
      if (syncAgain) {
        syncAgain = false;
        flushDrive();
      } else if (!syncTimer) {
        for (const w of savedWaiters) w();
        savedWaiters = [];
      }
    });
  }

  function driveChanged() {
    clearTimeout(syncTimer);
    syncTimer = setTimeout(flushDrive, 300);
  }

  // Resolves once every change made so far is in IndexedDB.
  function driveSaved() {
    return new Promise((resolve) => {
      if (!syncTimer && !syncing) resolve();
      else savedWaiters.push(resolve);
    });
  }

  const onDrive = (path) => typeof path === 'string' && (path === DRIVE || path.startsWith(`${DRIVE}/`));

  // Whatever changes a file of drive C: has it written to IndexedDB soon after.
  function watchDrive(FS) {
    const wrap = (name, changes) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (changes(...args)) driveChanged();
        return result;
      };
    };
    wrap('close', (stream) => stream && onDrive(stream.path) && (stream.flags & 3) !== 0);
    for (const name of ['unlink', 'rmdir', 'mkdir', 'truncate']) wrap(name, (path) => onDrive(path));
    wrap('rename', (from, to) => onDrive(from) || onDrive(to));
  }

  function exists(FS, path) { return FS.analyzePath(path).exists; }

  function walk(FS, dir, visit) {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = `${dir}/${name}`;
      if (FS.isDir(FS.stat(path).mode)) {
        visit(path, true);
        walk(FS, path, visit);
      } else {
        visit(path, false);
      }
    }
  }

  // The program's folders come onto drive C: the first time, and files
  // shipped later when they first come; what the user has deleted or
  // changed since stays as the user left it.
  function seedDrive(FS) {
    for (const f of FOLDERS) if (!exists(FS, `${DRIVE}/${f}`)) FS.mkdir(`${DRIVE}/${f}`);
    let seeded;
    try { seeded = new Set(JSON.parse(localStorage.getItem(SEEDED_KEY) || '[]')); } catch { seeded = new Set(); }
    walk(FS, SHIPPED, (path, isDir) => {
      const target = DRIVE + path.slice(SHIPPED.length);
      if (isDir) {
        if (!exists(FS, target)) FS.mkdir(target);
        return;
      }
      const name = path.slice(SHIPPED.length + 1);
      if (seeded.has(name)) return;
      if (!exists(FS, target)) FS.writeFile(target, FS.readFile(path));
      seeded.add(name);
    });
    remember(SEEDED_KEY, [...seeded]);
  }

  // Kept in the browser where it lets us; a browser that does not forgets.
  function remember(key, value) {
    try { localStorage.setItem(key, JSON.stringify(value)); } catch { /* storage refused */ }
  }

  function mountDrive(module) {
    const FS = module.FS;
    FS.mkdir(DRIVE);
    FS.mount(FS.filesystems.IDBFS, {}, DRIVE);
    FS.mkdir(PRINTED);
    module.addRunDependency('drive');
    FS.syncfs(true, (err) => {
      if (err) status(`Drive C: could not be read from this browser's storage: ${err}`);
      seedDrive(FS);
      module.removeRunDependency('drive');
    });
  }

  // --- files in and out ---------------------------------------------------------
  function status(text) { $('status').textContent = text; }

  function download(bytes, name, type) {
    const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type }));
    const a = document.createElement('a');
    a.href = url;
    a.download = name;
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
  }

  // A DOS name for a file of the user's: eight characters DOS allows, upper case.
  function dosName(fileName) {
    const base = fileName.replace(/\.[^.]*$/, '').toUpperCase().replace(/[^A-Z0-9_$~!#%&@^'`{}()-]/g, '');
    return `${(base || 'PICTURE').slice(0, 8)}.LBM`;
  }

  function isIlbm(bytes) {
    const tag = (at) => String.fromCharCode(...bytes.subarray(at, at + 4));
    return bytes.length >= 12 && tag(0) === 'FORM' && (tag(8) === 'ILBM' || tag(8) === 'PBM ');
  }

  async function importPicture(file) {
    const FS = kalido.FS;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (!isIlbm(bytes)) { status(`${file.name} is not an IFF ILBM picture.`); return; }
    const folder = $('import-dir').value;
    const dir = `${DRIVE}/${folder}`;
    if (!exists(FS, dir)) FS.mkdir(dir);
    const name = dosName(file.name);
    const path = `${dir}/${name}`;
    if (exists(FS, path) && !confirm(`Replace ${folder}\\${name} on drive C:?`)) return;
    FS.writeFile(path, bytes);
    driveChanged();
    listFiles();
    status(`${file.name} is now ${folder}\\${name} on drive C:.`);
  }

  function fill(select, paths, strip) {
    const keep = select.value;
    select.replaceChildren(...paths.map((p) => new Option(p.slice(strip).replaceAll('/', '\\'), p)));
    if (paths.includes(keep)) select.value = keep;
  }

  function listFiles() {
    if (!kalido) return;
    const FS = kalido.FS;
    const pictures = [];
    walk(FS, DRIVE, (path, isDir) => { if (!isDir && /\.lbm$/i.test(path)) pictures.push(path); });
    fill($('export-file'), pictures.sort(), DRIVE.length + 1);
    const printed = [];
    walk(FS, PRINTED, (path) => printed.push(path));
    fill($('print-file'), printed.sort(), PRINTED.length + 1);
    $('export').disabled = !pictures.length;
    $('print-download').disabled = !printed.length;
  }

  // Sheets are kept uncompressed; the browser compresses them for the user.
  async function compressedPng(bytes) {
    const bitmap = await createImageBitmap(new Blob([bytes], { type: 'image/png' }));
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    c.getContext('2d').drawImage(bitmap, 0, 0);
    return new Promise((resolve) => c.toBlob(resolve, 'image/png'));
  }

  // The screen as a PNG file: one image pixel per screen pixel, in the
  // colours shown. Null while no program runs.
  function screenPng() {
    if (!kalido || !kalido._kalido_save_screen()) return null;
    return kalido.FS.readFile('/tmp/screen.png');
  }

  function wireTools() {
    $('full').onclick = toggleFullscreen;
    $('quit').onclick = () => {
      kalido._kalido_quit();
      poke();
      canvas.focus();
    };
    $('shot').onclick = () => {
      const png = screenPng();
      if (png) download(png, 'screen.png', 'image/png');
    };
    $('import').onchange = async (e) => {
      for (const file of e.target.files) await importPicture(file);
      e.target.value = '';
      canvas.focus();
    };
    $('export').onclick = () => {
      const path = $('export-file').value;
      if (path) download(kalido.FS.readFile(path), path.split('/').pop(), 'application/octet-stream');
    };
    $('eject').onclick = () => {
      kalido._kalido_eject_sheets();
      listFiles();
      canvas.focus();
    };
    $('print-download').onclick = async () => {
      const path = $('print-file').value;
      if (!path) return;
      const bytes = kalido.FS.readFile(path);
      const name = path.split('/').pop();
      download(/\.png$/i.test(name) ? await compressedPng(bytes) : bytes, name, 'application/octet-stream');
    };
    for (const id of ['export-file', 'print-file']) $(id).addEventListener('pointerdown', listFiles);
  }

  // --- starting ------------------------------------------------------------------
  function say(text) {
    const out = $('console');
    out.textContent += `${text}\n`;
    out.scrollTop = out.scrollHeight;
  }

  function ended() {
    flushDrive();
    document.body.dataset.state = 'ended';
    $('ended').hidden = false;
    $('screen').hidden = true;
    // What the run left (the last sheets, pictures) can still be taken away.
    for (const b of document.querySelectorAll('button.running')) b.disabled = true;
    listFiles();
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error(`cannot load ${src}`));
      document.head.append(s);
    });
  }

  async function start(choices) {
    $('setup').hidden = true;
    $('screen').hidden = false;
    $('tools').hidden = false;
    integerScale = choices.integer;
    layout();
    document.body.dataset.state = 'loading';
    try {
      await loadScript('kalido.js');
      kalido = await window.createKalido({
        print: say,
        printErr: say,
        preRun: [mountDrive],
        kalidoShow: show,
        kalidoSleep: sleep,
        kalidoEnded: ended,
      });
    } catch (err) {
      say(`kalido could not be started: ${err}`);
      return;
    }
    watchDrive(kalido.FS);
    wireTools();
    listFiles();
    const args = [`--root=${DRIVE}`, `--phosphor=${choices.phosphor}`,
      `--lpt1=${PRINTED}/LPT1.PRN`, `--lpt2=${PRINTED}/LPT2.PRN`,
      `--lpt1-png=${PRINTED}/`, `--lpt2-png=${PRINTED}/`,
      choices.display, choices.device];
    // As the setup program's batch file starts it: the demonstration
    // picture for five seconds, then a clear page.
    if (choices.demo && kalido.FS.readdir(`${DRIVE}/${FOLDERS[0]}`).some((n) => /^paintcan\.lbm$/i.test(n))) {
      args.push('/f', 'lores\\paintcan', '/z', '/p', '5');
    }
    canvas.focus();
    document.body.dataset.state = 'running';
    kalido.callMain(args);
  }

  const form = $('choices');
  const phosphorChoice = () => { $('phosphor-choice').hidden = form.display.value !== '/h'; };
  try {
    const saved = JSON.parse(localStorage.getItem(CHOICES_KEY) || 'null');
    if (saved) {
      form.display.value = saved.display;
      form.device.value = saved.device;
      form.phosphor.value = saved.phosphor;
      form.integer.checked = saved.integer;
      form.demo.checked = saved.demo;
    }
  } catch { /* a first visit, or choices this page no longer offers */ }
  phosphorChoice();
  form.addEventListener('change', phosphorChoice);
  form.addEventListener('submit', (e) => {
    e.preventDefault();
    const choices = {
      display: form.display.value, device: form.device.value, phosphor: form.phosphor.value,
      integer: form.integer.checked, demo: form.demo.checked,
    };
    remember(CHOICES_KEY, choices);
    start(choices);
    if (form.fullscreen.checked) $('screen').requestFullscreen().catch(() => {});
  });
  $('again').onclick = () => location.reload();
  window.addEventListener('pagehide', flushDrive);
  document.addEventListener('visibilitychange', () => { if (document.hidden) flushDrive(); });

  // For tests and for anyone automating the page.
  window.kalidoPage = { screenPng, listFiles, driveSaved, drive: () => kalido && kalido.FS };
})();

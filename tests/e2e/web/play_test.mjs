// The browser build played in headless Chromium, as a phone's player would:
//   0. a bad URL parameter (?seed=banana) stops the start with its error line on the page
//   1. the page loads (?seed=7&strict=1) and the game starts; its sound waits for a gesture
//   2. a finger holds the play field for 20 s, sweeping the aim: the sound starts with the first
//      touch, the HUD's money grows, and the frame rate over those 20 s is measured
//   3. the page is hidden: the game saves, and the store read back from IndexedDB holds the money
//   4. a reload keeps the money: the HUD shows what the store holds
//   5. hidden while 50 s pass on the clock: no pop-up; hidden while an hour passes: the
//      offline-earnings pop-up is open, and a tap on COLLECT pays it and pulses the vibration motor
//   6. the page's safe-area insets become the game's safe area, and the HUD moves inside it
// Exit 0 passed, 1 failed, 77 skipped (no Chromium, or no web build).
//   node tests/e2e/web/play_test.mjs --page build-web [--screenshot FILE] [--hold SECONDS]
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const require = createRequire(import.meta.url);
const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../../..');
const SKIP = 77;

function parseArgs(argv) {
  const o = { page: path.join(root, 'build-web'), screenshot: '', hold: 20, out: '', pixelRatio: 2 };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--page') o.page = path.resolve(argv[++i]);
    else if (argv[i] === '--screenshot') o.screenshot = path.resolve(argv[++i]);
    else if (argv[i] === '--hold') o.hold = Number(argv[++i]);
    else if (argv[i] === '--out') o.out = path.resolve(argv[++i]);
    else if (argv[i] === '--pixel-ratio') o.pixelRatio = Number(argv[++i]);
    else throw new Error('unknown argument ' + argv[i]);
  }
  return o;
}

function findChromium() {
  if (process.env.CHROMIUM) return fs.existsSync(process.env.CHROMIUM) ? process.env.CHROMIUM : '';
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', 'command -v ' + name], { encoding: 'utf8' }).trim();
    } catch { /* not on PATH */ }
  }
  return '';
}

const options = parseArgs(process.argv.slice(2));
const chromium = findChromium();
if (!chromium) {
  console.log('SKIP: no Chromium on PATH (or in $CHROMIUM); tools/web.sh installs it');
  process.exit(SKIP);
}
if (!fs.existsSync(path.join(options.page, 'index.html'))) {
  console.log('SKIP: ' + options.page + '/index.html is missing; tools/web.sh build makes it');
  process.exit(SKIP);
}
let puppeteer;
try {
  puppeteer = require('puppeteer-core');
} catch {
  console.log('SKIP: puppeteer-core is not installed in tests/e2e/web; tools/web.sh installs it');
  process.exit(SKIP);
}
const { serve } = require(path.join(root, 'tools/web/serve.js'));

const failures = [];
function check(ok, what) {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const money = (label) => (/\d/.test(label) ? Number(label.replace(/[^0-9]/g, '')) : NaN);

// The bank's balance in the stored bucket record: {"version", "compressed", "data": Base64 of GZip of JSON}.
function storedMoney(record) {
  if (!record) return null;
  const outer = JSON.parse(record);
  const table = JSON.parse(zlib.gunzipSync(Buffer.from(outer.data, 'base64')).toString('utf8'));
  const value = table.simple_bank_money;
  return value === undefined ? null : Number(value);
}

if (options.out) fs.mkdirSync(options.out, { recursive: true });
const server = await serve(options.page, 0, '127.0.0.1');
const url = 'http://127.0.0.1:' + server.address().port + '/?seed=7&strict=1';
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'conveyor-web-profile-'));
const args = [
  '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
  '--disable-quic', '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  '--user-data-dir=' + profile,
];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, protocolTimeout: 120000 });
const logLines = [];
let exitCode = 0;
try {
  const page = await browser.newPage();
  page.on('console', (m) => logLines.push(m.type() + ': ' + m.text()));
  page.on('pageerror', (e) => logLines.push('pageerror: ' + e.message));
  await page.evaluateOnNewDocument(() => {
    // Web Audio as a phone's strictest browser has it (headless Chromium ignores --autoplay-policy
    // and counts every page as activated): a context starts suspended, and only a call made while
    // a real touch, click or key press is being handled resumes it.
    let inGesture = false;
    for (const type of ['touchstart', 'touchend', 'mousedown', 'keydown']) {
      window.addEventListener(type, (e) => {
        if (!e.isTrusted) return;
        inGesture = true;
        setTimeout(() => { inGesture = false; }, 0);
      }, true);
      window.addEventListener(type, () => { inGesture = false; }, false);
    }
    const NativeAudioContext = window.AudioContext;
    window.AudioContext = class extends NativeAudioContext {
      constructor(...options) {
        super(...options);
        if (!inGesture) super.suspend();
      }
      resume() {
        if (!inGesture) return Promise.reject(new DOMException('not started by a gesture', 'NotAllowedError'));
        return super.resume();
      }
    };
    // The vibration motor: every navigator.vibrate call is kept (a desktop Chromium has no motor).
    window.conveyorVibrations = [];
    navigator.vibrate = (pattern) => {
      window.conveyorVibrations.push(pattern);
      return true;
    };
  });
  const vibrations = () => page.evaluate(() => window.conveyorVibrations.slice());
  // A phone's screen: 360 x 640 CSS pixels at two device pixels each, so the game draws 720 x 1280.
  await page.setViewport({ width: 360, height: 640, deviceScaleFactor: options.pixelRatio, isMobile: true, hasTouch: true });
  const started = async () => {
    await page.waitForFunction(() => window.Module && Module.conveyorTest && Module.conveyorTest.started, { timeout: 120000 });
  };
  const label = (name) => page.evaluate((n) => Module.conveyorTest.label(n), name);
  const stored = async () => storedMoney(await page.evaluate(() => Module.conveyorTest.storedValue('BUCKET_GAMEPLAYSUBMODULE')));
  const frames = () => page.evaluate(() => Module.conveyorTest.frames());
  const errorCount = () => page.evaluate(() => Module._conveyor_error_count());
  // The HUD's money once the coin widget, which counts up to the balance, stands still.
  const settledMoney = async () => {
    let shown = money(await label('CoinWidget'));
    for (let last = NaN; shown !== last; ) {
      last = shown;
      await sleep(1000);
      shown = money(await label('CoinWidget'));
    }
    return shown;
  };
  const hide = async (hidden) => {
    const before = await page.evaluate(() => Module.conveyorTest.syncs());
    await page.evaluate((h) => Module.conveyorTest.setHidden(h), hidden);
    if (hidden) {
      // The pause saved; wait until the copy to IndexedDB has finished.
      await page.waitForFunction((b) => Module.conveyorTest.syncs() > b, { timeout: 20000 }, before);
    }
  };

  // 0. A bad URL parameter: the page says what is wrong instead of starting.
  const base = 'http://127.0.0.1:' + server.address().port + '/';
  await page.goto(base + '?seed=banana', { waitUntil: 'load', timeout: 120000 });
  await page.waitForFunction(() => window.Module && Module.conveyorTest && Module.conveyorTest.stopped,
                             { timeout: 120000 }).catch(() => {});
  const refusal = await page.evaluate(() => ({
    stopped: Module.conveyorTest.stopped, started: Module.conveyorTest.started,
    shown: document.getElementById('status').textContent,
  }));
  check(!refusal.started && /--seed/.test(refusal.shown) && /banana/.test(refusal.shown),
        '?seed=banana stops the start, and the page shows why ("' + refusal.shown + '")');
  logLines.length = 0;  // that error line was the point

  // 1. Load.
  const loadStart = Date.now();
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  await started();
  console.log('page started in ' + ((Date.now() - loadStart) / 1000).toFixed(1) + ' s');
  await sleep(1500);
  const moneyBefore = money(await label('CoinWidget'));
  check(moneyBefore === 0, 'a fresh page starts with $0 on the HUD (shows "' + (await label('CoinWidget')) + '")');
  check((await stored()) === null, 'a fresh page has no money in the store yet');
  const audioBefore = await page.evaluate(() => Module.conveyorTest.audioState());

  // 2. A finger on the play field, sweeping the aim across the belt, for 20 s.
  const y = 330;
  await page.touchscreen.touchStart(180, y);
  const holdStart = Date.now();
  const framesStart = await frames();
  let shot = false;
  // One sweep from the left to the right end and back every 4 s of the clock, whatever the
  // frame rate.
  const shotFile = options.screenshot || (options.out ? path.join(options.out, 'web.png') : '');
  for (let t = 0; Date.now() - holdStart < options.hold * 1000; ++t) {
    const elapsed = (Date.now() - holdStart) / (options.hold * 1000);
    const phase = ((Date.now() - holdStart) % 4000) / 4000;
    const x = 70 + 220 * (phase < 0.5 ? phase * 2 : 2 - phase * 2);
    await page.touchscreen.touchMove(x, y + 20 * Math.sin(t / 7));
    // The picture is taken late in the hold, with the finger near the right end of its sweep.
    if (shotFile && !shot && elapsed > 0.7 && ((phase > 0.4 && phase < 0.5) || elapsed > 0.9)) {
      fs.mkdirSync(path.dirname(shotFile), { recursive: true });
      await page.screenshot({ path: shotFile });
      console.log('screenshot: ' + shotFile);
      shot = true;
    }
    await sleep(100);
  }
  const framesEnd = await frames();
  const holdSeconds = (Date.now() - holdStart) / 1000;
  await page.touchscreen.touchEnd();
  const fps = (framesEnd - framesStart) / holdSeconds;
  console.log('frame rate over ' + holdSeconds.toFixed(1) + ' s of play: ' + fps.toFixed(1) + ' fps (' +
              (framesEnd - framesStart) + ' frames)');
  const frameTimes = await page.evaluate(() => Module.conveyorTest.frameTimes());
  console.log('the game\'s own share of a frame (simulation and draw calls): ' + JSON.stringify(frameTimes) + ' ms');
  const audioAfter = await page.evaluate(() => Module.conveyorTest.audioState());
  console.log('audio: ' + audioBefore + ' before the first touch, ' + audioAfter + ' after');
  check(audioBefore === 'suspended' && audioAfter === 'running',
        'Web Audio waits for the first touch and runs after it (' + audioBefore + ' -> ' + audioAfter + ')');
  const moneyPlayed = await settledMoney();
  check(moneyPlayed > moneyBefore, 'the HUD\'s money grew while the finger was down ($' + moneyBefore + ' -> $' + moneyPlayed + ')');

  // 3. Hidden: the game saves, and IndexedDB holds the money.
  await hide(true);
  const moneyStored = await stored();
  check(moneyStored !== null && moneyStored >= moneyPlayed,
        'the store in IndexedDB holds the money after the page was hidden ($' + moneyStored + ')');
  await hide(false);

  // 4. Reload: the same money, from the store.
  await page.reload({ waitUntil: 'load', timeout: 120000 });
  await started();
  const moneyReloaded = await settledMoney();
  check(moneyReloaded === moneyStored, 'after a reload the HUD shows the stored money ($' + moneyReloaded + ')');
  check((await stored()) === moneyStored, 'after a reload the store still holds $' + moneyStored);

  // 5. Away for less than a minute: no pop-up. An hour: the offline-earnings pop-up.
  check((await label('Amount')) === '', 'no offline pop-up before the time away');
  await hide(true);
  await page.evaluate(() => Module.conveyorTest.shiftClock(50));
  await hide(false);
  await sleep(1500);
  check((await label('Amount')) === '', 'back after 50 s away, no offline pop-up');
  await hide(true);
  await page.evaluate(() => Module.conveyorTest.shiftClock(3600));
  await hide(false);
  await sleep(1500);
  const amount = await label('Amount');
  check(amount !== '', 'back after an hour, the offline pop-up is open (it offers "' + amount + '")');
  if (options.out) await page.screenshot({ path: path.join(options.out, 'web-popup.png') });
  // A tap on COLLECT (the button's centre, in CSS pixels of the 360 x 640 page) pays the offer.
  const offered = money(amount);
  // A fresh game earns $10 for each whole minute away.
  check(offered === 600, 'the pop-up offers $10 for each of the 60 minutes away ($' + offered + ')');
  const pulsesBefore = (await vibrations()).length;
  await page.touchscreen.tap(180, 412);
  // The coin widget counts up to the new balance over a few frames.
  await page.waitForFunction((n) => Number(Module.conveyorTest.label('CoinWidget').replace(/[^0-9]/g, '')) >= n,
                             { timeout: 20000 }, moneyStored + offered).catch(() => {});
  const moneyCollected = money(await label('CoinWidget'));
  check(moneyCollected === moneyStored + offered && (await label('Amount')) === '',
        'a tap on COLLECT closes the pop-up and pays it ($' + moneyStored + ' + $' + offered + ' = $' + moneyCollected + ')');

  const pulses = (await vibrations()).slice(pulsesBefore);
  check(pulses.length > 0 && pulses.every((p) => Number(p) > 0),
        'the tap on COLLECT pulses the vibration motor (' + JSON.stringify(pulses) + ' ms)');

  // 6. A phone's notch and home bar: the page's safe-area insets (as env(safe-area-inset-*) gives
  // them) become the game's safe area, in drawn pixels with the origin at the bottom left.
  const full = await page.evaluate(() => Module.conveyorTest.safeArea());
  // The bars (their positions) and the controls on them (the buttons pulse, so only their bounds).
  const hudControls = ['TopBar', 'UpgradeButtons', 'CoinWidget', 'SoundToggle', 'RocketButton', 'UpgradeButton_SIZE',
                       'UpgradeButton_FIRE_RATIO', 'UpgradeButton_OFFLINE'];
  const hudRects = () => page.evaluate((names) => names.map((n) => Module.conveyorTest.screenRect(n)), hudControls);
  const before = await hudRects();
  check(full.x === 0 && full.y === 0 && full.width === 360 * options.pixelRatio && full.height === 640 * options.pixelRatio,
        'without insets the safe area is the whole page (' + JSON.stringify(full) + ')');
  // As laid out for a screen without a notch (pixels per layout unit: the page's 360 x 640 drawn
  // at the pixel ratio, against the layout's 720 x 1280).
  const unit = options.pixelRatio / 2;
  const [topBar, buttons, balance] = before;
  check(topBar.y + topBar.height === full.height && buttons.y === 0 &&
        Math.abs(balance.y + balance.height - (full.height - 22 * unit)) < 0.5,
        'without insets the bars stand on the top and bottom edges, the balance 22 units below the top (' +
        JSON.stringify(before.slice(0, 3)) + ')');
  await page.addStyleTag({ content: '#safe-area-probe { padding: 30px 0 20px 0 !important; }' });
  await page.evaluate(() => window.dispatchEvent(new Event('resize')));
  await sleep(1500);
  const inset = await page.evaluate(() => Module.conveyorTest.safeArea());
  const r = options.pixelRatio;
  check(inset.x === 0 && inset.y === 20 * r && inset.width === 360 * r && inset.height === (640 - 50) * r,
        'insets of 30 px at the top and 20 px at the bottom shrink the safe area (' + JSON.stringify(inset) + ')');
  // The HUD follows: the top bar comes down by the top inset, the buttons' bar up by the bottom
  // one, and every control lies inside the safe area.
  const after = await hudRects();
  const within = (a, s) => a.x >= s.x && a.y >= s.y && a.x + a.width <= s.x + s.width && a.y + a.height <= s.y + s.height;
  const outside = hudControls.filter((n, i) => !(after[i].width > 0 && within(after[i], inset)));
  check(outside.length === 0, 'with the insets every HUD control lies inside the safe area' +
        (outside.length ? ' (outside: ' + outside.join(', ') + ' ' + JSON.stringify(after) + ')' : ''));
  const moved = [after[0].y - before[0].y, after[1].y - before[1].y];
  check(moved[0] === -30 * r && moved[1] === 20 * r,
        'the top bar came down by the top inset and the buttons\' bar up by the bottom one (' + JSON.stringify(moved) + ')');
  if (options.out) await page.screenshot({ path: path.join(options.out, 'web-safe-area.png') });

  const errors = await errorCount();
  check(errors === 0, 'no error line was logged (' + errors + ')');
  if (options.out) {
    fs.writeFileSync(path.join(options.out, 'web-figures.json'),
                     JSON.stringify({ fps, frames: framesEnd - framesStart, seconds: holdSeconds, frameTimes, moneyStored }, null, 1) + '\n');
  }
} catch (e) {
  failures.push(String(e && e.stack ? e.stack : e));
  console.log('FAIL ' + e);
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
const problems = logLines.filter((l) => l.startsWith('pageerror') || l.startsWith('error'));
if (failures.length > 0 || problems.length > 0) {
  console.log('page console:\n  ' + logLines.slice(-40).join('\n  '));
  exitCode = 1;
}
console.log(failures.length === 0 ? 'web page: all checks passed' : 'web page: ' + failures.length + ' checks failed');
process.exit(exitCode);

// Drives Debian's chromium, headless, through puppeteer-core over the viewer's page served on
// 127.0.0.1, and writes what it saw as files, for the checks in run.sh to judge.
//
//   node browser.mjs tour URL OUT        runs the page's ?script=, writes OUT/*.png (the
//                                        script's shots) and OUT/state.txt (its state lines)
//   node browser.mjs input URL OUT       clicks and keys through the real browser's events:
//                                        main menu -> pictures -> a picture -> back; writes
//                                        OUT/input.json (the viewer's state after each step)
//   node browser.mjs reason URL OUT      loads a page whose pack is damaged or missing and
//                                        writes the lines it shows to OUT/reason.txt
//   node browser.mjs music URL OUT       plays a pack whose first module is short, live, with
//                                        the sound through the page's audio worklet: writes
//                                        OUT/music.json (the playlist's positions as they
//                                        came, and the level played before and after the
//                                        first module's end)
//   node browser.mjs replace URL OUT FILE...
//                                        loads a page whose pack cannot be read, then gives
//                                        it FILE... through its file picker: writes
//                                        OUT/replace.json (the status and lines before, and the
//                                        new viewer's state and the page's lines after)
//   node browser.mjs full URL OUT        the page's full-screen button, clicked: writes
//                                        OUT/full.json (whether the page went full screen,
//                                        the window's and the canvas's sizes after, and the
//                                        viewer's state before and after the click)
//   node browser.mjs measure URL OUT     start-up time (the second load, the pack cached),
//                                        frame rate and the music's level: OUT/measure.json
//   node browser.mjs picture URL OUT     the page in a 1000 x 640 window: OUT/page.png
import fs from 'node:fs';
import path from 'node:path';
import { launchChromium } from './chromium.mjs';

const [mode, url, out, ...files] = process.argv.slice(2);
fs.mkdirSync(out, { recursive: true });

// WebGL on llvmpipe, as the desktop build's headless runs draw (ZYT_WEBGL=swiftshader for
// chromium's own renderer).
const chromium = await launchChromium(process.env.ZYT_WEBGL === 'swiftshader' ? 'swiftshader'
                                                                               : 'llvmpipe');
const browser = chromium.browser;

function fail(why) {
  console.error('browser.mjs: ' + why);
  process.exitCode = 1;
}

async function openPage(address) {
  const page = await browser.newPage();
  page.on('console', (message) => console.log('page: ' + message.text()));
  page.on('pageerror', (error) => console.log('page error: ' + error.message));
  await page.goto(address);
  return page;
}

// Waits until the viewer has ended (the page's report has a status).
async function viewerEnd(page, seconds) {
  await page.waitForFunction(() => window.zytPage && window.zytPage.status !== null, {
    timeout: seconds * 1000, polling: 100,
  });
  return page.evaluate(() => window.zytPage.status);
}

async function viewerState(page) {
  const text = await page.evaluate(() => Module.ccall('zytpack_state', 'string', [], []));
  return JSON.parse(text);
}

async function framesRun(page, count) {
  const start = await page.evaluate(() => Module.zytFrames || 0);
  await page.waitForFunction((n) => (Module.zytFrames || 0) >= n, { timeout: 60000, polling: 16 },
                             start + count);
}

async function tour() {
  const page = await openPage(url);
  const status = await viewerEnd(page, 600);
  const shots = await page.evaluate(() => {
    const files = {};
    for (const name of Module.FS.readdir('/shots')) {
      if (!name.endsWith('.png')) continue;
      const bytes = Module.FS.readFile('/shots/' + name);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      files[name] = btoa(text);
    }
    return files;
  });
  for (const [name, data] of Object.entries(shots)) {
    fs.writeFileSync(path.join(out, name), Buffer.from(data, 'base64'));
  }
  const printed = await page.evaluate(() => window.zytPage.out);
  fs.writeFileSync(path.join(out, 'state.txt'), printed.map((line) => line + '\n').join(''));
  if (status !== 0) fail('the script ended with status ' + status);
}

// The picture point (x right, y up from the bottom, as the screens count) on the page.
function pagePoint(x, y) {
  return [x + 0.5, 600 - y + 0.5];
}

async function input() {
  const page = await openPage(url);
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  const steps = [];
  async function clickAt(x, y, name) {
    const [px, py] = pagePoint(x, y);
    await page.mouse.move(px, py);
    await framesRun(page, 20);  // the gate between actions, and the hover
    // A quick click, both events before the next frame: the press is latched.
    await page.mouse.down();
    await page.mouse.up();
    await framesRun(page, 20);
    steps.push({ step: name, state: await viewerState(page) });
  }
  await clickAt(347, 280, 'pictures button');
  await clickAt(440, 412, 'a picture');
  await page.keyboard.press('Escape');
  await framesRun(page, 20);
  steps.push({ step: 'Escape', state: await viewerState(page) });
  await page.keyboard.press('Escape');
  await framesRun(page, 20);
  steps.push({ step: 'Escape again', state: await viewerState(page) });
  fs.writeFileSync(path.join(out, 'input.json'), JSON.stringify(steps, null, 1));
}

// A pack that stops the viewer says why as it ends; one that lacks only the pack archive
// says so in a line and the viewer runs on. Either way the page shows the line.
async function reason() {
  const page = await openPage(url);
  await page.waitForFunction(() => (window.zytPage && window.zytPage.status !== null) ||
                                   document.getElementById('lines').textContent.includes('zytpack: '),
                             { timeout: 120000, polling: 100 });
  const status = await page.evaluate(() => window.zytPage.status);
  const shown = await page.evaluate(() => document.getElementById('lines').textContent);
  fs.writeFileSync(path.join(out, 'reason.txt'), 'status ' + status + '\n' + shown);
}

// The music as a person hears it: no script, the clock of the page, the mix through the
// worklet. The positions are sampled until the playlist has moved past the first module and
// the next one has played a while; the loudest level the worklet reported is taken over the
// first module and again after the move.
async function music() {
  const page = await openPage(url);
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  const positions = [];
  const levels = {};
  let movedAt = null;
  const begin = Date.now();
  while (Date.now() - begin < 60000) {
    const state = await viewerState(page);
    const last = positions[positions.length - 1];
    if (!last || last.module !== state.module || last.order !== state.order) {
      positions.push({ module: state.module, order: state.order, row: state.row });
    }
    if (movedAt === null && state.module !== 0) {
      levels.first = await page.evaluate(() => window.zytPage.level || 0);
      await page.evaluate(() => { window.zytPage.level = 0; });
      movedAt = Date.now();
    }
    if (movedAt !== null && Date.now() - movedAt > 3000) break;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  levels.next = await page.evaluate(() => window.zytPage.level || 0);
  const state = await viewerState(page);
  positions.push({ module: state.module, order: state.order, row: state.row });
  const seconds = movedAt === null ? null : (movedAt - begin) / 1000;
  fs.writeFileSync(path.join(out, 'music.json'),
                   JSON.stringify({ positions, levels, secondsToMove: seconds }, null, 1));
}

// The archives given to a page whose viewer could not start: a new viewer starts on them
// (and on the archives fetched before for those not given), without a reload.
async function replace() {
  const page = await openPage(url);
  await viewerEnd(page, 120);
  const before = await page.evaluate(() => ({ status: window.zytPage.status,
                                              lines: window.zytPage.lines }));
  await page.evaluate(() => { window.zytSamePage = true; });  // gone if the page reloads
  const picker = await page.$('#files');
  await picker.uploadFile(...files);
  await page.waitForFunction(() => window.zytPage.status === null && (Module.zytFrames || 0) > 0,
                             { timeout: 120000, polling: 100 });
  await framesRun(page, 10);
  const after = await page.evaluate(() => ({ status: window.zytPage.status,
                                             lines: window.zytPage.lines,
                                             samePage: window.zytSamePage === true }));
  after.state = await viewerState(page);
  fs.writeFileSync(path.join(out, 'replace.json'), JSON.stringify({ before, after }, null, 1));
}

// The full-screen button shows when the pointer moves; a click on it makes the page full
// screen, the canvas is laid out over the new window, and the viewer takes no click.
async function full() {
  const page = await openPage(url);
  await page.setViewport(null);  // the window's own size, which full screen changes
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  await framesRun(page, 10);
  const before = await viewerState(page);
  const windowBefore = await page.evaluate(() => [innerWidth, innerHeight]);
  await page.mouse.move(400, 300);
  await page.mouse.move(700, 20);
  const button = await page.$('#full');
  const box = await button.boundingBox();
  if (!box) throw new Error('the full-screen button does not show');
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  await page.waitForFunction(() => document.fullscreenElement !== null, { timeout: 10000 });
  await framesRun(page, 10);
  const layout = await page.evaluate(() => {
    const canvas = document.getElementById('canvas').getBoundingClientRect();
    return { window: [innerWidth, innerHeight], canvas: [canvas.width, canvas.height],
             screen: [screen.width, screen.height],
             button: getComputedStyle(document.getElementById('full')).display };
  });
  const after = await viewerState(page);
  fs.writeFileSync(path.join(out, 'full.json'),
                   JSON.stringify({ fullScreen: true, windowBefore, ...layout, before, after }, null, 1));
}

async function measure() {
  // The second load finds the pack in the browser's cache.
  const page = await openPage(url);
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  await page.reload();
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  const startup = await page.evaluate(() => Module.zytFirstFrameAt);
  const before = await page.evaluate(() => [Module.zytFrames, performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, 5000));
  const after = await page.evaluate(() => [Module.zytFrames, performance.now()]);
  const fps = (after[0] - before[0]) * 1000 / (after[1] - before[1]);
  const level = await page.evaluate(() => window.zytPage.level || 0);
  fs.writeFileSync(path.join(out, 'measure.json'),
                   JSON.stringify({ startupMs: startup, fps, level }, null, 1));
}

// The page as a person sees it in a window wider than the picture: OUT/page.png.
async function picture() {
  const page = await openPage(url);
  await page.setViewport({ width: 1000, height: 640 });
  await page.waitForFunction(() => (Module.zytFrames || 0) > 0, { timeout: 120000 });
  await page.mouse.move(500 + 60, 320 - 40);
  await framesRun(page, 90);
  await page.screenshot({ path: path.join(out, 'page.png') });
}

try {
  await { tour, input, reason, replace, music, full, measure, picture }[mode]();
} catch (error) {
  fail(error.stack || String(error));
} finally {
  await chromium.close();
}

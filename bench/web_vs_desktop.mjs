// The browser build beside the desktop viewer on the same pack (run by
// bench/web_vs_desktop.sh, which serves the site and opens the virtual display):
//
//   start-up  the desktop viewer launched in the pack folder until its first main-menu frame
//             (bench/startup_probe.c, preloaded, ends it there), and the page opened in a new
//             tab with the pack in the browser's cache until the viewer's first main-menu
//             frame has run (the page's clock from the navigation), in alternating runs, so a
//             change of the machine's load falls on both alike
//   frames    the idle main menu's frames per second: the page in headless chromium on each
//             software renderer, and the desktop viewer on the virtual display
//
//   node bench/web_vs_desktop.mjs URL VIEWER PROBE PACK RUNS IDLE_SECONDS
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import { launchChromium } from '../web/tests/chromium.mjs';

const [url, viewer, probe, pack, runsText, idleText] = process.argv.slice(2);
const runs = Number(runsText);
const idleSeconds = Number(idleText);

function firstFrame(page) {
  return page.waitForFunction(() => window.Module && Module.zytFirstFrameAt,
                              { timeout: 120000, polling: 'raf' });
}

// Milliseconds from the page's navigation to the first main-menu frame, with the pack in the
// browser's cache: the page opened again in a tab of the running browser (its renderer
// process already there), or in a new tab (which counts a new renderer process and the
// program's compilation), as a person opens the page again. Each viewer is left for a blank
// page as soon as it has been timed: a viewer running on in another tab would take the
// cores from the next run, of either build.
async function sameTabStartup(page) {
  await page.goto(url);
  await firstFrame(page);
  const startup = await page.evaluate(() => Module.zytFirstFrameAt);
  await page.goto('about:blank');
  return startup;
}

async function newTabStartup(browser) {
  const page = await browser.newPage();
  await page.goto(url);
  await firstFrame(page);
  const startup = await page.evaluate(() => Module.zytFirstFrameAt);
  await page.close();
  return startup;
}

// Milliseconds from launch to the end of the process, which the probe ends at the first
// main-menu frame.
function desktopStartup() {
  return new Promise((resolve, reject) => {
    const start = performance.now();
    const child = spawn(viewer, [], {
      cwd: pack, stdio: 'ignore', env: { ...process.env, LD_PRELOAD: probe },
    });
    child.on('error', reject);
    child.on('exit', () => resolve(performance.now() - start));
  });
}

async function pageFrames(page, seconds) {
  const before = await page.evaluate(() => [Module.zytFrames, performance.now()]);
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  const after = await page.evaluate(() => [Module.zytFrames, performance.now()]);
  return (after[0] - before[0]) * 1000 / (after[1] - before[1]);
}

// The probe prints "probe: idle main menu: F frames/s, ..." after N seconds.
function desktopFrames(seconds) {
  return new Promise((resolve, reject) => {
    const child = spawn(viewer, [], {
      cwd: pack, stdio: ['ignore', 'ignore', 'pipe'],
      env: { ...process.env, LD_PRELOAD: probe, ZYT_PROBE_IDLE_SECONDS: String(seconds) },
    });
    let text = '';
    child.stderr.on('data', (chunk) => { text += chunk; });
    child.on('error', reject);
    child.on('exit', () => {
      const line = text.split('\n').find((l) => l.startsWith('probe: idle')) || '';
      const match = line.match(/([0-9.]+) frames\/s/);
      resolve(match ? Number(match[1]) : NaN);
    });
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

const load = () => fs.readFileSync('/proc/loadavg', 'utf8').split(' ').slice(0, 3).join(' ');
console.log('load average: ' + load());

// Start-up, alternating; the first two runs of each warm the caches (the page's first load
// fills the browser's cache with the pack).
const first = await launchChromium('llvmpipe');
const tab = await first.browser.newPage();
const times = { desktop: [], 'same tab': [], 'new tab': [] };
for (let run = 0; run < runs + 2; ++run) {
  const desktop = await desktopStartup();
  const again = await sameTabStartup(tab);
  const fresh = await newTabStartup(first.browser);
  if (run >= 2) {
    times.desktop.push(desktop);
    times['same tab'].push(again);
    times['new tab'].push(fresh);
  }
}
await tab.close();
console.log(`start-up to the first main-menu frame, ${runs} alternating runs, medians:`);
const desktopMedian = median(times.desktop);
for (const [name, values] of Object.entries(times)) {
  const ratio = name === 'desktop' ? '' : `, ${(median(values) / desktopMedian).toFixed(2)} x desktop`;
  console.log(`  ${(name === 'desktop' ? 'desktop (virtual display)' : 'page, ' + name).padEnd(26)}` +
              `${median(values).toFixed(0)} ms (${Math.min(...values).toFixed(0)}-` +
              `${Math.max(...values).toFixed(0)})${ratio}`);
}
console.log('load average: ' + load());

// The idle main menu in a tab of its own, a second after its first frame.
async function idlePage(browser) {
  const page = await browser.newPage();
  await page.goto(url);
  await firstFrame(page);
  await new Promise((resolve) => setTimeout(resolve, 1000));
  return pageFrames(page, idleSeconds);
}

console.log(`idle main menu, frames per second over ${idleSeconds} s:`);
console.log(`  page, llvmpipe     ${(await idlePage(first.browser)).toFixed(1)}`);
await first.close();
const second = await launchChromium('swiftshader');
console.log(`  page, swiftshader  ${(await idlePage(second.browser)).toFixed(1)}`);
await second.close();
console.log(`  desktop            ${(await desktopFrames(idleSeconds)).toFixed(1)}`);
console.log('load average: ' + load());

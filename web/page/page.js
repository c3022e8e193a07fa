// The page around the viewer: fetches the pack's two archives from beside the page (or from
// the folder ?pack= names) into the program's file system with a progress bar, or takes them
// from the user (dropped or picked), loads the music decoder, and starts the viewer. The
// viewer's own one-line reasons (a missing or damaged archive) are shown on the page.
//
// ?script=URL runs a script of the viewer's script language instead of a person (tests),
// writing its screenshots into the program's file system (/shots); ?pack=URL is a folder.
(function () {
'use strict';

const Archives = ['iface.dat', 'varoroz1.rar'];
const PackFolder = '/pack';
const ShotFolder = '/shots';
const params = new URLSearchParams(location.search);
const packUrl = (params.get('pack') || '.').replace(/\/*$/, '/');
const scriptUrl = params.get('script');

const panel = document.getElementById('panel');
const statusLine = document.getElementById('status');
const bar = document.querySelector('#bar div');
const lines = document.getElementById('lines');
const pick = document.getElementById('pick');

// What the page and the viewer report, for tests to read.
const report = { lines: [], out: [], status: null, ready: false };
window.zytPage = report;

function say(text) {
  statusLine.textContent = text;
}

function showLine(text) {
  report.lines.push(text);
  lines.textContent += text + '\n';
}

function setProgress(fraction) {
  bar.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + '%';
}

// Fetches one archive with its progress reported as bytes; null when it is not there.
async function fetchArchive(name, progress) {
  const response = await fetch(packUrl + name);
  if (!response.ok) return null;
  const total = Number(response.headers.get('Content-Length')) || 0;
  const reader = response.body.getReader();
  const parts = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    parts.push(value);
    received += value.length;
    progress(received, total);
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const part of parts) {
    bytes.set(part, at);
    at += part.length;
  }
  return bytes;
}

// Both archives at once, the bar over both by their sizes.
async function fetchPack() {
  const sizes = [0, 0];
  const done = [0, 0];
  const arrays = await Promise.all(Archives.map((name, i) => fetchArchive(name, (received, total) => {
    done[i] = received;
    sizes[i] = total;
    const whole = sizes[0] + sizes[1];
    if (whole > 0) setProgress((done[0] + done[1]) / whole);
  })));
  const found = {};
  Archives.forEach((name, i) => { found[name] = arrays[i]; });
  return found;
}

function writeArchives(found) {
  const fs = Module.FS;
  try { fs.mkdir(PackFolder); } catch (e) { /* already there */ }
  for (const name of Object.keys(found)) {
    // The file system keeps the array itself: the page holds no other reference to it.
    if (found[name]) fs.writeFile(PackFolder + '/' + name, found[name], { canOwn: true });
  }
}

// The music decoder (libopenmpt compiled to WebAssembly), beside the page.
async function loadDecoder() {
  try {
    const { default: makeDecoder } = await import('./libopenmpt.worklet.js');
    Module.zytDecoder = await makeDecoder();
  } catch (error) {
    showLine('the music decoder could not be loaded: ' + error);
  }
}

async function loadScript(args) {
  const response = await fetch(scriptUrl);
  if (!response.ok) throw new Error('cannot fetch the script ' + scriptUrl);
  Module.FS.writeFile('/script.txt', new Uint8Array(await response.arrayBuffer()));
  try { Module.FS.mkdir(ShotFolder); } catch (e) { /* already there */ }
  Module.FS.chdir(ShotFolder);
  args.push('--script', '/script.txt');
}

// The user's own copy of the archives: the files dropped or picked, by name.
async function takeFiles(files) {
  const found = {};
  for (const file of files) {
    if (Archives.includes(file.name)) found[file.name] = new Uint8Array(await file.arrayBuffer());
  }
  if (Object.keys(found).length === 0) return;
  writeArchives(found);
  lines.textContent = '';
  report.lines = [];
  pick.style.display = 'none';
  start();
}

function offerFiles() {
  pick.style.display = 'block';
  document.getElementById('files').addEventListener('change', (event) => {
    takeFiles(event.target.files);
  });
}

// Browsers let a page play sound once it has been clicked or a key pressed; until then a
// note in the corner says so.
const soundNote = document.getElementById('sound');
function resumeSound() {
  if (Module.zytAudio && Module.zytAudio.context.state !== 'running') {
    Module.zytAudio.context.resume().then(noteSilence);
  }
}
function noteSilence() {
  const audio = Module.zytAudio;
  soundNote.style.display = audio && audio.context.state === 'suspended' ? 'block' : 'none';
}
document.addEventListener('pointerdown', resumeSound);
document.addEventListener('keydown', resumeSound);

// Full screen, which the browser grants only on a click: a small button in the corner over
// the page, shown for two seconds when the pointer moves (not while the viewer has locked
// it, nor while the page is full screen: Esc leaves that). The viewer lays its picture out
// anew as the window's size changes.
const fullButton = document.getElementById('full');
let fullButtonTimer = 0;
function showFullButton() {
  const wanted = document.fullscreenEnabled && !document.fullscreenElement &&
                 !document.pointerLockElement && report.ready && report.status === null;
  fullButton.style.display = wanted ? 'block' : 'none';
  clearTimeout(fullButtonTimer);
  if (wanted) fullButtonTimer = setTimeout(() => { fullButton.style.display = 'none'; }, 2000);
}
fullButton.addEventListener('click', () => {
  document.documentElement.requestFullscreen().catch(() => {});
});
document.addEventListener('pointermove', showFullButton);
document.addEventListener('fullscreenchange', showFullButton);

document.addEventListener('dragover', (event) => event.preventDefault());
document.addEventListener('drop', (event) => {
  event.preventDefault();
  takeFiles(event.dataTransfer.files);
});

async function start() {
  const args = [PackFolder];
  if (scriptUrl) await loadScript(args);
  panel.classList.add('hidden');
  report.ready = true;
  Module.callMain(args);
  setInterval(noteSilence, 500);
}

// The pack and the music decoder come while the program compiles.
const packLoaded = Promise.all([fetchPack(), loadDecoder()]).then(([found]) => found);

window.Module = {
  canvas: document.getElementById('canvas'),
  print: (text) => {
    report.out.push(text);
    console.log(text);
  },
  printErr: (text) => {
    console.warn(text);
    // The GL emulation's own notes at start-up are for developers, not for the page.
    if (!text.startsWith('WARNING: using emscripten GL')) showLine(text);
  },
  onAudioLevel: (level) => {
    report.level = Math.max(report.level || 0, level);
  },
  onViewerEnd: (status) => {
    report.status = status;
    if (status === 0 && !scriptUrl) {
      say('The viewer has ended.');
      lines.innerHTML = '<a href="">Start it again</a>';
    } else if (status !== 0) {
      say('The viewer could not go on:');
    } else {
      say('The script has run.');
    }
    bar.parentNode.style.display = 'none';
    panel.classList.remove('hidden');
    // The pack folder held no interface archive (the font line says there is no such
    // file): the user may still give the archives.
    if (report.lines.some((line) => line.includes('(there is no such file)'))) offerFiles();
  },
  onRuntimeInitialized: async () => {
    writeArchives(await packLoaded);
    say('Starting…');
    await start();
  },
};
})();

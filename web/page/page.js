// The page around the viewer: fetches the pack's two archives from beside the page (or from
// the folder ?pack= names) into the program's file system with a progress bar, or takes them
// from the user (dropped or picked), loads the music decoder, and starts the viewer: an
// instance of the program (zytpack.js), a new one for each start. The viewer's own one-line
// reasons (a missing or damaged archive) are shown on the page.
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
// The program that runs (an instance of zytpack.js); empty until the first one starts.
window.Module = {};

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
    // The file system keeps the array itself, no copy: nothing writes to it.
    if (found[name]) fs.writeFile(PackFolder + '/' + name, found[name], { canOwn: true });
  }
}

// The music decoder (libopenmpt compiled to WebAssembly), beside the page; every program
// started uses it.
let decoder = null;
async function loadDecoder() {
  try {
    const { default: makeDecoder } = await import('./libopenmpt.worklet.js');
    decoder = await makeDecoder();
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

// The user's own copy of the archives, dropped or picked, by name, once a viewer has ended
// (one that runs keeps its pack): a new program starts on them, with the archives fetched
// before for those not given.
let packFiles = {};
async function takeFiles(files) {
  if (report.status === null) return;
  const found = {};
  for (const file of files) {
    if (Archives.includes(file.name)) found[file.name] = new Uint8Array(await file.arrayBuffer());
  }
  if (Object.keys(found).length === 0) return;
  packFiles = { ...packFiles, ...found };
  lines.textContent = '';
  report.lines = [];
  report.status = null;
  pick.style.display = 'none';
  say('Starting…');
  await startProgram(newProgram());
}

function offerFiles() {
  pick.style.display = 'block';
}
document.getElementById('files').addEventListener('change', (event) => {
  takeFiles(event.target.files);
});

// Browsers let a page play sound once it has been clicked or a key pressed; until then a
// note in the corner says so.
const soundNote = document.getElementById('sound');
function resumeSound() {
  if (window.Module.zytAudio && Module.zytAudio.context.state !== 'running') {
    window.Module.zytAudio.context.resume().then(noteSilence);
  }
}
function noteSilence() {
  const audio = window.Module.zytAudio;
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
}
setInterval(noteSilence, 500);

// A new instance of the program, as a new process on the desktop, on a canvas of its own:
// a program that has ended keeps its canvas and context, and they go with it.
let programs = 0;
function newProgram() {
  const old = document.getElementById('canvas');
  const canvas = programs++ === 0 ? old : old.cloneNode(false);
  if (canvas !== old) old.replaceWith(canvas);
  return createZytpack({
    canvas,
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
    onViewerEnd,
  });
}

function onViewerEnd(status) {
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
  // The pack could not be read: the user may still give the archives.
  if (status !== 0 && !scriptUrl) offerFiles();
}

async function startProgram(program) {
  window.Module = await program;
  Module.zytDecoder = decoder;
  writeArchives(packFiles);
  await start();
}

// The pack and the music decoder come while the program compiles.
const compiling = newProgram();
Promise.all([fetchPack(), loadDecoder()]).then(([found]) => {
  packFiles = found;
  say('Starting…');
  return startProgram(compiling);
});
})();

// Debian's chromium, headless, through puppeteer-core (no browser download), as the browser
// tests and the benchmark start it: an 800 x 600 window, a profile of its own that is removed
// at close, and autoplay allowed so the audio worklet can play without a click.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

// The software renderers WebGL can draw on: Mesa's llvmpipe through ANGLE's OpenGL back end
// (the rasterizer the desktop build's headless runs use), and chromium's own SwiftShader,
// whose filtering and blending round differently.
export const Renderers = {
  llvmpipe: ['--use-gl=angle', '--use-angle=gl-egl', '--ignore-gpu-blocklist'],
  swiftshader: ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
};

// Starts chromium on the renderer; returns the browser and a close that also removes the
// profile.
export async function launchChromium(renderer) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zyt-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: [
      '--headless=new', '--no-sandbox', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-quic',
      ...Renderers[renderer], '--autoplay-policy=no-user-gesture-required',
      '--window-size=800,600',
    ],
    defaultViewport: { width: 800, height: 600 },
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return { browser, close };
}

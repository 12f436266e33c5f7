// The page in headless Chromium: its pictures against the desktop's, a player's path
// by touch on a phone-sized landscape screen, sessions replayed both ways, settings
// kept over a reload, a lost context, a hidden page, a portrait screen, and the sizes.
'use strict';
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const zlib = require('node:zlib');
const s = require('./support');

const DESIGN_W = 800;
const DESIGN_H = 480;
// Where the menus' buttons are, in design points (origin bottom left).
const PLAY = [400, 170];
const LEVELS = [570, 261];
const MUSIC = [340, 40];
const PAUSE = [35, 47];
const LAUNCHER = [100, 240];

let server;
let browser;
let files; // the sessions and pictures this run makes
let botSession; // 30 s of the built-in player from the main menu, recorded on the desktop

before(async () => {
  files = fs.mkdtempSync(path.join(os.tmpdir(), 'zestora-page-test-'));
  const sessionFile = path.join(files, 'bot.jsonl');
  s.desktop(['--headless', '--bot', '--mode', '2', '--seconds', '30', '--record', sessionFile]);
  botSession = fs.readFileSync(sessionFile, 'utf8');
  server = await s.serve(files);
  browser = await s.launch();
});

after(async () => {
  if (browser) await browser.close();
  if (server) await server.close();
  fs.rmSync(files, { recursive: true, force: true });
});

function writeFile(name, text) {
  fs.writeFileSync(path.join(files, name), text);
  return '/files/' + name;
}

async function replayInPage(name, viewport) {
  const page = await s.open(browser, server.url + '?replay=' + encodeURIComponent(name), viewport);
  return page;
}

function summaryOf(page) {
  return page.evaluate(() => window.zestoraSummary());
}

function sceneTypes(dump) {
  const types = new Set();
  const walk = (node) => {
    types.add(node.type);
    for (const child of node.children || []) walk(child);
  };
  walk(JSON.parse(dump).scene);
  return types;
}

function sceneOf(page) {
  return page.evaluate(() => window.Module.UTF8ToString(window.Module._zestora_scene_dump())).then(sceneTypes);
}

test('the main menu, the mode choice and a target board look as on the desktop', async () => {
  const moments = [
    { seconds: 0.8, scene: 'GameBeginLayer' },
    { seconds: 2.5, scene: 'ModeChooseLayer' },
    { seconds: 5, scene: 'PlayingGameLayer', board: 'TargetShowLayer' },
  ];
  for (const moment of moments) {
    const frame = Math.round(moment.seconds * 60);
    const name = 'moment-' + frame + '.jsonl';
    const url = writeFile(name, s.cutSession(botSession, frame));
    const png = path.join(files, 'desktop-' + frame + '.png');
    const desktopLine = s.desktop(['--headless', '--replay', path.join(files, name), '--screenshot', png,
      '--at', String(frame / 60)]);
    const page = await replayInPage(url);
    const line = await summaryOf(page);
    assert.equal(s.withoutWallTime(line), s.withoutWallTime(desktopLine));
    assert.equal(JSON.parse(line).scene, moment.scene);
    if (moment.board) assert.ok((await sceneOf(page)).has(moment.board), moment.board + ' is not on show');
    const shown = await s.canvasPixels(page);
    const expected = await s.pngPixels(page, '/files/' + path.basename(png), shown.width, shown.height);
    const difference = s.meanDifference(shown, expected);
    assert.ok(difference <= 3, `at ${moment.seconds} s the page differs from the desktop by ${difference.toFixed(2)} a channel`);
    assert.deepEqual(page.problems, []);
    await page.close();
  }
});

test('a session recorded on the desktop replays in the page to the same final line', async () => {
  const desktopLine = s.desktop(['--headless', '--replay', path.join(files, 'bot.jsonl')]);
  const page = await replayInPage('/files/bot.jsonl');
  const line = await summaryOf(page);
  assert.equal(s.withoutWallTime(line), s.withoutWallTime(desktopLine));
  const played = JSON.parse(line);
  assert.ok(played.knives_thrown > 0 && played.fruits_cut > 0, 'the bot did not play: ' + line);
  // Nothing runs after the last frame.
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await summaryOf(page), line);
  await page.close();
});

test('a session that cannot be had or read says so on the page', async () => {
  const bad = writeFile('bad.jsonl', 'not a session\n');
  for (const url of [server.url + '?replay=' + bad, server.url + '?replay=/files/missing.jsonl']) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => !document.getElementById('failure').hidden, { timeout: 60000 });
    assert.match(await page.$eval('#failure', (e) => e.textContent), /session/);
    assert.equal(await summaryOf(page), null);
    await page.close();
  }
});

// --- A player on a phone ---------------------------------------------------------------

const PHONE = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };

function css([x, y], viewport = PHONE) {
  return [x * viewport.width / DESIGN_W, (DESIGN_H - y) * viewport.height / DESIGN_H];
}

async function tap(page, point) {
  const [x, y] = css(point);
  await page.touchscreen.tap(x, y);
}

async function throwKnife(page, angle) {
  const [x, y] = css(LAUNCHER);
  await page.touchscreen.touchStart(x, y);
  const [tx, ty] = css([LAUNCHER[0] + 70 * Math.cos(angle), LAUNCHER[1] + 70 * Math.sin(angle)]);
  await page.touchscreen.touchMove((x + tx) / 2, (y + ty) / 2);
  await page.touchscreen.touchMove(tx, ty);
  await page.touchscreen.touchEnd();
}

async function waitFor(page, what, predicate, seconds = 60) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const state = JSON.parse(await summaryOf(page));
    if (predicate(state)) return state;
    if (Date.now() >= deadline) await page.screenshot({ path: path.join(os.tmpdir(), 'zestora-waited-in-vain.png') });
    assert.ok(Date.now() < deadline, 'waited in vain for ' + what + ': ' + JSON.stringify(state) + ' ' + (page.problems || []).join('; '));
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function waitForGameSeconds(page, seconds) {
  const until = (await page.evaluate(() => window.zestoraSimSeconds())) + seconds;
  await waitFor(page, seconds + ' game seconds', (st) => st.sim_seconds >= until);
}

test('by touch on a phone: menu, mode, a level with cuts, its result, Back and the pause board; the session replays on the desktop', async () => {
  const page = await s.open(browser, server.url + '?record=1', PHONE);
  assert.equal(await page.$eval('#record', (e) => e.hidden), false);
  const size = await page.evaluate(() => [document.getElementById('canvas').width, document.getElementById('canvas').height]);
  assert.deepEqual(size, [PHONE.width * 3, PHONE.height * 3], 'the canvas is drawn at the device pixel ratio');
  await waitForGameSeconds(page, 1);
  // Sound waits for the first touch, as browsers want.
  assert.equal(await page.evaluate(() => window.Module.zestoraAudio.context), null);
  await tap(page, PLAY);
  assert.equal(await page.evaluate(() => window.Module.zestoraAudio.context.state), 'running');
  await waitFor(page, 'the mode choice', (st) => st.scene === 'ModeChooseLayer' && !st.in_transition);
  // The signs drop in before they are there to be pressed.
  await waitForGameSeconds(page, 2);
  await tap(page, LEVELS);
  await waitFor(page, 'a level', (st) => st.scene === 'PlayingGameLayer' && !st.in_transition);
  // Throws in a fan until fruit is cut, then the level runs to its end.
  let state;
  for (let i = 0; i < 400; ++i) {
    await throwKnife(page, (i % 9 - 4) * 0.12);
    await waitForGameSeconds(page, 0.4);
    state = JSON.parse(await summaryOf(page));
    if (state.levels_played > 0) break;
  }
  assert.ok(state.knives_thrown > 0, 'no knife was thrown: ' + JSON.stringify(state));
  assert.ok(state.fruits_cut > 0, 'no fruit was cut: ' + JSON.stringify(state));
  state = await waitFor(page, 'the level to end', (st) => st.levels_played > 0, 120);
  await waitForGameSeconds(page, 2);
  assert.ok((await sceneOf(page)).has('EndLevelLayer'), 'the result board is not on show');
  // Back: to the mode choice.
  await page.keyboard.press('Escape');
  await waitFor(page, 'the mode choice after Back', (st) => st.scene === 'ModeChooseLayer' && !st.in_transition);
  await waitForGameSeconds(page, 2);
  await tap(page, LEVELS);
  await waitFor(page, 'a level again', (st) => st.scene === 'PlayingGameLayer' && !st.in_transition);
  await waitForGameSeconds(page, 3);
  await tap(page, PAUSE);
  await waitForGameSeconds(page, 0.5);
  assert.ok((await sceneOf(page)).has('PlaySuspendLayer'), 'the pause board is not on show');

  // The session so far, and the line at the same moment, replayed on the desktop.
  const [session, line] = await page.evaluate(() => [window.zestoraSession(), window.zestoraSummary()]);
  const sessionFile = path.join(files, 'phone.jsonl');
  fs.writeFileSync(sessionFile, session);
  const desktopLine = s.desktop(['--headless', '--replay', sessionFile]);
  assert.equal(s.withoutWallTime(desktopLine), s.withoutWallTime(line));
  // And in a fresh page, which plays it to the same line.
  const again = await replayInPage('/files/phone.jsonl', PHONE);
  assert.equal(s.withoutWallTime(await summaryOf(again)), s.withoutWallTime(line));
  assert.deepEqual(page.problems, []);
  await again.close();
  await page.close();
});

// --- What the page keeps and how it follows the browser --------------------------------

async function storedSettings(page) {
  return page.evaluate(() => {
    try {
      return window.Module.FS.readFile('/data/settings.txt', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  });
}

test('a switch changed on the main menu is still changed after a reload', async () => {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 800, height: 480 });
  await page.goto(server.url);
  await page.waitForFunction(() => window.zestoraSummary && window.zestoraSummary() !== null, { timeout: 60000 });
  await waitForGameSeconds(page, 1);
  const before = await storedSettings(page);
  await page.mouse.click(...css(MUSIC, { width: 800, height: 480 }));
  await page.waitForFunction(() => {
    try {
      return /\t0\n/.test(window.Module.FS.readFile('/data/settings.txt', { encoding: 'utf8' }));
    } catch (e) {
      return false;
    }
  }, { timeout: 20000 });
  const changed = await storedSettings(page);
  assert.notEqual(changed, before);
  // Give IndexedDB its moment, then start afresh from what it kept.
  await new Promise((r) => setTimeout(r, 500));
  await page.reload();
  await page.waitForFunction(() => window.zestoraSummary && window.zestoraSummary() !== null, { timeout: 60000 });
  assert.equal(await storedSettings(page), changed);
  await context.close();
});

test('a lost and restored context draws the same picture', async () => {
  const url = writeFile('menu.jsonl', s.cutSession(botSession, 60));
  const page = await replayInPage(url);
  const before = await s.canvasPixels(page);
  await page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    const gl = canvas.getContext('webgl');
    const lose = gl.getExtension('WEBGL_lose_context');
    canvas.addEventListener('webglcontextlost', () => setTimeout(() => lose.restoreContext(), 50), { once: true });
    canvas.addEventListener('webglcontextrestored', () => setTimeout(resolve, 50), { once: true });
    lose.loseContext();
  }));
  const afterwards = await s.canvasPixels(page);
  assert.ok(s.meanDifference(before, afterwards) < 0.01, 'the picture changed over a lost context');
  assert.ok(afterwards.data.some((v, i) => i % 4 !== 3 && v > 0), 'nothing is drawn');
  assert.deepEqual(page.problems, []);
  await page.close();
});

async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

test('a hidden page holds the game still and a shown one lets it go on', async () => {
  const page = await s.open(browser, server.url);
  await waitForGameSeconds(page, 0.5);
  await setHidden(page, true);
  assert.equal(await page.evaluate(() => window.zestoraIsHidden()), true);
  const held = await page.evaluate(() => window.zestoraSimSeconds());
  await new Promise((r) => setTimeout(r, 500));
  assert.equal(await page.evaluate(() => window.zestoraSimSeconds()), held);
  await setHidden(page, false);
  assert.equal(await page.evaluate(() => window.zestoraIsHidden()), false);
  await waitForGameSeconds(page, 0.3);
  // The session has the page's going away and coming back, as the desktop's has a window's.
  const types = (await page.evaluate(() => window.zestoraSession())).trim().split('\n').slice(1).map((l) => JSON.parse(l).type);
  assert.ok(types.includes('background') && types.includes('foreground'), types.join(' '));
  await page.close();
});

test('a portrait screen shows the notice to turn the phone instead of the game', async () => {
  const page = await s.open(browser, server.url, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'flex');
  assert.equal(await page.evaluate(() => window.zestoraIsHidden()), true);
  await page.setViewport(PHONE);
  await page.waitForFunction(() => window.zestoraIsHidden() === false, { timeout: 10000 });
  assert.equal(await page.$eval('#turn', (e) => getComputedStyle(e).display), 'none');
  await page.close();
});

test("the page's host answers as the desktop host does and shows its videos, ads and exit", async () => {
  // A profile of its own: no leaderboards of an earlier test.
  const context = await browser.createBrowserContext();
  const page = await s.open(context, server.url);
  await waitForGameSeconds(page, 0.5);
  const call = (name, args = []) => page.evaluate((n, a) => window.Module.zestoraHost.call(n, a), name, args);
  const shown = () => page.evaluate(() => ({
    cover: document.getElementById('host-cover').hidden ? null : document.getElementById('host-cover').textContent,
    notices: document.getElementById('host-notices').hidden ? '' : document.getElementById('host-notices').textContent,
  }));
  // The desktop host's defaults.
  for (const [name, answer] of [['GetVideoADStatus', 1], ['GetGiftADStatus', 1], ['GoogleHasIcon', 0],
    ['GoogleHasNative', 0], ['GetVideoADPlayStatus', 0]]) {
    assert.equal(await call(name), answer, name);
  }
  await call('PlayVideoAD');
  await waitForGameSeconds(page, 0.1);
  assert.equal((await shown()).cover, 'Rewarded video \u2014 3 s left');
  assert.equal(await call('GetVideoADPlayStatus'), 0, 'the video is still playing');
  await waitForGameSeconds(page, 3);
  assert.equal(await call('GetVideoADPlayStatus'), 1, 'a video ends watched after 3 game seconds');
  assert.equal((await shown()).cover, null);
  await call('GoogleShowInterstitial2', [0, 0, 0]);
  await call('GoogleUploadLB', [120, 1]);
  await waitForGameSeconds(page, 0.1);
  assert.deepEqual(await shown(), { cover: 'Advertisement', notices: 'Leaderboard: 120 sent (level mode record)' });
  assert.equal(await page.evaluate(() => window.Module.FS.readFile('/data/leaderboards.txt', { encoding: 'utf8' })), '1 120\n');
  await waitForGameSeconds(page, 2.1);
  assert.deepEqual(await shown(), { cover: null, notices: '' });
  await call('GoogleExitGame');
  assert.equal(await page.$eval('#thanks', (e) => e.hidden), false);
  const stopped = await page.evaluate(() => window.zestoraSimSeconds());
  await new Promise((r) => setTimeout(r, 300));
  assert.equal(await page.evaluate(() => window.zestoraSimSeconds()), stopped, 'the game runs on after its exit');
  assert.deepEqual(page.problems, []);
  await context.close();
});

test('the page is small enough for a phone on a slow line', () => {
  const wasm = fs.readFileSync(path.join(s.pageDir, 'zestora.wasm'));
  const js = fs.statSync(path.join(s.pageDir, 'zestora.js')).size;
  const gzipped = zlib.gzipSync(wasm, { level: 9 }).length;
  assert.ok(wasm.length <= 1024 * 1024, 'zestora.wasm is ' + wasm.length + ' bytes');
  assert.ok(gzipped <= 350 * 1024, 'zestora.wasm is ' + gzipped + ' bytes gzipped');
  assert.ok(js <= 200 * 1024, 'zestora.js is ' + js + ' bytes');
});

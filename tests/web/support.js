// What the page's tests share: a server for build/web and the tests' own files on
// 127.0.0.1, Debian's Chromium through puppeteer-core, the desktop binary, and
// pictures compared pixel by pixel.
'use strict';
const assert = require('node:assert/strict');
const childProcess = require('node:child_process');
const fs = require('node:fs');
const http = require('node:http');
const os = require('node:os');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

const top = path.resolve(__dirname, '..', '..');
const pageDir = process.env.ZESTORA_WEB_DIR || path.join(top, 'build', 'web');
const desktopBinary = process.env.ZESTORA_BINARY || path.join(top, 'build', 'release', 'desktop', 'zestora');

const TYPES = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.jsonl': 'application/x-ndjson', '.png': 'image/png',
};

// Serves the page at / and the files of `extraDir` under /files/.
async function serve(extraDir) {
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    let file;
    if (url.pathname.startsWith('/files/')) file = path.join(extraDir, path.basename(url.pathname));
    else file = path.join(pageDir, url.pathname === '/' ? 'index.html' : path.basename(url.pathname));
    fs.readFile(file, (error, data) => {
      if (error) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream' });
      res.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { url: 'http://127.0.0.1:' + server.address().port + '/', close: () => new Promise((r) => server.close(r)) };
}

function chromiumPath() {
  if (process.env.ZESTORA_CHROMIUM) return process.env.ZESTORA_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  throw new Error('no chromium on the PATH (set ZESTORA_CHROMIUM)');
}

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zestora-chromium-'));
  const args = ['--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-quic', '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--user-data-dir=' + profile];
  // Chromium refuses to start as root with its sandbox; a user's run keeps it.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    fs.rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the game, started, at the given viewport (in a browser or a context).
async function open(browser, url, viewport = { width: 800, height: 480 }) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(String(e)));
  await page.setViewport(viewport);
  await page.goto(url);
  await page.waitForFunction(() => window.zestoraSummary && window.zestoraSummary() !== null ||
    !document.getElementById('failure').hidden, { timeout: 60000 });
  const failure = await page.$eval('#failure', (e) => (e.hidden ? '' : e.textContent));
  assert.equal(failure, '', 'the page failed: ' + failure);
  page.problems = problems;
  return page;
}

function desktop(args) {
  const result = childProcess.spawnSync(desktopBinary, args, { encoding: 'utf8', timeout: 120000 });
  assert.equal(result.status, 0, 'zestora ' + args.join(' ') + ': ' + result.stderr);
  const lines = result.stdout.trim().split('\n');
  return lines[lines.length - 1];
}

// The final line without its wall time, which no two runs share.
function withoutWallTime(line) {
  return line.replace(/,"wall_seconds":[0-9.]+\}$/, '}');
}

// A session cut at `frame`: its events before it and an end line there. Replayed, it
// stops where a desktop replay of the whole session takes its picture or its dump at
// that frame: as the frame is run, before the events due after it (at frame 0, after
// the first ones).
function cutSession(text, frame) {
  const lines = text.trim().split('\n');
  const kept = [lines[0]];
  for (const line of lines.slice(1)) {
    const event = JSON.parse(line);
    if (event.type === 'end' || (frame > 0 ? event.frame >= frame : event.frame > 0)) break;
    kept.push(line);
  }
  kept.push(JSON.stringify({ frame, type: 'end' }));
  return kept.join('\n') + '\n';
}

// The canvas's pixels in the page, RGBA, at the canvas's own size.
async function canvasPixels(page) {
  return page.evaluate(() => {
    const source = document.getElementById('canvas');
    const copy = document.createElement('canvas');
    copy.width = source.width;
    copy.height = source.height;
    const context = copy.getContext('2d');
    context.drawImage(source, 0, 0);
    return { width: copy.width, height: copy.height, data: Array.from(context.getImageData(0, 0, copy.width, copy.height).data) };
  });
}

// A PNG's pixels, decoded by the page's own browser at the size given.
async function pngPixels(page, url, width, height) {
  return page.evaluate(async (src, w, h) => {
    const image = new Image();
    image.src = src;
    await image.decode();
    const copy = document.createElement('canvas');
    copy.width = w;
    copy.height = h;
    const context = copy.getContext('2d');
    context.drawImage(image, 0, 0, w, h);
    return { width: w, height: h, data: Array.from(context.getImageData(0, 0, w, h).data) };
  }, url, width, height);
}

// Mean absolute difference per colour channel (alpha aside).
function meanDifference(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let sum = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    sum += Math.abs(a.data[i] - b.data[i]) + Math.abs(a.data[i + 1] - b.data[i + 1]) + Math.abs(a.data[i + 2] - b.data[i + 2]);
  }
  return sum / (3 * a.width * a.height);
}

module.exports = {
  top, pageDir, desktopBinary, serve, launch, open, desktop, withoutWallTime, cutSession, canvasPixels, pngPixels,
  meanDifference,
};

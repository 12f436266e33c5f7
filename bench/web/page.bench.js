// The page's figures in headless Chromium (scripts/web-bench.sh runs it): how long
// after the page starts loading its first frame is drawn, and how long frame() takes
// in a busy level: a bonus stage the built-in player plays on the desktop, replayed in
// the page to its middle, then played on live while the fruit and the juice fly.
// Times are the browser's performance.now(); frame() runs on the page's one thread, so
// its wall time is its CPU time. Figures, not a test: it prints them and fails only
// when something does not run.
'use strict';
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const s = require('../../tests/web/support');

const LOADS = Number(process.env.ZESTORA_BENCH_LOADS || 5);
const FRAMES = Number(process.env.ZESTORA_BENCH_FRAMES || 600);

function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

function row(name, values, unit, target) {
  const median = quantile(values, 0.5);
  const figures = [Math.min(...values), median, Math.max(...values)].map((v) => v.toFixed(unit === 'ms' ? 3 : 1)).join(' / ');
  const meets = target === undefined ? '' : (median <= target ? 'yes' : 'no');
  console.log(`| ${name} | ${figures} ${unit} | ${target === undefined ? '' : '≤ ' + target + ' ' + unit} | ${meets} |`);
}

(async () => {
  const files = fs.mkdtempSync(path.join(os.tmpdir(), 'zestora-page-bench-'));
  const session = path.join(files, 'bonus.jsonl');
  s.desktop(['--headless', '--bot', '--play', '--mode', '2', '--level', '1001', '--seconds', '30', '--record', session]);
  fs.writeFileSync(path.join(files, 'busy.jsonl'), s.cutSession(fs.readFileSync(session, 'utf8'), 10 * 60));
  const server = await s.serve(files);
  const browser = await s.launch();
  try {
    const firstFrames = [];
    for (let i = 0; i < LOADS; ++i) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      await page.setViewport({ width: 800, height: 480 });
      await page.goto(server.url);
      await page.waitForFunction(() => window.zestoraFirstFrame, { timeout: 60000 });
      firstFrames.push(await page.evaluate(() => window.zestoraFirstFrame));
      await context.close();
    }

    const page = await s.open(browser, server.url + '?replay=/files/busy.jsonl&live=1', { width: 800, height: 480 });
    await page.waitForFunction((n) => window.zestoraFrameTimes().length >= n, { timeout: 120000 }, FRAMES + 30);
    // The first frames after the replay make the GL objects and upload the textures.
    const frames = (await page.evaluate(() => window.zestoraFrameTimes())).slice(30, 30 + FRAMES);
    const line = JSON.parse(await page.evaluate(() => window.Module.UTF8ToString(window.Module._zestora_summary())));
    await page.close();

    console.log(`Page figures (headless Chromium, ${os.cpus().length} cores; ${LOADS} loads; ${frames.length} frames` +
      ` of level ${line.level} from its tenth second on; the browser's clock counts in steps of 0.1 ms)`);
    console.log('| figure | min / median / max | target | meets |');
    console.log('|---|---|---|---|');
    row('first frame after the page starts loading', firstFrames, 'ms', 1500);
    row('frame() in a busy level', frames, 'ms', 1);
    console.log(`| frame() in a busy level, 99th percentile | ${quantile(frames, 0.99).toFixed(3)} ms | | |`);
  } finally {
    await browser.close();
    await server.close();
    fs.rmSync(files, { recursive: true, force: true });
  }
})().catch((error) => {
  console.error('page.bench: ' + (error.stack || error));
  process.exit(1);
});

// The web build's figures beside the desktop's, on this machine (a benchmark, not a test):
//  1. a seeded headless autoplay in chromium against the native --headless run, as game
//     seconds per wall second;
//  2. the page's frame time on its thread in a drawn match of 8 fighters (level 12: 7 bots);
//  3. the download size of the page's files, gzip and brotli compressed;
//  4. the time from the start of the page's load to the consent pop-up on screen.
// Usage: scripts/web.sh && scripts/setup.sh release && node bench/web-bench.mjs [MATCHES]
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { ROOT, launch, openPage, serve, sleep, state, until } from "../tests/web/browser.mjs";

const matches = Number(process.argv[2] || 4);
const seed = 7;
const server = await serve();
const browser = await launch();
const say = (line) => console.log(line);

// 1. Seeded headless runs: the browser's and the desktop's.
const web = [];
for (let i = 0; i < 2; i++) {
    const page = await openPage(browser, `${server.url}?headless&autoplay&matches=${matches}&seed=${seed}&json`);
    const start = Number(await state(page, "firstFrame", 60));
    await state(page, "exit", 600, "the end of the run");
    const s = await page.evaluate(() => wobbleton.state);
    // The exit is noted with the page's clock too: the state's time is the wall end.
    const end = await page.evaluate(() => performance.now());
    web.push({ game: Number(s.gameTime), wall: (end - start) / 1000 });
    await page.browserContext().close();
}
const native = path.join(ROOT, "build/release/app/wobbleton");
const nat = [];
for (let i = 0; i < 2; i++) {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wobbleton-bench-"));
    const t0 = process.hrtime.bigint();
    const r = spawnSync(native, ["--headless", "--autoplay", "--matches", String(matches), "--seed", String(seed), "--json", "--data-dir", dir], { encoding: "utf8" });
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    fs.rmSync(dir, { recursive: true, force: true });
    // The transcript's last time stamp is the game time the run reached.
    const times = [...r.stderr.matchAll(/^\[\s*([\d.]+)\]/gm)].map((m) => Number(m[1]));
    nat.push({ game: times.length ? times[times.length - 1] : NaN, wall });
}
const rate = (runs) => Math.max(...runs.map((r) => r.game / r.wall));
say(`seeded headless autoplay, ${matches} matches, seed ${seed} (best of 2):`);
say(`  web (chromium):  ${rate(web).toFixed(0)} game s / wall s  (${web.map((r) => `${r.game.toFixed(1)} s in ${r.wall.toFixed(2)} s`).join(", ")})`);
say(`  native:          ${rate(nat).toFixed(0)} game s / wall s  (${nat.map((r) => `${r.game.toFixed(1)} s in ${r.wall.toFixed(2)} s`).join(", ")})`);
say(`  web / native:    ${(rate(web) / rate(nat)).toFixed(2)}`);

// 2. A drawn match of 8 fighters: a profile past the tutorial, then level 12 played by itself.
{
    const page = await openPage(browser, `${server.url}?autoplay&matches=1&seed=2`);
    await state(page, "exit", 300, "the tutorial");
    await page.evaluate(() => wobbleton.whenSaved());
    await page.goto(`${server.url}?autoplay&level=12&seed=2`);
    await until(page, () => Number(wobbleton.state.fighters) >= 8, null, 180, "8 fighters in the match");
    const samples = [];
    const t0 = Date.now();
    const endAt = t0 + 20000;
    const frames0 = Number(await page.evaluate(() => wobbleton.state.frames));
    let last = "";
    while (Date.now() < endAt) {
        const s = await page.evaluate(() => wobbleton.state);
        if (s.frameMs !== last && Number(s.fighters) >= 8) samples.push({ mean: Number(s.frameMs), max: Number(s.frameMsMax) });
        last = s.frameMs;
        await sleep(250);
    }
    const fps = (Number(await page.evaluate(() => wobbleton.state.frames)) - frames0) / ((Date.now() - t0) / 1000);
    const mean = samples.reduce((a, s) => a + s.mean, 0) / Math.max(1, samples.length);
    const max = Math.max(...samples.map((s) => s.max));
    say(`frame time on the page's thread, 8 fighters, 844x390: mean ${mean.toFixed(2)} ms, slowest ${max.toFixed(1)} ms (${samples.length * 60} frames)`);
    say(`  frames shown per second: ${fps.toFixed(1)} (SwiftShader draws them in chromium's GPU process, on the CPU)`);
    await page.browserContext().close();
}

// 3. What a phone downloads.
{
    const dir = path.join(ROOT, "build/web");
    let raw = 0, gz = 0, br = 0;
    for (const f of fs.readdirSync(dir)) {
        if (f.endsWith(".png")) continue;
        const data = fs.readFileSync(path.join(dir, f));
        raw += data.length;
        gz += zlib.gzipSync(data, { level: 9 }).length;
        br += zlib.brotliCompressSync(data, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
    }
    const mb = (n) => (n / 1e6).toFixed(2) + " MB";
    say(`download: ${mb(raw)} as built, ${mb(gz)} gzip -9, ${mb(br)} brotli 11`);
}

// 4. Load to consent, a fresh profile each time.
{
    const times = [];
    for (let i = 0; i < 3; i++) {
        const page = await openPage(browser, server.url);
        times.push(Number(await state(page, "consent", 60, "the consent pop-up")));
        await page.browserContext().close();
    }
    say(`load -> consent pop-up drawn: ${times.map((t) => (t / 1000).toFixed(2) + " s").join(", ")}`);
}

await browser.close();
server.stop();

// What the browser tests and the web benchmark share: the page served from build/web on a free
// port, Debian's chromium driven headless through puppeteer-core (never a downloaded browser),
// a fresh profile each time, and small helpers to wait on the game and touch its widgets.
import { spawn } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";
import puppeteer from "puppeteer-core";

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const CHROMIUM = process.env.WOBBLETON_CHROMIUM || "/usr/bin/chromium";

// Serves build/web on 127.0.0.1 (a free port); resolves to { url, stop }.
export function serve() {
    return new Promise((resolve, reject) => {
        const child = spawn(process.execPath, [path.join(ROOT, "web/serve.mjs"), path.join(ROOT, "build/web"), "0"], {
            stdio: ["ignore", "pipe", "inherit"],
        });
        let text = "";
        child.stdout.on("data", (d) => {
            text += d;
            const m = text.match(/http:\/\/127\.0\.0\.1:\d+\//);
            if (m) resolve({ url: m[0], stop: () => child.kill("SIGTERM") });
        });
        child.on("exit", (code) => reject(new Error("the page server stopped (" + code + "): " + text)));
    });
}

export async function launch() {
    const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), "wobbleton-chromium-"));
    const args = [
        "--headless",
        "--disable-gpu",
        "--disable-quic",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        // WebGL 2 without a GPU: chromium's software path.
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--autoplay-policy=no-user-gesture-required",
    ];
    // Chromium's sandbox cannot run as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    const browser = await puppeteer.launch({ executablePath: CHROMIUM, headless: true, userDataDir, args });
    const close = browser.close.bind(browser);
    browser.close = async () => {
        await close();
        fs.rmSync(userDataDir, { recursive: true, force: true });
    };
    return browser;
}

export const PHONE = { width: 844, height: 390, deviceScaleFactor: 1, isMobile: true, hasTouch: true };

// A page of its own (own storage) that records console errors and page errors.
export async function openPage(browser, url, viewport = PHONE) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.errors = [];
    page.lines = [];
    page.on("console", (m) => {
        page.lines.push(m.type() + ": " + m.text());
        if (m.type() === "error") page.errors.push(m.text());
    });
    page.on("pageerror", (e) => page.errors.push(String(e.message || e)));
    await page.setViewport(viewport);
    if (url) await page.goto(url);
    return page;
}

// Waits until `fn` (run in the page) gives a truthy value; returns it.
export async function until(page, fn, arg, seconds = 60, what = "the page") {
    const handle = await page.waitForFunction(fn, { timeout: seconds * 1000, polling: 100 }, arg).catch((e) => {
        throw new Error("waiting for " + what + ": " + e.message + "\n" + page.lines.slice(-15).join("\n"));
    });
    return handle.jsonValue();
}

export const state = (page, key, seconds, what) =>
    until(page, (k) => window.wobbleton && window.wobbleton.state[k], key, seconds, what || key);

// A shown widget's rectangle in page points, or null.
export async function widget(page, name) {
    const text = await page.evaluate(
        (n) => (window.wobbleton && wobbleton.state.firstFrame ? Module.ccall("wobbleton_widget_rect", "string", ["string"], [n]) : ""),
        name
    );
    if (!text) return null;
    const [x, y, w, h] = text.split(" ").map(Number);
    return { x, y, w, h, cx: x + w / 2, cy: y + h / 2 };
}
export const waitWidget = (page, name, seconds = 60) =>
    until(
        page,
        // Asked only once the game runs: its functions are not there before.
        (n) => window.wobbleton && wobbleton.state.firstFrame && Module.ccall("wobbleton_widget_rect", "string", ["string"], [n]),
        name,
        seconds,
        "the widget " + name
    ).then(() => widget(page, name));

export const pref = (page, key) => page.evaluate((k) => Module.ccall("wobbleton_pref", "number", ["string"], [k]), key);
export async function playerPosition(page) {
    const t = await page.evaluate(() => Module.ccall("wobbleton_player_position", "string", [], []));
    return t ? t.split(" ").map(Number) : null;
}

// Fingers through the DevTools protocol's touch input, as a phone's touch screen sends them.
export async function touch(page) {
    const cdp = await page.createCDPSession();
    const send = (type, points) => cdp.send("Input.dispatchTouchEvent", { type, touchPoints: points });
    return {
        async tap(x, y) {
            await send("touchStart", [{ x, y, id: 1 }]);
            await new Promise((r) => setTimeout(r, 80));
            await send("touchEnd", []);
        },
        start: (points) => send("touchStart", points),
        move: (points) => send("touchMove", points),
        end: () => send("touchEnd", []),
    };
}

export const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The colours of a PNG (8-bit RGB or RGBA, as chromium writes them): how many distinct ones.
export function distinctColours(png) {
    let pos = 8;
    let width = 0, height = 0, channels = 4;
    const idat = [];
    while (pos < png.length) {
        const len = png.readUInt32BE(pos);
        const type = png.toString("ascii", pos + 4, pos + 8);
        const data = png.subarray(pos + 8, pos + 8 + len);
        if (type === "IHDR") {
            width = data.readUInt32BE(0);
            height = data.readUInt32BE(4);
            channels = data[9] === 6 ? 4 : 3;
        } else if (type === "IDAT") idat.push(data);
        pos += 12 + len;
    }
    const raw = zlib.inflateSync(Buffer.concat(idat));
    const stride = width * channels;
    const prev = Buffer.alloc(stride), cur = Buffer.alloc(stride);
    const seen = new Set();
    for (let y = 0; y < height; y++) {
        const f = raw[y * (stride + 1)];
        for (let i = 0; i < stride; i++) {
            const x = raw[y * (stride + 1) + 1 + i];
            const a = i >= channels ? cur[i - channels] : 0, b = prev[i], c = i >= channels ? prev[i - channels] : 0;
            let v = x;
            if (f === 1) v = x + a;
            else if (f === 2) v = x + b;
            else if (f === 3) v = x + ((a + b) >> 1);
            else if (f === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v = x + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
            }
            cur[i] = v & 255;
        }
        for (let i = 0; i < stride; i += channels * 7) seen.add((cur[i] << 16) | (cur[i + 1] << 8) | cur[i + 2]);
        cur.copy(prev);
    }
    return seen.size;
}

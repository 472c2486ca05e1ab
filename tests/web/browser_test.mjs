// The web build in a real browser (Debian's chromium, headless): the page loads and draws, a
// seeded autoplay gives the native JSON lines and repeats, fingers play it, the profile is still
// there after a reload, a store the browser refuses is said on the page, a bad parameter is said
// with the command line's words, and a phone-sized screenshot of the match HUD.
// Run: node --test tests/web/   (after scripts/web.sh; ./test does both)
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import {
    ROOT, distinctColours, launch, openPage, playerPosition, pref, serve, sleep, state, touch, until,
    waitWidget, widget,
} from "./browser.mjs";

let server, browser;
before(async () => {
    server = await serve();
    browser = await launch();
});
after(async () => {
    await browser?.close();
    server?.stop();
});

const MATCH_KEYS = ["match", "tutorial", "level", "environment", "seed", "gameSeconds", "leaderboard", "coins"];
const ROW_KEYS = ["rank", "name", "player", "character", "kills", "out", "by", "at"];

async function seededLines(query) {
    const page = await openPage(browser, server.url + query);
    await state(page, "exit", 240, "the end of the seeded run");
    const text = await page.$eval("#wobbleton-log", (e) => e.textContent);
    assert.equal(await page.evaluate(() => wobbleton.state.exit), "0");
    assert.deepEqual(page.errors, []);
    await page.browserContext().close();
    return text.trim().split("\n");
}

describe("the web build in chromium", () => {
    test("the page loads without a console error and draws its first frame (the consent pop-up)", async () => {
        const page = await openPage(browser, server.url);
        await state(page, "firstFrame", 60, "the first frame");
        await waitWidget(page, "AcceptButton", 30);
        await sleep(300);
        const shot = await page.screenshot({ type: "png" });
        // A drawn frame has the pop-up's many colours; a page that drew nothing has one.
        assert.ok(distinctColours(shot) > 50, "the page shows a drawn frame");
        assert.deepEqual(page.errors, [], "no console error");
        assert.deepEqual(await page.evaluate(() => wobbleton.notices), [], "no notice on the page");
        await page.browserContext().close();
    });

    test("?autoplay&matches=2&seed=7&json gives two match lines in the native format, the same on a second load", async () => {
        const first = await seededLines("?autoplay&matches=2&seed=7&json");
        assert.equal(first.length, 2, first.join("\n"));
        first.forEach((line, i) => {
            const m = JSON.parse(line);
            assert.deepEqual(Object.keys(m), MATCH_KEYS);
            assert.equal(m.match, i + 1);
            assert.equal(m.seed, 7);
            assert.equal(m.tutorial, i === 0);
            for (const row of m.leaderboard) assert.deepEqual(Object.keys(row), ROW_KEYS);
            assert.deepEqual(Object.keys(m.coins), ["prize", "doubled", "total"]);
        });
        const second = await seededLines("?autoplay&matches=2&seed=7&json");
        assert.deepEqual(second, first, "the same seed gives the same lines");
        // Beside the desktop build's lines when it is built: said, not required (see README).
        const native = path.join(ROOT, "build/release/app/wobbleton");
        if (fs.existsSync(native)) {
            const dir = fs.mkdtempSync(path.join(os.tmpdir(), "wobbleton-native-"));
            const out = execFileSync(native, ["--headless", "--autoplay", "--matches", "2", "--seed", "7", "--json", "--data-dir", dir], {
                stdio: ["ignore", "pipe", "ignore"],
            }).toString().trim().split("\n");
            fs.rmSync(dir, { recursive: true, force: true });
            out.forEach((line) => assert.deepEqual(Object.keys(JSON.parse(line)), MATCH_KEYS));
            console.log("# the web lines " + (JSON.stringify(out) === JSON.stringify(first) ? "equal" : "differ from") + " the native ones");
        }
    });

    test("fingers accept the consent, press play and move the fighter with the on-screen joystick", async () => {
        const page = await openPage(browser, null);
        // The first tap asks for fullscreen (headless chromium has no screen to give it).
        await page.evaluateOnNewDocument(() => {
            window.fullscreenAsks = 0;
            Object.defineProperty(document, "fullscreenEnabled", { get: () => true });
            Element.prototype.requestFullscreen = () => (window.fullscreenAsks++, Promise.resolve());
        });
        await page.goto(server.url);
        const fingers = await touch(page);
        const accept = await waitWidget(page, "AcceptButton");
        await fingers.tap(accept.cx, accept.cy);
        assert.equal(await page.evaluate(() => window.fullscreenAsks), 1, "the first tap asked for fullscreen");
        const play = await waitWidget(page, "PlayButton", 30);
        assert.equal(await pref(page, "GDPR"), 1, "the tap accepted the consent");
        await fingers.tap(play.cx, play.cy);
        // A new player's first match is the tutorial; its joystick works at once.
        const stick = await waitWidget(page, "Joystick", 60);
        await sleep(1500);
        const before = await playerPosition(page);
        assert.ok(before, "the player's fighter is in the match");
        // Two fingers: one pushes the stick right, one rests on the screen elsewhere.
        await fingers.start([{ x: stick.cx, y: stick.cy, id: 1 }]);
        await fingers.start([{ x: stick.cx, y: stick.cy, id: 1 }, { x: 700, y: 120, id: 2 }]);
        for (let i = 1; i <= 8; i++) {
            await fingers.move([{ x: stick.cx + i * 8, y: stick.cy - i * 2, id: 1 }, { x: 700, y: 120, id: 2 }]);
            await sleep(30);
        }
        await sleep(2500);
        const moved = await playerPosition(page);
        await fingers.end();
        const distance = Math.hypot(moved[0] - before[0], moved[2] - before[2]);
        assert.ok(distance > 1.0, `the fighter ran ${distance.toFixed(2)} m with the joystick pushed`);
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });

    test("the mouse, the keyboard and a gamepad (the Gamepad API) play it too", async () => {
        const page = await openPage(browser, null, { width: 1280, height: 720 });
        // A standard-mapping pad as the browser's Gamepad API shows it.
        await page.evaluateOnNewDocument(() => {
            const button = () => ({ pressed: false, touched: false, value: 0 });
            window.testPad = {
                id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", timestamp: 1,
                axes: [0, 0, 0, 0], buttons: Array.from({ length: 17 }, button),
            };
            navigator.getGamepads = () => [window.testPad, null, null, null];
        });
        await page.goto(server.url);
        const accept = await waitWidget(page, "AcceptButton");
        await page.mouse.click(accept.cx, accept.cy);
        const play = await waitWidget(page, "PlayButton", 30);
        await page.mouse.click(play.cx, play.cy);
        await waitWidget(page, "Joystick", 60);
        await sleep(1500);
        const run = async (what, press, release) => {
            const before = await playerPosition(page);
            await press();
            await sleep(2000);
            await release();
            const after = await playerPosition(page);
            const d = Math.hypot(after[0] - before[0], after[2] - before[2]);
            assert.ok(d > 1.0, `${what}: the fighter ran ${d.toFixed(2)} m`);
            await sleep(800);
        };
        await run("the D key", () => page.keyboard.down("KeyD"), () => page.keyboard.up("KeyD"));
        await page.evaluate(() => {
            const e = new Event("gamepadconnected");
            Object.defineProperty(e, "gamepad", { value: window.testPad });
            window.dispatchEvent(e);
        });
        await sleep(300);
        const stick = (x) => page.evaluate((v) => { testPad.axes[0] = v; testPad.timestamp++; }, x);
        // SDL takes a stick's first report as its rest position (a real pad sends a little
        // noise at rest before anyone pushes it).
        await stick(0.01);
        await sleep(500);
        await run("the pad's left stick", () => stick(1), () => stick(0));
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });

    test("a phone held upright is asked to turn to landscape; a hidden tab holds the game", async () => {
        const upright = await openPage(browser, server.url, { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        await state(upright, "firstFrame", 60);
        const shown = (p) => p.$eval("#turn", (e) => getComputedStyle(e).display !== "none");
        assert.equal(await shown(upright), true, "upright: the turn message covers the game");
        await upright.setViewport({ width: 844, height: 390, deviceScaleFactor: 2, isMobile: true, hasTouch: true });
        await sleep(300);
        assert.equal(await shown(upright), false, "landscape: the game shows");
        // No page scrolls or zooms under the fingers.
        assert.equal(await upright.$eval("#canvas", (e) => getComputedStyle(e).touchAction), "none");

        // Another tab in front hides this one: the game's time stands still until it is back.
        const gameTime = () => upright.evaluate(() => Module.ccall("wobbleton_game_time", "number", [], []));
        const other = await upright.browserContext().newPage();
        await other.bringToFront();
        await until(upright, () => document.hidden, null, 10, "the hidden tab");
        const hiddenAt = await gameTime();
        const sound = () => upright.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
        await sleep(1500);
        assert.ok((await gameTime()) - hiddenAt < 0.1, "no game time passes in a hidden tab");
        assert.equal(await sound(), "suspended", "the sound holds in a hidden tab");
        await upright.bringToFront();
        await until(upright, () => !document.hidden, null, 10, "the shown tab");
        const shownAt = await gameTime();
        await sleep(1500);
        assert.ok((await gameTime()) - shownAt > 0.2, "the game goes on once the tab is shown");
        assert.equal(await sound(), "running", "the sound goes on once the tab is shown");
        assert.deepEqual(upright.errors, []);
        await upright.browserContext().close();
    });

    test("after a reload the coins and the level counter are still there", async () => {
        // The tutorial, then a gameplay match that pays coins and counts a level.
        const page = await openPage(browser, server.url + "?autoplay&matches=2&seed=3");
        await state(page, "exit", 240, "the end of the second match");
        const kept = {
            TotalCoins: await pref(page, "TotalCoins"),
            LevelUnlock: await pref(page, "LevelUnlock"),
            TutorialLevel: await pref(page, "TutorialLevel"),
        };
        assert.ok(kept.TotalCoins > 0 && kept.LevelUnlock > 0 && kept.TutorialLevel > 0, JSON.stringify(kept));
        await page.evaluate(() => wobbleton.whenSaved());
        await page.goto(server.url);
        await state(page, "firstFrame", 60);
        assert.deepEqual(
            {
                TotalCoins: await pref(page, "TotalCoins"),
                LevelUnlock: await pref(page, "LevelUnlock"),
                TutorialLevel: await pref(page, "TutorialLevel"),
            },
            kept
        );
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });

    test("a store the browser refuses is said on the page and the game plays on", async () => {
        const page = await openPage(browser, null);
        await page.evaluateOnNewDocument(() => {
            Object.defineProperty(window, "indexedDB", { get() { throw new DOMException("storage is off", "SecurityError"); } });
        });
        await page.goto(server.url);
        await waitWidget(page, "AcceptButton", 60);
        const notices = await page.evaluate(() => wobbleton.notices);
        assert.equal(notices.length, 1, JSON.stringify(notices));
        assert.match(notices[0], /^Progress cannot be saved in this browser/);
        assert.equal(await page.$eval("#wobbleton-notices", (e) => !e.hidden && e.textContent.length > 0), true);
        await page.browserContext().close();
    });

    test("a bad parameter is one message in the command line's words, and the game starts with the defaults", async () => {
        const cases = [
            ["?seed=abc", 'wobbleton: --seed must be an integer from 0 to 18446744073709551615, got "abc"'],
            ["?matches=0&autoplay", 'wobbleton: --matches is out of range: a number of matches, 1 or more, got "0"'],
            ["?level=999", "wobbleton: --level must be a gameplay level from 1 to "],
            ["?autoplay&data-dir=/tmp", "wobbleton: The following argument was not expected: --data-dir"],
            // Numbers are read as on the desktop (the web's C++ library reads them another way).
            ...["1e999", "0x10", "%201", "1e-400"].map((v) => [
                "?autoplay&seconds=" + v,
                `wobbleton: --seconds must be a number of seconds above 0, at most 86400, got "${decodeURIComponent(v)}"`,
            ]),
        ];
        for (const [query, message] of cases) {
            const page = await openPage(browser, server.url + query);
            await waitWidget(page, "AcceptButton", 60);
            const notices = await page.evaluate(() => wobbleton.notices);
            assert.equal(notices.length, 1, query + ": " + JSON.stringify(notices));
            assert.ok(notices[0].startsWith(message), query + ": " + notices[0]);
            // The defaults: nobody plays, so the consent pop-up waits.
            await sleep(1500);
            assert.ok(await widget(page, "AcceptButton"), query + ": the game waits at the consent pop-up");
            await page.browserContext().close();
        }
    });

    test("a phone's screen (844x390, device scale 3) shows the match HUD", async () => {
        const page = await openPage(browser, server.url + "?autoplay&matches=1&seed=5", {
            width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true,
        });
        await state(page, "exit", 300, "the tutorial");
        await page.evaluate(() => wobbleton.whenSaved());
        await page.goto(server.url + "?autoplay&seed=5");
        await waitWidget(page, "Joystick", 120);
        // The count-down ends and the fight is on.
        await until(page, () => Module.ccall("wobbleton_widget_rect", "string", ["string"], ["AttackButton"]), null, 60, "the attack button");
        // A moment into the fight, while the player is surely still in it (the match runs in
        // real time here, so how long the player lasts is not the seed's alone).
        await sleep(3000);
        const file = process.env.WOBBLETON_WEB_SHOT || path.join(os.tmpdir(), "wobbleton-web-phone.png");
        const shot = await page.screenshot({ type: "png", path: file });
        assert.equal(shot.readUInt32BE(16), 844 * 3, "the picture has the phone's pixels");
        assert.ok(distinctColours(shot) > 100, "the match is drawn");
        // Finger-sized controls: the buttons are at least 44 points across on this small screen.
        for (const name of ["Joystick", "AttackButton", "JumpButton", "KickButton", "PauseButton"]) {
            const r = await widget(page, name);
            assert.ok(r && Math.min(r.w, r.h) >= 44, `${name}: ${JSON.stringify(r)}`);
        }
        assert.deepEqual(page.errors, []);
        await page.browserContext().close();
    });
});

// The page's side of the game (linked in front of the generated wobbleton.js): the profile kept
// in IndexedDB, the remote configuration served beside the page, messages and match lines on
// the page, and the phone's manners (fullscreen on the first tap, sound held in a hidden tab).
// The game's threads load this file too; only the page's own copy sets the page up.
if (typeof document !== "undefined" && !Module.ENVIRONMENT_IS_PTHREAD && typeof importScripts !== "function") {
    (function () {
        const PROFILE = "/profile";
        const page = {
            state: { saves: 0 },
            notices: [],
            profileProblem: "",
            query: location.search.replace(/^\?/, ""),
            saving: false,
            again: false,
            scheduled: false,
            saveFailedSaid: false,
            waiters: [],
        };
        Module.wobbleton = page;
        window.wobbleton = page;
        Module.canvas = document.getElementById("canvas");

        page.notice = function (text) {
            if (page.notices.indexOf(text) >= 0) return;
            page.notices.push(text);
            const box = document.getElementById("wobbleton-notices");
            if (!box) return;
            const p = document.createElement("p");
            p.textContent = text;
            box.appendChild(p);
            box.hidden = false;
        };
        page.setState = function (key, value) {
            page.state[key] = value;
        };
        page.matchLine = function (line) {
            const log = document.getElementById("wobbleton-log");
            if (log) log.textContent += line + "\n";
        };
        // The standard output carries only match lines when the page asked for json.
        Module.print = function (text) {
            console.log(text);
            if (page.state.json === "1" && text.charAt(0) === "{") page.matchLine(text);
        };
        Module.printErr = function (text) {
            console.warn(text);
        };

        // Saving: one save at a time; asks during a save give one more after it.
        function settle() {
            if (page.saving || page.scheduled) return;
            const w = page.waiters;
            page.waiters = [];
            w.forEach((resolve) => resolve(page.state.saves));
        }
        function save() {
            page.scheduled = false;
            if (page.saving) {
                page.again = true;
                return;
            }
            page.saving = true;
            FS.syncfs(false, function (err) {
                page.saving = false;
                page.state.saves++;
                if (err && !page.saveFailedSaid) {
                    page.saveFailedSaid = true;
                    page.notice("Progress cannot be saved in this browser (" + (err.message || err) +
                        "); the game plays on, but keeps nothing of this visit.");
                }
                if (page.again) {
                    page.again = false;
                    save();
                }
                settle();
            });
        }
        page.saveProfileSoon = function () {
            if (page.profileProblem || page.scheduled) return;
            page.scheduled = true;
            setTimeout(save, 0);
        };
        // For tests and the page: resolves once every asked save is done.
        page.whenSaved = function () {
            return new Promise((resolve) => {
                page.waiters.push(resolve);
                settle();
            });
        };

        function loadProfile() {
            FS.mkdir(PROFILE);
            let mounted = false;
            try {
                if (typeof indexedDB === "undefined" || !indexedDB) throw new Error("no IndexedDB");
                FS.mount(IDBFS, {}, PROFILE);
                mounted = true;
            } catch (e) {
                storeProblem(e);
            }
            if (!mounted) return;
            addRunDependency("wobbleton-profile");
            FS.syncfs(true, function (err) {
                if (err) storeProblem(err);
                removeRunDependency("wobbleton-profile");
            });
        }
        function storeProblem(err) {
            page.profileProblem = "this browser does not let the page keep data (" + (err && err.message || err) + ")";
            page.notice("Progress cannot be saved in this browser: " + page.profileProblem.replace(/^this browser /, "it ") +
                "; the game plays on, but keeps nothing of this visit.");
        }
        function loadRemoteConfig() {
            addRunDependency("wobbleton-remote-config");
            fetch("remote_config.json", { cache: "no-store" })
                .then((r) => (r.ok ? r.arrayBuffer() : null))
                .then((data) => {
                    if (data) FS.writeFile("/remote_config.json", new Uint8Array(data));
                })
                .catch(() => {})
                .finally(() => removeRunDependency("wobbleton-remote-config"));
        }
        Module.preRun = Module.preRun || [];
        Module.preRun.push(loadProfile, loadRemoteConfig);
        Module.setStatus = function (text) {
            const s = document.getElementById("wobbleton-status");
            if (s) s.textContent = text;
        };
        Module.monitorRunDependencies = function (left) {
            if (left === 0) Module.setStatus("");
        };

        // The phone's manners.
        const root = document.documentElement;
        if (navigator.maxTouchPoints > 0 || matchMedia("(pointer: coarse)").matches) root.classList.add("touch");
        window.addEventListener(
            "pointerdown",
            function (e) {
                if (e.pointerType !== "touch") return;
                if (document.fullscreenEnabled && !document.fullscreenElement && root.requestFullscreen) {
                    root.requestFullscreen({ navigationUI: "hide" })
                        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
                        .catch(() => {});
                }
            },
            { once: true, capture: true }
        );
        document.addEventListener("visibilitychange", function () {
            const ctx = Module.SDL2 && Module.SDL2.audioContext;
            if (!ctx) return;
            if (document.hidden) ctx.suspend().catch(() => {});
            else ctx.resume().catch(() => {});
        });
        // Browsers start sound only after a gesture: the first tap or key wakes it.
        function wakeSound() {
            const ctx = Module.SDL2 && Module.SDL2.audioContext;
            if (ctx && ctx.state === "suspended" && !document.hidden) ctx.resume().catch(() => {});
        }
        window.addEventListener("pointerdown", wakeSound, true);
        window.addEventListener("keydown", wakeSound, true);
        // Pinch and double-tap zoom, the context menu and scrolling stay off the game.
        Module.canvas.addEventListener("contextmenu", (e) => e.preventDefault());
        document.addEventListener("gesturestart", (e) => e.preventDefault());
    })();
}

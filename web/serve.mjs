// Serves the built page (build/web) on 127.0.0.1 with the headers it needs: the game's threads
// use shared memory, which browsers give only to a cross-origin isolated page (COOP + COEP).
// Usage: node web/serve.mjs DIR [PORT]   (no PORT: 8080, or a free one when 8080 is taken;
// 0: a free one). Prints the address to open.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build/web");
const asked = process.argv[3];
const port = asked === undefined ? 8080 : Number(asked);
const types = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
};

const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    let file = path.normalize(path.join(root, decodeURIComponent(url.pathname)));
    if (!file.startsWith(root)) {
        res.writeHead(403).end();
        return;
    }
    if (url.pathname.endsWith("/")) file = path.join(file, "index.html");
    fs.stat(file, (err, st) => {
        const headers = {
            "Cross-Origin-Opener-Policy": "same-origin",
            "Cross-Origin-Embedder-Policy": "require-corp",
            "Cross-Origin-Resource-Policy": "same-origin",
            "Cache-Control": "no-cache",
        };
        if (err || !st.isFile()) {
            res.writeHead(404, headers).end("not found");
            return;
        }
        headers["Content-Type"] = types[path.extname(file)] || "application/octet-stream";
        headers["Content-Length"] = st.size;
        res.writeHead(200, headers);
        if (req.method === "HEAD") res.end();
        else fs.createReadStream(file).pipe(res);
    });
});
server.on("error", (e) => {
    if (e.code === "EADDRINUSE" && asked === undefined) {
        server.listen(0, "127.0.0.1");
        return;
    }
    console.error(`wobbleton: cannot serve the page on 127.0.0.1:${port}: ${e.message}`);
    process.exit(1);
});
server.on("listening", () => {
    console.log(`Wobbleton is served at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
});
server.listen(port, "127.0.0.1");
for (const s of ["SIGINT", "SIGTERM"]) process.on(s, () => server.close(() => process.exit(0)));

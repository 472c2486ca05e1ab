// Serves the built page (build/web) on 127.0.0.1 with the headers it needs: the game's threads
// use shared memory, which browsers give only to a cross-origin isolated page (COOP + COEP).
// Usage: node web/serve.mjs DIR [PORT]   (PORT 0 or none: a free one). Prints the address.
import http from "node:http";
import fs from "node:fs";
import path from "node:path";

const root = path.resolve(process.argv[2] || "build/web");
const port = Number(process.argv[3] || 0);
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
server.listen(port, "127.0.0.1", () => {
    console.log(`http://127.0.0.1:${server.address().port}/`);
});
for (const s of ["SIGINT", "SIGTERM"]) process.on(s, () => server.close(() => process.exit(0)));

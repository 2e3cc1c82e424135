// Serves the page's files (index.html, .js, .wasm, .data) from one folder.
//   node tools/web/serve.js --root build-web [--port 8080] [--lan]
// On 127.0.0.1 unless --lan is given: then on every interface, so that a phone on the same
// network opens http://<this computer's address>:<port>/ (the addresses are printed).
'use strict';
const http = require('http');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

function parse(argv) {
  const options = { root: 'build-web', port: 8080, lan: false };
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--root') options.root = argv[++i];
    else if (argv[i] === '--port') options.port = Number(argv[++i]);
    else if (argv[i] === '--lan') options.lan = true;
    else throw new Error('unknown argument ' + argv[i] + ' (use --root DIR, --port N, --lan)');
  }
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) throw new Error('bad --port');
  return options;
}

// GZip of each file, made once per version of it.
const gzipCache = new Map();
function compressed(file) {
  const stamp = fs.statSync(file).mtimeMs;
  const cached = gzipCache.get(file);
  if (cached && cached.stamp === stamp) return cached.body;
  const body = zlib.gzipSync(fs.readFileSync(file), { level: 6 });
  gzipCache.set(file, { stamp, body });
  return body;
}

/// Starts serving `root`; resolves to the server once it listens (port 0 picks a free one).
function serve(root, port, host) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://page');
    const name = url.pathname === '/' ? 'index.html' : decodeURIComponent(url.pathname.slice(1));
    const type = TYPES[path.extname(name)];
    const file = path.resolve(base, name);
    if (!type || path.dirname(file) !== base || !fs.existsSync(file)) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    // A rebuilt page must reach the phone at once; a phone that takes GZip gets a third of the bytes.
    const headers = { 'Content-Type': type, 'Cache-Control': 'no-cache' };
    let body;
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      body = compressed(file);
      headers['Content-Encoding'] = 'gzip';
    } else {
      body = fs.readFileSync(file);
    }
    headers['Content-Length'] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  let options;
  try {
    options = parse(process.argv.slice(2));
  } catch (e) {
    console.error('serve: ' + e.message);
    process.exit(2);
  }
  if (!fs.existsSync(path.join(options.root, 'index.html'))) {
    console.error('serve: ' + options.root + '/index.html is missing: run tools/web.sh build');
    process.exit(1);
  }
  const host = options.lan ? '0.0.0.0' : '127.0.0.1';
  serve(options.root, options.port, host).then((server) => {
    const port = server.address().port;
    console.log('serving ' + options.root + ' on http://127.0.0.1:' + port + '/ (Ctrl-C stops)');
    if (options.lan) {
      for (const addresses of Object.values(os.networkInterfaces())) {
        for (const a of addresses || []) {
          if (a.family === 'IPv4' && !a.internal) console.log('  on the phone: http://' + a.address + ':' + port + '/');
        }
      }
    }
  }, (e) => {
    console.error('serve: ' + e.message);
    process.exit(1);
  });
}

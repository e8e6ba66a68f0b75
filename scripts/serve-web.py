#!/usr/bin/env python3
"""Serves the built web page on this machine, as a web server for it should.

    serve-web.py [--bind ADDRESS] [--port PORT] FOLDER

Every answer says Cache-Control: no-cache, so that a browser asks again for each file (and gets
304 Not Modified when it has not changed) instead of keeping an old build's files; a file is
sent compressed when the browser takes it: its pre-compressed FILE.br or FILE.gz beside it when
the folder has one, else gzipped here (and kept, for the next request).
"""

import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.css': 'text/css',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.gz': 'application/gzip',
    '.png': 'image/png',
    '.webmanifest': 'application/manifest+json',
}
# Already compressed: sent as they are.
STORED = ('.png', '.gz', '.br')


class Handler(http.server.BaseHTTPRequestHandler):
    folder = '.'
    gzipped = {}  # (path, mtime) -> bytes

    def do_GET(self):
        self.answer(with_body=True)

    def do_HEAD(self):
        self.answer(with_body=False)

    def answer(self, with_body):
        name = self.path.split('?', 1)[0].split('#', 1)[0]
        name = http.server.urllib.parse.unquote(name)
        if name.endswith('/'):
            name += 'index.html'
        parts = [p for p in name.split('/') if p not in ('', '.')]
        if '..' in parts:
            self.send_error(404)
            return
        path = os.path.join(self.folder, *parts)
        if not os.path.isfile(path):
            self.send_error(404)
            return
        stat = os.stat(path)
        extension = os.path.splitext(path)[1]
        accepted = self.headers.get('Accept-Encoding', '')
        encoding = None
        body_path = path
        if extension not in STORED:
            for suffix, name_of in (('.br', 'br'), ('.gz', 'gzip')):
                if name_of in accepted and os.path.isfile(path + suffix):
                    encoding, body_path = name_of, path + suffix
                    break
            else:
                if 'gzip' in accepted:
                    encoding = 'gzip'
                    body_path = None
        if body_path is None:
            key = (path, stat.st_mtime_ns)
            if key not in self.gzipped:
                with open(path, 'rb') as f:
                    self.gzipped[key] = gzip.compress(f.read(), 9, mtime=0)
            body = self.gzipped[key]
        else:
            with open(body_path, 'rb') as f:
                body = f.read()
        tag = '"%s-%s"' % (hashlib.sha1(body).hexdigest()[:20], encoding or 'identity')
        self.send_response(304 if self.headers.get('If-None-Match') == tag else 200)
        self.send_header('Content-Type', TYPES.get(extension, 'application/octet-stream'))
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(stat.st_mtime, usegmt=True))
        self.send_header('Vary', 'Accept-Encoding')
        if self.headers.get('If-None-Match') == tag:
            self.end_headers()
            return
        if encoding:
            self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if with_body:
            self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description='Serves the built web page.')
    parser.add_argument('--bind', default='127.0.0.1', help='the address (default 127.0.0.1)')
    parser.add_argument('--port', type=int, default=8000, help='the port (default 8000)')
    parser.add_argument('folder', help='the site folder (build-web/site)')
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.folder, 'index.html')):
        print('serve-web: %s holds no index.html: build the page first (make web)' % args.folder,
              file=sys.stderr)
        return 2
    Handler.folder = args.folder
    server = http.server.ThreadingHTTPServer((args.bind, args.port), Handler)
    print('oraculix: the page is at http://%s:%d/ (Ctrl+C stops)' % (args.bind, args.port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Serves a built page as a host should: the .br or .gz beside a file when the browser takes that
encoding (with Content-Encoding and Vary), .wasm as application/wasm, and the page, its loader and
its service worker revalidated on every visit (the service worker keeps the rest by the build's hash).
Usage: serve.py FOLDER PORT [BIND]"""
import functools
import http.server
import os
import sys

ENCODINGS = (('br', '.br'), ('gzip', '.gz'))
ALWAYS_ASKED = {'/', '/index.html', '/loader.js', '/sw.js', '/manifest.webmanifest'}


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, '.wasm': 'application/wasm',
                      '.webmanifest': 'application/manifest+json', '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, 'index.html')
        accepted = self.headers.get('Accept-Encoding', '')
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(path + suffix) and os.path.isfile(path):
                return self.send_encoded(path, encoding, suffix)
        return super().send_head()

    def send_encoded(self, path, encoding, suffix):
        body = open(path + suffix, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', encoding)
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return body

    def end_headers(self):
        asked = self.path.split('?')[0]
        self.send_header('Cache-Control', 'no-cache' if asked in ALWAYS_ASKED else 'max-age=3600')
        super().end_headers()

    def log_message(self, format, *args):
        sys.stderr.write('%s %s\n' % (self.address_string(), format % args))


folder, port = sys.argv[1], int(sys.argv[2])
bind = sys.argv[3] if len(sys.argv) > 3 else '127.0.0.1'
server = http.server.ThreadingHTTPServer((bind, port), functools.partial(PageHandler, directory=folder))
server.serve_forever()

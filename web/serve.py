#!/usr/bin/python3
# serve.py -- serves the built page on loopback as a real server should: the scripts, the
# .wasm, the pictures' data and the page gzipped for a browser that accepts it, each with its
# own type, and every file checked again before a browser uses its copy.
#   serve.py FOLDER PORT        (PORT 0: any free port; the first line names it)
import email.utils
import gzip
import http.server
import io
import os
import sys

# What deflates well; the PNG icons are deflated already.
COMPRESSED = {'.html', '.js', '.css', '.wasm', '.data', '.webmanifest', '.json', '.svg'}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.js': 'text/javascript',
                      '.webmanifest': 'application/manifest+json'}
    # Each file's gzipped bytes, made once for each version of the file.
    gzipped = {}

    def end_headers(self):
        # A build keeps its files' names: a browser asks again each time (a 304 when the file
        # is unchanged) instead of running a stale copy; the service worker keeps the build
        # for offline play.
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('X-Content-Type-Options', 'nosniff')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        accepts = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (accepts and os.path.isfile(path) and os.path.splitext(path)[1] in COMPRESSED):
            return super().send_head()
        status = os.stat(path)
        tag = '"%x-%x-gzip"' % (status.st_mtime_ns, status.st_size)
        if self.headers.get('If-None-Match') == tag:
            self.send_response(304)
            self.send_header('ETag', tag)
            self.end_headers()
            return None
        key = (path, tag)
        if key not in self.gzipped:
            with open(path, 'rb') as f:
                self.gzipped[key] = gzip.compress(f.read(), 9, mtime=0)
        body = self.gzipped[key]
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('ETag', tag)
        self.send_header('Last-Modified', email.utils.formatdate(status.st_mtime, usegmt=True))
        self.end_headers()
        return io.BytesIO(body)


def main():
    folder, port = sys.argv[1], int(sys.argv[2])
    handler = lambda *args: Handler(*args, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print('Serving HTTP on 127.0.0.1 port %d' % server.server_address[1], flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()

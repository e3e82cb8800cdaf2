#!/usr/bin/python3
# serve_test.py -- web/serve.py on the built folder as a browser meets it: each kind of file
# gzipped when the browser accepts it and whole when not, with its type, the same bytes either
# way, checked again before a copy is used, and a 304 for a copy that is still current.
#   serve_test.py SERVER SITE
import gzip
import http.client
import os
import subprocess
import sys

server_script, site = sys.argv[1], sys.argv[2]
failures = []

server = subprocess.Popen([sys.executable, '-u', server_script, site, '0'], stdout=subprocess.PIPE, text=True)
try:
    port = int(server.stdout.readline().split('port ')[1])

    def get(path, headers):
        connection = http.client.HTTPConnection('127.0.0.1', port, timeout=10)
        connection.request('GET', path, headers=headers)
        response = connection.getresponse()
        body = response.read()
        connection.close()
        return response, body

    cases = [('/', 'index.html', 'text/html', True), ('/pathsong.wasm', 'pathsong.wasm', 'application/wasm', True),
             ('/pathsong.js', 'pathsong.js', 'text/javascript', True), ('/sw.js', 'sw.js', 'text/javascript', True),
             ('/manifest.webmanifest', 'manifest.webmanifest', 'application/manifest+json', True),
             ('/icon-192.png', 'icon-192.png', 'image/png', False)]
    for path, name, kind, deflates in cases:
        with open(os.path.join(site, name), 'rb') as f:
            whole = f.read()
        for accepts in (True, False):
            response, body = get(path, {'Accept-Encoding': 'gzip, deflate, br'} if accepts else {})
            gzipped = response.getheader('Content-Encoding') == 'gzip'
            what = '%s %s gzip' % (path, 'accepting' if accepts else 'without')
            if response.status != 200 or (gzip.decompress(body) if gzipped else body) != whole:
                failures.append('%s: status %d, not the file' % (what, response.status))
            if gzipped != (accepts and deflates):
                failures.append('%s: Content-Encoding %s' % (what, response.getheader('Content-Encoding')))
            if gzipped and len(body) >= len(whole):
                failures.append('%s: gzipped to %d bytes of %d' % (what, len(body), len(whole)))
            if not (response.getheader('Content-Type') or '').startswith(kind):
                failures.append('%s: Content-Type %s' % (what, response.getheader('Content-Type')))
            if response.getheader('Cache-Control') != 'no-cache':
                failures.append('%s: Cache-Control %s' % (what, response.getheader('Cache-Control')))
        # A browser's copy still current: nothing sent again.
        response, _ = get(path, {'Accept-Encoding': 'gzip'})
        tag = response.getheader('ETag')
        since = response.getheader('Last-Modified')
        check = {'If-None-Match': tag} if tag else {'If-Modified-Since': since}
        response, body = get(path, dict(check, **{'Accept-Encoding': 'gzip'}))
        if response.status != 304 or body:
            failures.append('%s: a current copy gets %d with %d bytes' % (path, response.status, len(body)))
        print('%s: served as %s%s' % (path, kind, ', gzipped' if deflates else ''))
finally:
    server.terminate()
    server.wait()

for failure in failures:
    print('FAILED: ' + failure)
sys.exit(1 if failures else 0)

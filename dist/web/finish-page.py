#!/usr/bin/env python3
"""Finishes the linked page in WEB_DIR: fills in the page's words (the Page/ terms of the game's
language tables) and the sizes its loading bar counts to, adds the web app manifest, its icons and
the favicon, the service worker that keeps the page's files under the build's hash for a second
visit offline, and writes a .br and a .gz beside every file a server sends.
Usage: finish-page.py WEB_DIR SOURCE_DIR"""
import gzip
import hashlib
import json
import pathlib
import re
import shutil
import subprocess
import sys

web, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
dist = source / 'dist' / 'web'
game = ['index.js', 'index.wasm', 'index.data']
icons = {'icon-192.png': 192, 'icon-512.png': 512, 'favicon.png': 64}
theme = '#120a2a'


def page_words():
    words = {}
    for table in sorted((source / 'assets' / 'i18n').glob('*.json')):
        language = json.loads(table.read_text(encoding='utf-8'))
        words[language['code']] = {k: v for k, v in language['terms'].items() if k.startswith('Page/')}
    return words


def draw_icons():
    svg = source / 'dist' / 'linux' / 'spiralrun.svg'
    for name, size in icons.items():
        subprocess.run(['rsvg-convert', '-w', str(size), '-h', str(size), '-o', str(web / name), str(svg)], check=True)
    # A maskable icon is cut to any shape inside its middle 80 %: the picture sits within it, on the
    # page's colour to the edges.
    inner = re.sub(r'^.*?<svg[^>]*>|</svg>\s*$', '', svg.read_text(encoding='utf-8'), flags=re.S)
    maskable = web / 'icon-maskable.svg'
    maskable.write_text(f'<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 256 256">'
                        f'<rect width="256" height="256" fill="{theme}"/>'
                        f'<g transform="translate(38.4 38.4) scale(0.7)">{inner}</g></svg>', encoding='utf-8')
    subprocess.run(['rsvg-convert', '-w', '512', '-h', '512', '-o', str(web / 'icon-maskable-512.png'), str(maskable)],
                   check=True)
    maskable.unlink()


def manifest():
    return {
        'name': 'Infinite Spiralrun 3D', 'short_name': 'Spiralrun', 'start_url': './', 'scope': './',
        'display': 'fullscreen', 'orientation': 'any', 'background_color': theme, 'theme_color': theme,
        'icons': [{'src': 'icon-192.png', 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
                  {'src': 'icon-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'},
                  {'src': 'icon-maskable-512.png', 'sizes': '512x512', 'type': 'image/png', 'purpose': 'maskable'}],
    }


page = (web / 'index.html').read_text(encoding='utf-8')
page = page.replace('@PAGE_WORDS@', json.dumps(page_words(), ensure_ascii=False, sort_keys=True))
page = page.replace('@PAGE_FILE_SIZES@', json.dumps({f: (web / f).stat().st_size for f in game}))
(web / 'index.html').write_text(page, encoding='utf-8')
shutil.copyfile(dist / 'loader.js', web / 'loader.js')
draw_icons()
(web / 'manifest.webmanifest').write_text(json.dumps(manifest(), indent=1) + '\n', encoding='utf-8')

# The icons other than the favicon are read only when the page is installed, never to play.
cached = ['./', 'index.html', 'loader.js', 'manifest.webmanifest', 'favicon.png', *game]
build = hashlib.sha256()
for name in cached[1:]:
    build.update(name.encode() + b'\0' + (web / name).read_bytes())
worker = (dist / 'service-worker.js').read_text(encoding='utf-8')
worker = worker.replace('@CACHE@', json.dumps('spiralrun-' + build.hexdigest()[:16]))
worker = worker.replace('@FILES@', json.dumps(cached))
(web / 'sw.js').write_text(worker, encoding='utf-8')

# A PNG is compressed already.
for name in [n for n in [*cached[1:], 'sw.js'] if not n.endswith('.png')]:
    data = (web / name).read_bytes()
    (web / (name + '.gz')).write_bytes(gzip.compress(data, compresslevel=9, mtime=0))
    subprocess.run(['brotli', '--force', '--best', '--output=' + str(web / (name + '.br')), str(web / name)], check=True)

#!/usr/bin/env python3
"""Cuts the page's fonts down to the glyphs the game can show: printable ASCII, the Latin letters and
punctuation of its five languages, every character of its assets (the language tables, scenes) and
the symbols its sources draw. DejaVu Sans whole is 1.4 MB of the page; these are a tenth of it.
Usage: subset-fonts.py SOURCE_DIR OUT_DIR FONT.ttf..."""
import pathlib
import re
import subprocess
import sys

source, out = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
fonts = [pathlib.Path(f) for f in sys.argv[3:]]

codes = set(range(0x20, 0x7F)) | set(range(0xA0, 0x180)) | set(range(0x2000, 0x2070)) | {0x20AC, 0x2122, 0xFFFD}
for asset in (source / 'assets').rglob('*.json'):
    codes |= {ord(c) for c in asset.read_text(encoding='utf-8') if ord(c) > 0x7E}
escape = re.compile(r'\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})')
for folder in ('app', 'engine', 'game', 'sdk'):
    for code in (source / folder).rglob('*.cpp'):
        for line in code.read_text(encoding='utf-8').splitlines():
            if '"' not in line:
                continue
            codes |= {ord(c) for c in line if ord(c) > 0x7E}
            codes |= {int(a or b, 16) for a, b in escape.findall(line)}
codes = {c for c in codes if not 0xD800 <= c <= 0xDFFF}

out.mkdir(parents=True, exist_ok=True)
unicodes = ','.join(f'U+{c:04X}' for c in sorted(codes))
for font in fonts:
    subprocess.run(['pyftsubset', str(font), f'--unicodes={unicodes}', '--no-hinting', '--notdef-outline', '--drop-tables+=FFTM',
                    f'--output-file={out / font.name}'], check=True)

#!/usr/bin/env python3
"""Stamps the built page with its version: writes version.json (the version and the size of
every file the page is made of) and sw.js (the service worker template with that version and
file list filled in), so a changed file makes a new service worker that replaces the cache
whole.

usage: stamp_page.py OUT_DIR SW_TEMPLATE
"""
import hashlib
import json
import os
import sys

# Written here, or by the tests; not part of the page.
SKIPPED_NAMES = {'sw.js', 'version.json'}
SKIPPED_FOLDERS = {'test-shots'}


def page_files(out):
    files = []
    for folder, subfolders, names in os.walk(out):
        subfolders[:] = sorted(d for d in subfolders if d not in SKIPPED_FOLDERS)
        for name in sorted(names):
            if name in SKIPPED_NAMES or name.endswith('.map'):
                continue
            files.append(os.path.relpath(os.path.join(folder, name), out).replace(os.sep, '/'))
    return sorted(files)


def main():
    out, template = sys.argv[1], sys.argv[2]
    files = page_files(out)
    digest = hashlib.sha256()
    sizes = {}
    for name in files:
        with open(os.path.join(out, name), 'rb') as f:
            body = f.read()
        digest.update(name.encode() + b'\0' + hashlib.sha256(body).digest())
        sizes[name] = len(body)
    with open(template, 'rb') as f:
        worker = f.read()
    digest.update(worker)
    version = digest.hexdigest()[:16]
    with open(os.path.join(out, 'version.json'), 'w') as f:
        json.dump({'version': version, 'sizes': sizes}, f, indent=1, sort_keys=True)
        f.write('\n')
    cached = ['./'] + files + ['version.json']
    worker = worker.decode().replace('@VERSION@', version).replace('@FILES@', json.dumps(cached))
    with open(os.path.join(out, 'sw.js'), 'w') as f:
        f.write(worker)
    print('page version %s: %d files, %d bytes' % (version, len(files), sum(sizes.values())))


if __name__ == '__main__':
    main()

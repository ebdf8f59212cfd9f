#!/usr/bin/env python3
"""Writes the game's sound effects, jingles and music loops into content/sounds/ as
16-bit mono WAV, with their manifest sounds.json. Standard library only; the output is
the same bytes on every run."""
import argparse
import json
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True      # keep the source folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import synth                        # noqa: E402
import sfx                          # noqa: E402
import music                        # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))

JOBS = ([(name, 'sfx', use) for name, _, use in sfx.EFFECTS] +
        [(name, 'music', use) for name, _, use in music.SONGS])


def render(index):
    name, kind, _ = JOBS[index]
    if kind == 'sfx':
        fn = dict((n, f) for n, f, _ in sfx.EFFECTS)[name]
        return synth.normalise(fn(), 0.8, loud=0.32, sr=sfx.SR), sfx.SR
    song = dict((n, s) for n, s, _ in music.SONGS)[name]
    return music.render(song), music.SR


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--out', default=os.path.join(ROOT, 'content', 'sounds'))
    ap.add_argument('-j', '--jobs', type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    idx = list(range(len(JOBS)))
    if args.jobs > 1:
        with multiprocessing.get_context('fork').Pool(args.jobs) as pool:
            results = pool.map(render, idx, chunksize=1)
    else:
        results = [render(i) for i in idx]

    os.makedirs(args.out, exist_ok=True)
    names = set()
    entries = []
    for (name, kind, use), (samples, sr) in zip(JOBS, results):
        fname = name + '.wav'
        names.add(fname)
        synth.write_wav(os.path.join(args.out, fname), samples, sr)
        entries.append({'name': name, 'file': fname, 'loop': kind == 'music',
                        'length': round(len(samples) / sr, 3), 'sample_rate': sr,
                        'kind': 'music' if kind == 'music' else ('jingle' if name in ('win', 'lose') else 'effect'),
                        'use': use})
    for f in os.listdir(args.out):
        if f.endswith('.wav') and f not in names:
            os.remove(os.path.join(args.out, f))
    with open(os.path.join(args.out, 'sounds.json'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('{\n "format": 1,\n "encoding": "16-bit PCM, mono",\n "sounds": [\n')
        f.write(',\n'.join('  ' + json.dumps(e, ensure_ascii=False) for e in entries))
        f.write('\n ]\n}\n')
    total = sum(os.path.getsize(os.path.join(args.out, n)) for n in names)
    print('soundgen: %d sounds, %.2f MB -> %s' % (len(entries), total / 1e6, os.path.relpath(args.out, ROOT)))


if __name__ == '__main__':
    main()

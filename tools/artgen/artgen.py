#!/usr/bin/env python3
"""Writes the game's sprites into content/sprites/ with their manifest sprites.json,
a contact sheet into build/contact_sheet.png and a play-scale scene into
build/scene_preview.png. Standard library only; the output
is the same bytes on every run."""
import argparse
import json
import multiprocessing
import os
import sys

sys.dont_write_bytecode = True      # keep the source folder free of caches
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import common                      # noqa: E402
import raster                      # noqa: E402
import world                       # noqa: E402,F401  (registers sprites)
import machinery                   # noqa: E402,F401
import characters                  # noqa: E402,F401
import player as skins              # noqa: E402
import ui                          # noqa: E402,F401
import assist                      # noqa: E402,F401
import sheet                       # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, '..', '..'))


def render(index):
    s = common.SPRITES[index]
    c = raster.Canvas(s.w, s.h, scale=s.ppu, ox=s.pivot[0] * s.w, oy=(1.0 - s.pivot[1]) * s.h, y_up=True)
    s.draw(c)
    return c.rgba_bytes()


def manifest_entry(s):
    e = {
        'name': s.name,
        'file': s.name + '.png',
        'group': s.group,
        'width': s.w,
        'height': s.h,
        'ppu': s.ppu,
        'size': [round(s.w / s.ppu, 4), round(s.h / s.ppu, 4)],
        'pivot': [round(s.pivot[0], 4), round(s.pivot[1], 4)],
    }
    if s.slice:
        e['slice'] = list(s.slice)
    if s.note:
        e['note'] = s.note
    return e


def compact_json(doc):
    """Readable and diff-friendly: one line per list item below the top level."""
    parts = []
    for key, value in doc.items():
        if isinstance(value, list):
            items = ',\n'.join('  ' + json.dumps(v, ensure_ascii=False) for v in value)
            parts.append(' %s: [\n%s\n ]' % (json.dumps(key), items))
        elif isinstance(value, dict):
            items = ',\n'.join('  %s: %s' % (json.dumps(k), json.dumps(v, ensure_ascii=False))
                                for k, v in value.items())
            parts.append(' %s: {\n%s\n }' % (json.dumps(key), items))
        else:
            parts.append(' %s: %s' % (json.dumps(key), json.dumps(value)))
    return '{\n' + ',\n'.join(parts) + '\n}\n'


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument('--out', default=os.path.join(ROOT, 'content', 'sprites'))
    ap.add_argument('--sheet', default=os.path.join(ROOT, 'build', 'contact_sheet.png'))
    ap.add_argument('--only', help='render only sprites whose name contains this text')
    ap.add_argument('-j', '--jobs', type=int, default=os.cpu_count() or 1)
    args = ap.parse_args()

    todo = [i for i, s in enumerate(common.SPRITES) if not args.only or args.only in s.name]
    if args.jobs > 1:
        with multiprocessing.get_context('fork').Pool(args.jobs) as pool:
            images = pool.map(render, todo, chunksize=1)
    else:
        images = [render(i) for i in todo]

    os.makedirs(args.out, exist_ok=True)
    for i, rgba in zip(todo, images):
        s = common.SPRITES[i]
        with open(os.path.join(args.out, s.name + '.png'), 'wb') as f:
            f.write(raster.png_bytes(s.w, s.h, rgba))

    if not args.only:
        names = {s.name + '.png' for s in common.SPRITES}
        for f in os.listdir(args.out):
            if f.endswith('.png') and f not in names:
                os.remove(os.path.join(args.out, f))     # a sprite that was dropped
        doc = {
            'format': 1,
            'conventions': {
                'ppu': 'texture pixels per local unit of the sprite; drawn size = pixels / ppu',
                'pivot': '[x, y] as fractions of the sprite, x from the left edge, y from the bottom edge',
                'slice': '9-slice borders in pixels: [left, top, right, bottom]',
                'world_ppu': common.WORLD_PPU,
                'character_density': 'characters are drawn at 128 texture pixels per world unit of their drawn size; '
                                     'their ppu already allows for their template scale',
                'ui_ppu': common.UI_PPU,
            },
            'palette': skins.palette(),
            'sprites': [manifest_entry(common.SPRITES[i]) for i in todo],
            'rigs': skins.rigs(),
            'skins': skins.skin_table(),
        }
        with open(os.path.join(args.out, 'sprites.json'), 'w', encoding='utf-8', newline='\n') as f:
            f.write(compact_json(doc))

    os.makedirs(os.path.dirname(args.sheet), exist_ok=True)
    chosen = [common.SPRITES[i] for i in todo]
    sheet.write(chosen, images, args.sheet)
    if not args.only:
        sheet.scene(chosen, images, os.path.join(os.path.dirname(args.sheet), 'scene_preview.png'))
    print('artgen: %d sprites -> %s; contact sheet %s' % (len(todo), os.path.relpath(args.out, ROOT),
                                                          os.path.relpath(args.sheet, ROOT)))


if __name__ == '__main__':
    main()

#!/usr/bin/env python3
"""Writes the "skins" of player.json from the skin table of ../sprites/sprites.json:
each skin swaps the body parts for its coloured sprites and shows its accessory on
the head or body bone. The rest of player.json is kept (and re-indented)."""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
PARTS = {  # slot -> part name after the skin's sprite prefix
    'body': 'body', 'head': 'head', 'foot_left': 'foot_left', 'foot_right': 'foot_right',
    'hand_left': 'hand_back', 'hand_right': 'hand',
}
ACCESSORY = {'head': 'accessory', 'body': 'accessory_body'}  # accessory bone -> slot


def setup_positions(skel):
    """World position of every bone in the setup pose (the player's bones do not rotate there)."""
    pos = {}
    for b in skel['bones']:
        px, py = pos.get(b.get('parent'), (0.0, 0.0))
        pos[b['name']] = (px + b.get('x', 0.0), py + b.get('y', 0.0))
    return pos


def skins(skel, catalogue):
    pos = setup_positions(skel)
    bone_of = {s['name']: s['bone'] for s in skel['slots']}
    out = {}
    for s in catalogue['skins']:
        atts, slots = {}, {}
        prefix = s['parts_prefix']
        for slot, part in PARTS.items():
            sprite = prefix + part
            default = skel['attachments'][slot]
            name = next(iter(default))
            if default[name].get('sprite') != sprite:
                atts[slot] = {name: {'sprite': sprite}}
        if s.get('eye') and s['eye'] != 'player_eye':
            for slot in ('eye_left', 'eye_right'):
                atts[slot] = {'eye': {'sprite': s['eye']}}
        acc = s.get('accessory')
        if acc:
            slot = ACCESSORY[acc['bone']]
            bx, by = pos[bone_of[slot]]
            atts[slot] = {'accessory': {'sprite': acc['sprite'], 'x': round(acc['x'] - bx, 4), 'y': round(acc['y'] - by, 4)}}
            slots[slot] = {'attachment': 'accessory'}
        skin = {'note': '%s (skin %d): %s' % (s['name'], s['id'], acc['kind'] if acc else 'no accessory')}
        if atts:
            skin['attachments'] = atts
        if slots:
            skin['slots'] = slots
        out[s['name']] = skin
    return out


def leaf(v):
    vals = v.values() if isinstance(v, dict) else v
    return all(not isinstance(x, (dict, list)) or (isinstance(x, list) and all(not isinstance(y, (dict, list)) for y in x))
               for x in vals) if isinstance(v, dict) else all(not isinstance(x, (dict, list)) for x in vals)


def dump(v, ind=0):
    if isinstance(v, float):
        s = ('%.4f' % v).rstrip('0').rstrip('.')
        return s if s not in ('-0', '') else '0'
    if isinstance(v, dict):
        if leaf(v):
            return '{' + ', '.join(json.dumps(k) + ': ' + dump(x) for k, x in v.items()) + '}'
        items = [' ' * (ind + 2) + json.dumps(k) + ': ' + dump(x, ind + 2) for k, x in v.items()]
        return '{\n' + ',\n'.join(items) + '\n' + ' ' * ind + '}'
    if isinstance(v, list):
        if leaf(v):
            return '[' + ', '.join(dump(x) for x in v) + ']'
        return '[\n' + ',\n'.join(' ' * (ind + 2) + dump(x, ind + 2) for x in v) + '\n' + ' ' * ind + ']'
    return json.dumps(v, ensure_ascii=False)


def main():
    path = os.path.join(HERE, 'player.json')
    with open(path) as f:
        skel = json.load(f)
    with open(os.path.join(HERE, '..', 'sprites', 'sprites.json')) as f:
        catalogue = json.load(f)
    skel['skins'] = skins(skel, catalogue)
    with open(path, 'w') as f:
        f.write(dump(skel) + '\n')


if __name__ == '__main__':
    main()

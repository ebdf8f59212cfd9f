"""The player character: body parts for the skeleton, skin colours and accessories,
composite previews, silhouettes and death images, and the rig's setup pose.

Parts are drawn in the player's local units (the template is drawn at scale 0.5, so
1.5 local units make the 0.75-unit-tall character); 64 texture pixels per local unit
gives 128 per world unit of drawn size."""
import common
from common import add, INK, INK_LO, WHITE, SHADE, FLAG, BOX, BOX_EDGE, COIN, COIN_EDGE, PAPER, GREY
from raster import Box, Circle, Ellipse, Capsule, Polygon, Union, arc, polyline, hex_rgb

PPU = 64

# Setup pose in local units, origin at the feet, facing right (+x). Draw order is the
# list order. Sprite pivots sit on these points.
HEAD_CENTRE = (0.02, 1.01)
RIG = [
    # slot, part, x, y
    ('foot_left', 'foot_left', -0.13, 0.1),
    ('hand_left', 'hand', -0.3, 0.36),
    ('body', 'body', 0.0, 0.12),
    ('foot_right', 'foot_right', 0.15, 0.1),
    ('head', 'head', 0.02, 0.58),
    ('eye_left', 'eye', -0.05, 1.03),
    ('eye_right', 'eye', 0.2, 1.03),
    ('hand_right', 'hand', 0.31, 0.33),
]

# Each skin: one colour and one accessory (skin 0 is the plain ink character).
SKINS = [
    # id, name, body colour, accessory
    (0, 'Ink', INK, None),
    (1, 'Sky', '#3F6C9E', 'cap'),
    (2, 'Rosy', '#C2557D', 'bow'),
    (3, 'Rusty', '#A0522D', 'headband'),
    (4, 'Royal', '#5B3F8C', 'crown'),
    (5, 'Teal', '#2F7F7A', 'hat'),
    (6, 'Professor', '#7A5A3A', 'glasses'),
    (7, 'Plum', '#7E3F62', 'scarf'),
    (8, 'Imp', '#8E2F2F', 'horns'),
]

# accessory: (sprite size px, pivot px from left/bottom, rig position, bone, slot after)
ACCESSORIES = {
    'cap': ((72, 40), (32, 4), (0.02, 1.3), 'head'),
    'bow': ((48, 40), (24, 20), (-0.2, 1.36), 'head'),
    'headband': ((72, 64), (36, 32), HEAD_CENTRE, 'head'),
    'crown': ((48, 40), (24, 4), (0.03, 1.37), 'head'),
    'hat': ((56, 48), (28, 4), (0.0, 1.36), 'head'),
    'glasses': ((48, 24), (22, 12), (0.075, 1.03), 'head'),
    'scarf': ((72, 32), (46, 16), (0.0, 0.6), 'body'),
    'horns': ((72, 32), (36, 4), (0.02, 1.3), 'head'),
}


def darker(h, k=0.72):
    r, g, b = hex_rgb(h)
    return '#%02X%02X%02X' % (int(r * k * 255 + 0.5), int(g * k * 255 + 0.5), int(b * k * 255 + 0.5))


def back_colour(colour):
    return INK_LO if colour == INK else darker(colour, 0.78)


# ---------------------------------------------------------------- parts (origin at pivot)
def head_shape():
    return Ellipse(0.0, 0.43, 0.46, 0.43)


def draw_head(c, colour):
    c.fill(head_shape(), colour)


def draw_body(c, colour):
    c.fill(Box(-0.28, 0.0, 0.28, 0.5, 0.22), colour)


def foot_shape():
    return Box(-0.18, -0.1, 0.22, 0.1, 0.1)


def draw_foot(c, colour):
    c.fill(foot_shape(), colour)


def draw_hand(c, colour):
    c.fill(Circle(0, 0, 0.1), colour)


def draw_eye(c, state='open'):
    if state == 'open':
        c.fill(Ellipse(0, 0, 0.09, 0.125), WHITE)
        c.fill(Circle(0.03, 0.01, 0.05), INK)
        c.fill(Circle(0.045, 0.035, 0.016), WHITE)
    elif state == 'closed':
        c.fill(arc(0, 0.04, 0.08, 200, 340, 0.028), WHITE)
    else:   # 'x': the death image
        c.fill(Capsule(-0.07, -0.07, 0.07, 0.07, 0.03) | Capsule(-0.07, 0.07, 0.07, -0.07, 0.03), WHITE)


def draw_accessory(c, kind, colour):
    """Accessory drawn with its origin at its pivot."""
    if kind == 'cap':
        dome = Ellipse(0.0, 0.0, 0.4, 0.34) & Box(-1, 0.0, 1, 1)
        c.fill(dome, BOX)
        c.fill(Box(0.0, 0.0, 0.62, 0.1, 0.05), BOX_EDGE)               # visor to the front
        c.fill(Circle(0.0, 0.34, 0.05), BOX_EDGE)
        c.fill(arc(0.0, 0.0, 0.26, 60, 120, 0.02), BOX_EDGE)
    elif kind == 'bow':
        wing = Polygon([(0, 0), (-0.3, 0.18), (-0.3, -0.18)]).grow(0.04)
        c.fill(wing | wing.flipped_x(0.0), SHADE)
        c.fill(wing.scaled(0.88) | wing.flipped_x(0.0).scaled(0.88), WHITE)
        c.fill(Circle(0, 0, 0.085), SHADE)
        c.fill(Circle(0, 0.01, 0.07), WHITE)
    elif kind == 'headband':
        head = Ellipse(0.02, 0.0, 0.47, 0.44)
        band = Box(-0.6, 0.12, 0.6, 0.24).rotated(-5)
        c.fill(Union(Capsule(-0.44, 0.17, -0.54, -0.02, 0.05), Capsule(-0.44, 0.17, -0.5, -0.12, 0.04)), PAPER)
        c.fill(head & band, PAPER)
        c.fill(head & Box(-0.6, 0.165, 0.6, 0.195).rotated(-5), FLAG)
    elif kind == 'crown':
        pts = [(-0.3, 0.0), (0.3, 0.0), (0.34, 0.42), (0.17, 0.22), (0.0, 0.48), (-0.17, 0.22), (-0.34, 0.42)]
        cr = Polygon(pts).grow(0.02)
        c.fill(cr, COIN_EDGE)
        c.fill(Polygon(pts).grow(-0.025), COIN)
        c.fill(Box(-0.3, 0.0, 0.3, 0.09), COIN_EDGE)
        for x, col in ((-0.14, FLAG), (0.0, '#3F6C9E'), (0.14, FLAG)):
            c.fill(Circle(x, 0.045, 0.03), col)
    elif kind == 'hat':
        c.fill(Box(-0.4, 0.0, 0.4, 0.08, 0.04), INK)
        c.fill(Box(-0.25, 0.05, 0.25, 0.62, 0.05), INK)
        c.fill(Box(-0.25, 0.1, 0.25, 0.2), FLAG)
    elif kind == 'glasses':
        frame = Union(arc(-0.125, 0.0, 0.125, 0, 360, 0.026, 40), arc(0.125, 0.0, 0.125, 0, 360, 0.026, 40),
                      Capsule(-0.25, 0.03, -0.33, 0.06, 0.022))
        c.fill(Circle(-0.125, 0, 0.125) | Circle(0.125, 0, 0.125), WHITE, 0.18)
        c.fill(frame, INK)
    elif kind == 'scarf':
        # wrap at the neck, its end fluttering behind the back
        tail = polyline([(-0.14, 0.0), (-0.4, -0.03), (-0.58, 0.05)], 0.07)
        c.fill(tail, BOX_EDGE)
        c.fill(Polygon([(-0.6, 0.1), (-0.68, 0.12), (-0.64, -0.02), (-0.56, 0.0)]).grow(0.015), BOX_EDGE)
        wrap = Box(-0.32, -0.08, 0.3, 0.09, 0.08)
        c.fill(wrap, BOX)
        c.fill(wrap & Box(-1, -0.02, 1, 0.015), BOX_EDGE)
    elif kind == 'horns':
        horn = Polygon([(-0.34, 0.0), (-0.18, 0.02), (-0.3, 0.22), (-0.48, 0.36), (-0.42, 0.18)]).grow(0.02)
        c.fill(horn | horn.flipped_x(0.0), INK)
        c.fill((horn | horn.flipped_x(0.0)) & Box(-1, -1, 1, 0.08), INK_LO)


# ---------------------------------------------------------------- composites
def draw_player(c, colour, accessory, eyes='open', flat=None):
    """The whole character in its setup pose, origin at the feet. With flat set, every
    part is drawn in that one colour (a silhouette)."""
    back = flat or back_colour(colour)
    front = flat or colour
    parts = {
        'foot_left': lambda: draw_foot(c, back),
        'foot_right': lambda: draw_foot(c, front),
        'hand': None,
        'body': lambda: draw_body(c, front),
        'head': lambda: draw_head(c, front),
    }
    for slot, part, x, y in RIG:
        with c.at(x, y):
            if part == 'hand':
                draw_hand(c, back if slot == 'hand_left' else front)
            elif part == 'eye':
                if not flat:
                    draw_eye(c, eyes)
            else:
                parts[part]()
    if accessory:
        _, _, pos, _ = ACCESSORIES[accessory]
        with c.at(*pos):
            if flat:
                _flat_accessory(c, accessory, flat)
            else:
                draw_accessory(c, accessory, colour)


class _Flat:
    """Canvas stand-in that paints every opaque fill in one colour (silhouettes)."""

    def __init__(self, c, colour):
        self.c, self.colour = c, colour

    def fill(self, shape, color, alpha=1.0):
        if alpha >= 0.5:
            self.c.fill(shape, self.colour)


def _flat_accessory(c, kind, colour):
    draw_accessory(_Flat(c, colour), kind, colour)


def _part_sprites(prefix, colour, group):
    back = back_colour(colour)
    add(prefix + 'head', 64, 60, lambda c: draw_head(c, colour), PPU, (0.5, 2 / 60), group,
        note='head; pivot at the neck')
    add(prefix + 'body', 40, 36, lambda c: draw_body(c, colour), PPU, (0.5, 2 / 36), group,
        note='body; pivot at the hips')
    add(prefix + 'foot_left', 32, 16, lambda c: draw_foot(c, back), PPU, (0.5, 0.5), group,
        note='back foot (drawn behind the body)')
    add(prefix + 'foot_right', 32, 16, lambda c: draw_foot(c, colour), PPU, (0.5, 0.5), group,
        note='front foot')
    add(prefix + 'hand', 16, 16, lambda c: draw_hand(c, colour), PPU, (0.5, 0.5), group, note='hand')
    add(prefix + 'hand_back', 16, 16, lambda c: draw_hand(c, back), PPU, (0.5, 0.5), group,
        note='hand behind the body')


def register():
    _part_sprites('player_', INK, 'player')
    add('player_eye', 16, 20, lambda c: draw_eye(c, 'open'), PPU, (0.5, 0.5), 'player', note='eye, open')
    add('player_eye_closed', 16, 20, lambda c: draw_eye(c, 'closed'), PPU, (0.5, 0.5), 'player', note='eye, blinking')
    add('player_eye_x', 16, 20, lambda c: draw_eye(c, 'x'), PPU, (0.5, 0.5), 'player', note='eye of the death image')
    for kind, ((w, h), (px, py), _, bone) in ACCESSORIES.items():
        add('acc_' + kind, w, h, lambda c, k=kind: draw_accessory(c, k, None), PPU, (px / w, py / h), 'skin',
            note='accessory on the %s bone' % bone)
    for sid, name, colour, acc in SKINS:
        prefix = 'skin%d_' % sid
        if sid:
            _part_sprites(prefix, colour, 'skin')
        add(prefix + 'preview', 96, 136, lambda c, col=colour, a=acc: draw_player(c, col, a), PPU,
            (0.5, 6 / 136), 'skin', note='skin %d "%s" in its setup pose; pivot at the feet' % (sid, name))
        add(prefix + 'silhouette', 96, 136, lambda c, col=colour, a=acc: draw_player(c, col, a, flat=GREY), PPU,
            (0.5, 6 / 136), 'skin', note='skin %d as a locked silhouette' % sid)
        add(prefix + 'die', 96, 136, lambda c, col=colour, a=acc: draw_player(c, col, a, eyes='x'), PPU,
            (0.5, 6 / 136), 'player', note='skin %d death image (ImageDie); pivot at the feet' % sid)


def palette():
    names = ['PAPER', 'BAND', 'INK', 'INK_HI', 'INK_LO', 'MORTAR', 'BOX', 'BOX_EDGE', 'BOX_DARK', 'COIN',
             'COIN_EDGE', 'FLAG', 'FLAG_DARK', 'WHITE', 'SHADE', 'WALKER', 'WALKER_DARK', 'WALKER_LIGHT',
             'FLYER', 'FLYER_DARK', 'BOSS', 'BOSS_DARK', 'GREY', 'GREY_DARK']
    return {n.lower(): getattr(common, n) for n in names}


def rigs():
    slots = [{'slot': s, 'sprite': 'player_' + ('hand_back' if s == 'hand_left' else p), 'x': x, 'y': y}
             for s, p, x, y in RIG]
    return {
        'player': {
            'units': 'player local units (template scale 0.5); origin at the feet; facing right',
            'height': 1.5,
            'note': "x, y place each sprite's pivot in the setup pose; sprite names are skin 0's: other skins "
                    "use their parts_prefix instead of player_ (the eyes are shared)",
            'slots': slots,
            'accessory_slot': 'drawn last, at the accessory position given per skin',
        },
        'cloud': {
            'units': 'world units; origin at the cloud centre',
            'slots': [
                {'slot': 'body', 'sprite': 'cloud', 'x': 0.0, 'y': 0.0},
                {'slot': 'cheek_left', 'sprite': 'cloud_cheek', 'x': -0.5, 'y': -0.06},
                {'slot': 'cheek_right', 'sprite': 'cloud_cheek', 'x': 0.3, 'y': -0.06},
                {'slot': 'eye_left', 'sprite': 'cloud_eye', 'x': -0.32, 'y': 0.06, 'angry': 'cloud_eye_angry',
                 'mirror_angry': True},
                {'slot': 'eye_right', 'sprite': 'cloud_eye', 'x': 0.1, 'y': 0.06, 'angry': 'cloud_eye_angry'},
                {'slot': 'mouth', 'sprite': 'cloud_mouth', 'x': -0.11, 'y': -0.14, 'angry': 'cloud_mouth_angry'},
            ],
        },
    }


def skin_table():
    out = []
    for sid, name, colour, acc in SKINS:
        e = {'id': sid, 'name': name, 'colour': colour, 'back_colour': back_colour(colour),
             'parts_prefix': 'player_' if sid == 0 else 'skin%d_' % sid,
             'eye': 'player_eye', 'preview': 'skin%d_preview' % sid, 'silhouette': 'skin%d_silhouette' % sid,
             'die': 'skin%d_die' % sid, 'accessory': None}
        if acc:
            _, _, (x, y), bone = ACCESSORIES[acc]
            e['accessory'] = {'kind': acc, 'sprite': 'acc_' + acc, 'bone': bone, 'x': x, 'y': y}
        out.append(e)
    return out


register()

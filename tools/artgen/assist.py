"""The player's aids: the settings page's row icons and the death mark drawn in levels."""
from common import sprite, FLAG, FLAG_DARK, WHITE
from raster import Box, Circle, Capsule, Polygon, Union, arc, polyline
import ui


def speed_icon():
    # a gauge whose needle leans toward slow
    dial = arc(0, -10, 28, 0, 180, 4)
    ticks = Union(*[Capsule(0, 18, 0, 24, 2.5).rotated(a, 0, -10) for a in (-60, 0, 60)])
    needle = Capsule(0, -10, -16, 8, 4)
    return dial | ticks | needle | Circle(0, -10, 7)


def hand_icon():
    palm = Box(-16, -28, 14, 6, 9)
    fingers = Union(*[Capsule(x, 0, x, top, 5) for x, top in ((-11, 22), (-1, 28), (9, 24))])
    thumb = Capsule(14, -6, 26, 8, 5)
    return palm | fingers | thumb


def marks_icon():
    # two crosses, the one where more fell drawn bigger
    def x(cx, cy, s):
        return Capsule(cx - s, cy - s, cx + s, cy + s, 5) | Capsule(cx - s, cy + s, cx + s, cy - s, 5)
    return x(-10, 8, 13) | x(20, -18, 7)


def ghost_icon():
    head = Circle(0, 6, 22)
    skirt = Polygon([(-22, 6), (22, 6), (22, -26), (11, -16), (0, -26), (-11, -16), (-22, -26)])
    return (head | skirt) - Circle(-8, 8, 5) - Circle(9, 8, 5)


def hint_icon():
    bulb = Circle(0, 8, 20)
    neck = Box(-9, -20, 9, -6, 3)
    rays = Union(*[Capsule(0, 34, 0, 40, 2.5).rotated(a, 0, 8) for a in (-50, 0, 50)])
    return (bulb | neck | rays) - Box(-10, -14, 10, -11)


def resume_icon():
    loop = arc(0, 0, 24, 60, 350, 5)
    head = Polygon([(10, 30), (28, 14), (6, 10)]).grow(2)
    play = Polygon([(-7, -11), (-7, 11), (11, 0)]).grow(2)
    return loop | head.moved(-6, 0) | play


for _name, _icon in (('speed', speed_icon), ('hand', hand_icon), ('marks', marks_icon), ('ghost', ghost_icon),
                     ('hint', hint_icon), ('resume', resume_icon)):
    ui.ICONS[_name] = _icon
    ui.ui('btn_' + _name, 128, 128, note='settings row icon')(lambda c, n=_name: ui._menu(c, n))


@sprite('death_mark', 24, 24, note='where the player died before; 0.375 units, drawn faint or strong')
def death_mark(c):
    def x(s, r):
        return Capsule(-s, -s, s, s, r) | Capsule(-s, s, s, -s, r)
    c.fill(x(0.11, 0.06), FLAG_DARK)
    c.fill(x(0.11, 0.035), FLAG)

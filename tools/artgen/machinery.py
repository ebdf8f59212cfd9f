"""Moving and switching level pieces that world.py does not draw: the bomb platform
and its blast, the coin that turns out spiked, the belt that runs left."""
from common import sprite, INK, INK_HI, INK_LO, COIN, COIN_EDGE, FLAG, FLAG_DARK, BOX, WHITE
from raster import Box, Circle, Union, star, polyline


@sprite('platform_bomb', 192, 28, slice=(16, 0, 16, 0), note='bomb platform, 3 units; its timer is drawn over it')
def platform_bomb(c):
    half = 1.48
    body = Box(-half, -0.2, half, 0.2, 0.12)
    c.fill(body, INK)
    c.fill(Box(-half, 0.08, half, 0.2, 0.12) & body, INK_HI)
    # warning band: the one thing that tells it from an ordinary platform
    stripes = Union(*[polyline([(x - 0.09, -0.16), (x + 0.09, 0.16)], 0.05) for x in (-0.9, -0.6, 0.6, 0.9)])
    c.fill(stripes & Box(-half + 0.2, -0.16, half - 0.2, 0.05), FLAG)


@sprite('blast', 96, 96, group='efx', note='explosion of the bomb platform')
def blast(c):
    c.fill(star(0, 0, 0.72, 0.4, 9, 90), FLAG)
    c.fill(star(0, 0, 0.5, 0.28, 9, 110), BOX)
    c.fill(Circle(0, 0, 0.2), WHITE)


@sprite('coin_spiked', 40, 40, note='the coin trap sprung: spikes round a coin')
def coin_spiked(c):
    c.fill(star(0, 0, 0.31, 0.2, 10, 90), INK)
    c.fill(Circle(0, 0, 0.2), COIN_EDGE)
    c.fill(Circle(0, 0, 0.15), COIN)
    c.fill(Circle(0, 0, 0.06), FLAG_DARK)



def _conveyor_left(c, phase):
    # The belt that runs toward -x: chevrons point left and step left.
    c.fill(Box(-0.52, -0.25, 0.52, 0.25), INK)
    c.fill(Box(-0.52, 0.19, 0.52, 0.25), INK_HI)
    c.fill(Box(-0.52, -0.25, 0.52, -0.19), INK_LO)
    belt = Box(-0.5, -0.16, 0.5, 0.16)
    chev = []
    for k in range(-2, 4):
        x = 0.5 - k * 0.5 - phase * 0.5
        chev.append(polyline([(x + 0.07, 0.1), (x - 0.05, 0.0), (x + 0.07, -0.1)], 0.035))
    c.fill(Union(*chev) & belt, BOX)


for _i in range(4):
    sprite('conveyor_left_%d' % (_i + 1), 64, 32,
           note='conveyor tile running left, frame %d of 4' % (_i + 1))(lambda c, p=_i / 4.0: _conveyor_left(c, p))

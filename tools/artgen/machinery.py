"""Moving and switching level pieces that world.py does not draw: the bomb platform
and its blast, the coin that turns out spiked."""
from common import sprite, INK, INK_HI, COIN, COIN_EDGE, FLAG, FLAG_DARK, BOX, WHITE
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


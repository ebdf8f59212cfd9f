"""Palette and the sprite registry shared by the sprite modules."""

# ART.md palette, plus a few derived shades (darker or lighter steps of the same hues).
PAPER = '#F3E6CC'       # background
BAND = '#E8D7B5'        # distance band
INK = '#2E2A26'         # ground, blocks, spikes, player
INK_HI = '#4A433C'      # lighter step of ink, for edges and highlights
INK_LO = '#1F1C19'      # darker step of ink, for parts behind
MORTAR = '#5B534A'
BOX = '#E8A33D'         # item boxes, UI accent
BOX_EDGE = '#B67A22'
BOX_DARK = '#8A5C1A'
COIN = '#F5C542'
COIN_EDGE = '#C99A1E'
FLAG = '#D9483B'
FLAG_DARK = '#A8352B'
WHITE = '#FFFFFF'
SHADE = '#D8CFC0'       # cloud shade
WALKER = '#6B8F3A'
WALKER_DARK = '#56742D'
WALKER_LIGHT = '#8AAE55'
FLYER = '#8B5FBF'
FLYER_DARK = '#6F4A9E'
BOSS = '#C8553D'
BOSS_DARK = '#9E3F2C'
GREY = '#8A8178'
GREY_DARK = '#6A5F55'

WORLD_PPU = 64          # texture pixels per world unit for level pieces
UI_PPU = 1              # UI sprites: one texture pixel per virtual UI unit

SPRITES = []            # registration order is the manifest and contact-sheet order


class SpriteDef:
    def __init__(self, name, w, h, ppu, pivot, group, slice_, draw, note):
        self.name, self.w, self.h, self.ppu = name, w, h, ppu
        self.pivot, self.group, self.slice, self.draw, self.note = pivot, group, slice_, draw, note


def sprite(name, w, h, ppu=WORLD_PPU, pivot=(0.5, 0.5), group='world', slice=None, note=None):
    """Register a draw function. It draws in the sprite's local units (ppu texture pixels
    per unit), y up, with the origin at the pivot."""
    def deco(fn):
        add(name, w, h, fn, ppu, pivot, group, slice, note)
        return fn
    return deco


def add(name, w, h, draw, ppu=WORLD_PPU, pivot=(0.5, 0.5), group='world', slice=None, note=None):
    if any(s.name == name for s in SPRITES):
        raise ValueError('duplicate sprite ' + name)
    SPRITES.append(SpriteDef(name, w, h, ppu, pivot, group, slice, draw, note))

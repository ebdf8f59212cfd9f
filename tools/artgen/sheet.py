"""Contact sheet: every sprite on the background colour, framed, with its pivot marked
and its name printed in a tiny built-in font."""
import math

import raster
from common import PAPER, BAND

CELL = 168
COLS = 10
LABEL = 16

_FONT = {
    'A': '010101111101101', 'B': '110101110101110', 'C': '011100100100011', 'D': '110101101101110',
    'E': '111100110100111', 'F': '111100110100100', 'G': '011100101101011', 'H': '101101111101101',
    'I': '111010010010111', 'J': '001001001101010', 'K': '101101110101101', 'L': '100100100100111',
    'M': '101111111101101', 'N': '110101101101101', 'O': '010101101101010', 'P': '110101110100100',
    'Q': '010101101110011', 'R': '110101110101101', 'S': '011100010001110', 'T': '111010010010010',
    'U': '101101101101111', 'V': '101101101101010', 'W': '101101111111101', 'X': '101101010101101',
    'Y': '101101010010010', 'Z': '111001010100111', '0': '111101101101111', '1': '010110010010111',
    '2': '110001010100111', '3': '110001010001110', '4': '101101111001001', '5': '111100110001110',
    '6': '011100111101111', '7': '111001010010010', '8': '111101111101111', '9': '111101111001110',
    '_': '000000000000111', '-': '000000111000000', ' ': '000000000000000',
}


def _rgb(h):
    return tuple(int(v * 255 + 0.5) for v in raster.hex_rgb(h))


def _fit(w, h):
    m = max(w, h)
    if m <= 64:
        return 2, 1          # small sprites shown doubled
    if m > CELL - 8:
        return 1, int(math.ceil(m / (CELL - 8.0)))
    return 1, 1


def write(sprites, images, path):
    cells = []
    for s, rgba in zip(sprites, images):
        up, down = _fit(s.w, s.h)
        cells.append((s, rgba, up, down, s.w * up // down, s.h * up // down))
    rows = [cells[i:i + COLS] for i in range(0, len(cells), COLS)]
    heights = [max(c[5] for c in r) + LABEL + 12 for r in rows]
    W, H = CELL * COLS, sum(heights)
    img = bytearray(_rgb(PAPER) * (W * H))

    def put(x, y, rgb):
        if 0 <= x < W and 0 <= y < H:
            img[(y * W + x) * 3:(y * W + x) * 3 + 3] = bytes(rgb)

    band = _rgb(BAND)
    ink = _rgb('#2E2A26')
    pivot = (230, 40, 160)
    top = 0
    for row, rh in zip(rows, heights):
        for col, (s, rgba, up, down, dw, dh) in enumerate(row):
            x0 = col * CELL + (CELL - dw) // 2
            y0 = top + 4
            for y in range(-1, dh + 1):
                put(x0 - 1, y0 + y, band)
                put(x0 + dw, y0 + y, band)
            for x in range(-1, dw + 1):
                put(x0 + x, y0 - 1, band)
                put(x0 + x, y0 + dh, band)
            scaled = _resample(s.w, s.h, rgba, up, down)
            for y in range(dh):
                row = (y0 + y) * W
                for x in range(dw):
                    j = (y * dw + x) * 4
                    a = scaled[j + 3]
                    if a == 0:
                        continue
                    i = (row + x0 + x) * 3
                    if a == 255:
                        img[i:i + 3] = scaled[j:j + 3]
                    else:
                        k = a / 255.0
                        for q in range(3):
                            img[i + q] = int(scaled[j + q] * k + img[i + q] * (1 - k) + 0.5)
            px = x0 + int(s.pivot[0] * dw)
            py = y0 + int((1 - s.pivot[1]) * dh)
            for d in range(-2, 3):
                put(px + d, py, pivot)
                put(px, py + d, pivot)
            _text(put, s.name.upper()[:CELL // 8], col * CELL + 4, y0 + dh + 6, ink)
        top += rh

    rgba = bytearray(W * H * 4)
    for k in range(3):
        rgba[k::4] = img[k::3]
    rgba[3::4] = b'\xff' * (W * H)
    with open(path, 'wb') as f:
        f.write(raster.png_bytes(W, H, bytes(rgba)))


def _resample(w, h, rgba, up, down):
    """Nearest-neighbour enlargement by up, or box-filter reduction by down."""
    if up == 1 and down == 1:
        return rgba
    if up > 1:
        out = bytearray()
        for y in range(h * up):
            row = rgba[(y // up) * w * 4:(y // up + 1) * w * 4]
            for x in range(w):
                out += row[x * 4:x * 4 + 4] * up
        return bytes(out)
    dw, dh = w // down, h // down
    out = bytearray(dw * dh * 4)
    for y in range(dh):
        for x in range(dw):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(y * down, (y + 1) * down):
                for sx in range(x * down, (x + 1) * down):
                    j = (sy * w + sx) * 4
                    a = rgba[j + 3]
                    for k in range(3):
                        acc[k] += rgba[j + k] * a
                    acc[3] += a
            i = (y * dw + x) * 4
            if acc[3]:
                for k in range(3):
                    out[i + k] = int(acc[k] / acc[3] + 0.5)
                out[i + 3] = int(acc[3] / (down * down) + 0.5)
    return bytes(out)


def _text(put, text, x, y, rgb):
    for ch in text:
        g = _FONT.get(ch, _FONT[' '])
        for i, bit in enumerate(g):
            if bit == '1':
                gx, gy = x + (i % 3) * 2, y + (i // 3) * 2
                for dx in (0, 1):
                    for dy in (0, 1):
                        put(gx + dx, gy + dy, rgb)
        x += 8


# ---------------------------------------------------------------- scene preview
def _scaled(s, rgba, f):
    """Premultiplied float RGBA of the sprite resampled by factor f (box filter)."""
    dw, dh = max(1, int(round(s.w * f))), max(1, int(round(s.h * f)))
    out = [0.0] * (dw * dh * 4)
    for y in range(dh):
        sy0, sy1 = int(y / f), max(int(y / f) + 1, int((y + 1) / f))
        for x in range(dw):
            sx0, sx1 = int(x / f), max(int(x / f) + 1, int((x + 1) / f))
            acc = [0.0, 0.0, 0.0, 0.0]
            n = 0
            for sy in range(sy0, min(sy1, s.h)):
                for sx in range(sx0, min(sx1, s.w)):
                    j = (sy * s.w + sx) * 4
                    a = rgba[j + 3] / 255.0
                    acc[0] += rgba[j] / 255.0 * a
                    acc[1] += rgba[j + 1] / 255.0 * a
                    acc[2] += rgba[j + 2] / 255.0 * a
                    acc[3] += a
                    n += 1
            if n:
                i = (y * dw + x) * 4
                for k in range(4):
                    out[i + k] = acc[k] / n
    return dw, dh, out


def scene(sprites, images, path):
    """A level-like scene at play scale (16:9, camera size 5, 64 px per world unit),
    with the thumb buttons over it: a check that the pieces' sizes agree."""
    by = {s.name: (s, im) for s, im in zip(sprites, images)}
    W, H, ppw = 1138, 640, 64.0
    c = raster.Canvas(W, H)
    px = c.px
    pr, pg, pb = raster.hex_rgb(PAPER)
    for i in range(W * H):
        px[i * 4:i * 4 + 4] = [pr, pg, pb, 1.0]

    def put(name, x, y, scale=1.0, ui=False):
        if name not in by:
            return
        s, rgba = by[name]
        if ui:
            f = (H / 800.0) / s.ppu
            cx, cy = W / 2 + x * H / 800.0, H / 2 - y * H / 800.0
        else:
            f = ppw * scale / s.ppu
            cx, cy = W / 2 + x * ppw, H / 2 - y * ppw
        dw, dh, img = _scaled(s, rgba, f)
        ox, oy = int(round(cx - s.pivot[0] * dw)), int(round(cy - (1 - s.pivot[1]) * dh))
        for yy in range(dh):
            ty = oy + yy
            if not 0 <= ty < H:
                continue
            for xx in range(dw):
                tx = ox + xx
                j = (yy * dw + xx) * 4
                a = img[j + 3]
                if a <= 0 or not 0 <= tx < W:
                    continue
                i = (ty * W + tx) * 4
                for k in range(3):
                    px[i + k] = img[j + k] + px[i + k] * (1 - a)

    for x in range(-10, 12, 4):
        put('bg_band', x, -2.5)
    put('cloud_small', -5.0, 3.2)
    put('cloud_small', 5.5, 3.6)
    put('cloud_face', 1.0, 2.2)
    for x in range(-9, 10):
        if x in (5, 6):
            continue
        put('ground_top' if x not in (-9, 4, 7) else ('ground_top_right' if x == 4 else 'ground_top_left'), x, -3)
        put('ground', x, -4)
        put('ground', x, -5)
    for x in (5, 6):
        put('spikes', x, -4)
    put('item_box', -3, 0)
    put('brick', -4, 0)
    put('brick', -2, 0)
    for x in (-1.0, -0.2, 0.6):
        put('coin', x, -0.8)
    put('item_grow', -3, 1.0)
    put('skin0_preview', -6.5, -2.5, 0.5)
    put('skin4_preview', -7.6, -2.5, 0.5)
    put('enemy_walker', -1.0, -2.5, 1.25)
    put('enemy_shell', 1.2, -2.5, 0.5)
    put('enemy_flyer', 3.0, 0.6, 1.0)
    put('pipe_body', 2.9, -2.0)
    put('pipe_lip', 2.9, -1.25)
    put('flag_full', 8.0, -2.5)
    put('platform', 5.5, -1.0)
    put('btn_left', -711 + 24 + 64, -400 + 24 + 64, ui=True)
    put('btn_right', -711 + 24 + 64 + 150, -400 + 24 + 64, ui=True)
    put('btn_jump', 711 - 24 - 64, -400 + 24 + 64, ui=True)
    put('btn_pause', 0, 400 - 24 - 64, ui=True)
    rgba = c.rgba_bytes(bleed=False)
    with open(path, 'wb') as f:
        f.write(raster.png_bytes(W, H, rgba))


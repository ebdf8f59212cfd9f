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

#!/usr/bin/env python3
"""Draws the program's two images from scratch; nothing is copied.

assets/daffodils.bmp  a pale, photograph-like picture of daffodils, 531 x 325,
                      8 bits per pixel with a 256-colour palette, 150 dpi
assets/daffodils@2x.bmp  the same drawing at twice the resolution, for screens
                      with a device pixel ratio of 2
assets/icon.png       a 32 x 32 icon of a small cartoon engineer in a hard hat,
                      16 colours of the standard palette, one index transparent
assets/icon-64.png    the same icon with every pixel doubled
assets/icon.svg       the same pixels as squares, for any size
assets/icon.ico       the same icon as a Windows icon at every size Windows asks
                      for: first at 32 x 32, 4 bits per pixel with the
                      16-colour palette and a 1-bit transparency mask; then
                      drawings of their own on the pixel grid at 16 and 24,
                      and 48, 64 and 256 as the 24 and the 32 with every pixel
                      doubled or multiplied by eight, in 32-bit colour

Only the standard library is used. Run it from the project root; the output is
deterministic.
"""
import math
import random
import struct
import zlib

W, H = 531, 325


def clamp(v, lo=0.0, hi=255.0):
    return lo if v < lo else hi if v > hi else v


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0] for _ in range(w * h)]

    def blend(self, x, y, colour, alpha):
        if 0 <= x < self.w and 0 <= y < self.h and alpha > 0:
            p = self.px[y * self.w + x]
            a = min(alpha, 1.0)
            for i in range(3):
                p[i] += (colour[i] - p[i]) * a


def background(c, k):
    rnd = random.Random(7)
    blobs = [(rnd.uniform(0, W) * k, rnd.uniform(0, H) * k, rnd.uniform(30, 90) * k,
              rnd.choice([(120, 150, 90), (150, 175, 120), (95, 125, 80), (175, 190, 150)])) for _ in range(26)]
    for y in range(c.h):
        t = y / c.h
        base = (150 - 40 * t, 172 - 30 * t, 140 - 50 * t)
        for x in range(c.w):
            r, g, b = base
            for bx, by, br, col in blobs:
                d2 = ((x - bx) ** 2 + (y - by) ** 2) / (br * br)
                if d2 < 1.0:
                    w = (1 - d2) ** 2 * 0.5
                    r += (col[0] - r) * w
                    g += (col[1] - g) * w
                    b += (col[2] - b) * w
            c.px[y * c.w + x] = [r, g, b]


def stroke(c, points, width, colour):
    """A soft line through the points."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for s in range(steps + 1):
            t = s / steps
            cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            rr = width / 2
            for y in range(int(cy - rr - 1), int(cy + rr + 2)):
                for x in range(int(cx - rr - 1), int(cx + rr + 2)):
                    d = math.hypot(x - cx, y - cy)
                    c.blend(x, y, colour, clamp(rr - d + 0.5, 0, 1) * 0.6)


def curve(x0, y0, x1, y1, bend, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        mx = (x0 + x1) / 2 + bend
        my = (y0 + y1) / 2
        x = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mx + t * t * x1
        y = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * my + t * t * y1
        pts.append((x, y))
    return pts


def ellipse(c, cx, cy, rx, ry, angle, colour, shade=0.0):
    ca, sa = math.cos(angle), math.sin(angle)
    ext = int(max(rx, ry)) + 2
    for y in range(int(cy) - ext, int(cy) + ext + 1):
        for x in range(int(cx) - ext, int(cx) + ext + 1):
            dx, dy = x - cx, y - cy
            u = (dx * ca + dy * sa) / rx
            v = (-dx * sa + dy * ca) / ry
            r = math.sqrt(u * u + v * v)
            if r < 1.08:
                k = 1 - shade * r
                col = (colour[0] * k, colour[1] * k, colour[2] * k)
                c.blend(x, y, col, clamp((1.08 - r) * 6, 0, 1))


def daffodil(c, cx, cy, size, turn):
    for i in range(6):
        a = turn + i * math.pi / 3
        px, py = cx + math.cos(a) * size * 0.55, cy + math.sin(a) * size * 0.55
        ellipse(c, px, py, size * 0.62, size * 0.3, a, (250, 236, 130), shade=0.18)
    ellipse(c, cx, cy, size * 0.38, size * 0.38, 0, (238, 178, 48), shade=0.25)
    ellipse(c, cx, cy, size * 0.2, size * 0.2, 0, (196, 128, 30), shade=0.2)
    ellipse(c, cx, cy, size * 0.08, size * 0.08, 0, (120, 100, 40))


def picture(k=1):
    """The drawing at k times the picture's pixel size."""
    c = Canvas(W * k, H * k)
    background(c, k)
    rnd = random.Random(11)
    for _ in range(40):
        x0 = rnd.uniform(0, W)
        pts = curve(x0, H + 5, x0 + rnd.uniform(-60, 60), rnd.uniform(110, 260), rnd.uniform(-40, 40))
        stroke(c, [(x * k, y * k) for x, y in pts], rnd.uniform(3, 7) * k, (70, 120, 55))
    flowers = [(24, 52, 24, 0.3, 300), (30, 128, 19, 0.9, 300), (108, 82, 28, 0.1, 330), (182, 150, 24, 0.6, 330),
               (262, 70, 30, 0.2, 330), (344, 128, 26, 0.5, 330), (420, 64, 27, 0.8, 330), (488, 140, 24, 0.4, 330),
               (140, 228, 22, 0.7, 330), (300, 222, 23, 0.05, 330), (452, 236, 21, 0.3, 330)]
    for x, y, s, turn, bottom in flowers:
        stroke(c, [(px * k, py * k) for px, py in curve(x, bottom + 30, x, y + s * 0.4, 8)], 4 * k, (80, 125, 60))
    for x, y, s, turn, bottom in flowers:
        daffodil(c, x * k, y * k, s * k, turn)
    # Washed out, with a little grain, like an old faded print.
    rnd = random.Random(3)
    for p in c.px:
        g = rnd.gauss(0, 4)
        for i in range(3):
            p[i] = clamp(p[i] + (255 - p[i]) * 0.5 + g)
    return c


BAYER = [[0, 8, 2, 10], [12, 4, 14, 6], [3, 11, 1, 9], [15, 7, 13, 5]]


def write_bmp(c, path, dpi=150):
    levels = (8, 8, 4)
    palette = []
    for r in range(8):
        for g in range(8):
            for b in range(4):
                palette.append((round(r * 255 / 7), round(g * 255 / 7), round(b * 255 / 3)))
    w, h = c.w, c.h
    stride = (w + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            p = c.px[y * w + x]
            th = (BAYER[y % 4][x % 4] + 0.5) / 16
            idx = []
            for i, n in enumerate(levels):
                v = p[i] / 255 * (n - 1)
                q = int(v)
                if v - q > th and q < n - 1:
                    q += 1
                idx.append(q)
            row[x] = idx[0] * 32 + idx[1] * 4 + idx[2]
        rows.append(bytes(row))
    pixels = b"".join(rows) + b"\0\0"  # two bytes of padding after the pixel array
    offset = 14 + 40 + 256 * 4
    ppm = round(dpi / 0.0254)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, stride * h, ppm, ppm, 256, 0)
    pal = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    with open(path, "wb") as f:
        f.write(header + info + pal + pixels)


VGA = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
       (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255), (255, 0, 255),
       (0, 255, 255), (255, 255, 255)]
TRANSPARENT = 13  # magenta is not used in the drawing

# A small engineer in a yellow hard hat, drawn pixel by pixel.
# . transparent  k black  y yellow  o olive  w white  s silver  g grey
# b blue  n navy  r red  m maroon  c dark cyan
ICON = """
................................
...........oooooooooo...........
.........ooyyyyyyyyyyoo.........
........oyyyyywwyyyyyyyo........
.......oyyyyyywwyyyyyyyyo.......
.......oyyyyyyyyyyyyyyyyo.......
.....ooooooooooooooooooooooo....
.....oyyyyyyyyyyyyyyyyyyyyyo....
......kkwwwwwwwwwwwwwwwwwkk.....
.......kwwwwwwwwwwwwwwwwwk......
.......kwwkkwwwwwwwwkkwwwk......
.......kwwkkwwwwwwwwkkwwwk......
.......kwwwwwwwwwwwwwwwwwk......
.......kwrrwwwwwwwwwwwrrwk......
.......kwwwwkwwwwwwkwwwwwk......
........kwwwwkkkkkkwwwwwk.......
.........kkwwwwwwwwwwwkk........
...........kkkkkkkkkkk..........
.........ccccccbbcccccc.........
.......ccbbbbbbbbbbbbbbcc.......
......cbbbbbbbbbbbbbbbbbbc......
.....cbbcbbbbbbbbbbbbbbcbbc.....
....wwbbcbbbbbbssbbbbbbcbbww....
....wwwbcbbbbbbssbbbbbbcbwww....
.....ww.cbbbbbbbbbbbbbbc.ww.....
........cnnnnnnnnnnnnnnc........
........cnnnnnnccnnnnnnc........
........cnnnnnc..cnnnnnc........
........cnnnnnc..cnnnnnc........
........cnnnnnc..cnnnnnc........
.......kkkkkkkk..kkkkkkkk.......
.......kkkkkkkk..kkkkkkkk.......
"""
# The same figure drawn anew on the small grids, pixel by pixel, so that it
# stays as crisp as at 32 (a smoothed copy of the 32 turns grey at the edges).
ICON24 = """
........................
........oooooooo........
......ooyyyyyyyyoo......
.....oyyyyywwyyyyyo.....
.....oyyyyyyyyyyyyo.....
...oooooooooooooooooo...
....kkwwwwwwwwwwwwkk....
.....kwwkkwwwwkkwwk.....
.....kwwkkwwwwkkwwk.....
.....kwrrwwwwwwrrwk.....
.....kwwwkwwwwkwwwk.....
......kwwwkkkkwwwk......
.......kkwwwwwwkk.......
.........kkkkkk.........
......cccccbbccccc......
.....cbbbbbbbbbbbbc.....
...wwcbbbbbssbbbbbcww...
...wwcbbbbbssbbbbbcww...
.....cbbbbbbbbbbbbc.....
......cnnnnnnnnnnc......
......cnnnnccnnnnc......
......cnnnc..cnnnc......
.....kkkkkk..kkkkkk.....
........................
"""
ICON16 = """
................
.....oooooo.....
....oyyyyyyo....
..oooooooooooo..
...kwwwwwwwwk...
...kwkwwwwkwk...
...kwrwwwwrwk...
....kwwkkwwk....
.....kkkkkk.....
....ccbbbbcc....
..wwcbbssbbcww..
....cbbbbbbc....
....cnnnnnnc....
....cnnccnnc....
...kkkk..kkkk...
................
"""
ICON_KEYS = {"k": 0, "m": 1, "o": 3, "n": 4, "c": 6, "s": 7, "g": 8, "r": 9, "y": 11, "b": 12, "w": 15,
             ".": TRANSPARENT}


def icon_rows(drawing=ICON, size=32):
    rows = [r for r in drawing.strip("\n").split("\n")]
    assert len(rows) == size and all(len(r) == size for r in rows), [len(r) for r in rows]
    return rows


def grid_rgba(rows, k=1):
    """A drawing on the pixel grid, each pixel k x k, in colours with alpha."""
    out = []
    for r in rows:
        line = []
        for ch in r:
            pixel = (0, 0, 0, 0) if ch == "." else tuple(VGA[ICON_KEYS[ch]]) + (255,)
            line += [pixel] * k
        out += [line] * k
    return out


def write_icon(path, k=1):
    rows = [r for r in icon_rows() for _ in range(k)]
    rows = ["".join(ch * k for ch in r) for r in rows]
    n = 32 * k
    raw = b""
    for r in rows:
        line = bytearray([0])
        for x in range(0, n, 2):
            line.append(ICON_KEYS[r[x]] << 4 | ICON_KEYS[r[x + 1]])
        raw += bytes(line)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    trns = bytes(0 if i == TRANSPARENT else 255 for i in range(TRANSPARENT + 1))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", n, n, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in VGA))
    png += chunk(b"tRNS", trns)
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def png_rgba(pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp_rgba(pixels):
    """A 32-bit icon image: colours with their alpha, and the AND mask set
    where a pixel is fully transparent; rows bottom-up."""
    size = len(pixels)
    colours = b"".join(bytes((p[2], p[1], p[0], p[3])) for row in reversed(pixels) for p in row)
    stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(pixels):
        bits = 0
        for p in row:
            bits = bits << 1 | (1 if p[3] == 0 else 0)
        bits <<= stride * 8 - size
        mask += bits.to_bytes(stride, "big")
    header = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(colours) + len(mask), 0, 0, 0, 0)
    return header + colours + mask


def write_icon_ico(path):
    """The Windows icon: first the program's own 32 x 32 image, 4-bit colours (the
    transparent pixels black) and an AND mask that is set where the icon is
    transparent, rows bottom-up; then every size Windows asks for, for small
    lists and for screens at 125 % and more: 16 and 24 drawn on their own
    grids, 48 and 64 as the 24 and the 32 doubled, 256 as the 32 eightfold
    (32-bit colour with alpha; the largest as a PNG, as Windows keeps it)."""
    rows = icon_rows()
    colours = b""
    mask = b""
    for r in reversed(rows):
        keys = [0 if ch == "." else ICON_KEYS[ch] for ch in r]
        colours += bytes(keys[x] << 4 | keys[x + 1] for x in range(0, 32, 2))
        bits = 0
        for ch in r:
            bits = bits << 1 | (1 if ch == "." else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in VGA[:16])
    header = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(colours) + len(mask), 0, 0, 16, 0)
    images = [(32, 16, 4, header + palette + colours + mask)]
    small = icon_rows(ICON16, 16)
    middle = icon_rows(ICON24, 24)
    for pixels in (grid_rgba(small), grid_rgba(middle), grid_rgba(middle, 2), grid_rgba(rows, 2)):
        images.append((len(pixels), 0, 32, bmp_rgba(pixels)))
    images.append((256, 0, 32, png_rgba(grid_rgba(rows, 8))))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, count, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, count, 0, 1, bits, len(data), offset)
        offset += len(data)
    with open(path, "wb") as f:
        f.write(directory + b"".join(data for _, _, _, data in images))


def write_icon_svg(path):
    """Each opaque pixel of the icon as a unit square, runs of a colour merged."""
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32" '
             'shape-rendering="crispEdges">']
    for y, r in enumerate(icon_rows()):
        x = 0
        while x < 32:
            key = r[x]
            end = x
            while end < 32 and r[end] == key:
                end += 1
            if key != ".":
                colour = "#%02x%02x%02x" % VGA[ICON_KEYS[key]]
                parts.append('<rect x="%d" y="%d" width="%d" height="1" fill="%s"/>' % (x, y, end - x, colour))
            x = end
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    write_icon("assets/icon.png")
    write_icon("assets/icon-64.png", 2)
    write_icon_svg("assets/icon.svg")
    write_icon_ico("assets/icon.ico")
    write_bmp(picture(), "assets/daffodils.bmp")
    write_bmp(picture(2), "assets/daffodils@2x.bmp", dpi=300)

#!/usr/bin/env python3
"""Draws sensor.bmp, the sensor type dialog's picture: a toothed wheel with
one missing tooth, the sensor facing it, and the tooth signal below with the
falling edges (inductive sensor) in blue and the rising edges (Hall effect
sensor) in red. 265 x 265 pixels, 8 bits per pixel. Run it in this folder."""
import math
import struct

W = H = 265
WHITE, BLACK, GREY, BLUE, RED, STEEL = range(6)
PALETTE = [(255, 255, 255), (0, 0, 0), (160, 160, 160), (30, 60, 220), (220, 40, 40), (110, 120, 135)]
PALETTE += [(0, 0, 0)] * (256 - len(PALETTE))

px = [[WHITE] * W for _ in range(H)]


def put(x, y, c):
    if 0 <= x < W and 0 <= y < H:
        px[y][x] = c


def rect(x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            put(x, y, c)


# The wheel: 36 teeth, one missing, centre (110, 100).
cx, cy, r_root, r_tip = 110, 100, 70, 84
for y in range(H):
    for x in range(W):
        dx, dy = x - cx, y - cy
        d = math.hypot(dx, dy)
        if d <= r_root:
            put(x, y, STEEL if d > 14 else GREY)
        elif d <= r_tip:
            a = (math.degrees(math.atan2(dy, dx)) + 360.0) % 360.0
            tooth = int(a // 10)
            if tooth != 0 and (a % 10.0) < 5.0:
                put(x, y, STEEL)

# The sensor: a body pointing at the teeth from the right, and its cable.
rect(cx + r_tip + 6, cy - 7, cx + r_tip + 46, cy + 7, BLACK)
rect(cx + r_tip + 47, cy - 2, W - 8, cy + 2, GREY)

# The tooth signal: high on a tooth, low in a gap; edges marked.
base, top = 240, 212
x = 12
level = top
rect(10, base + 4, W - 10, base + 4, GREY)
while x < W - 20:
    rect(x, level, x + 11, level + 1, BLACK)
    x += 12
    nxt = base if level == top else top
    colour = BLUE if level == top else RED
    rect(x - 1, min(level, nxt), x, max(level, nxt) + 1, colour)
    level = nxt

rows = b"".join(bytes(px[y]) + b"\0" * ((4 - W % 4) % 4) for y in reversed(range(H)))
palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
offset = 14 + 40 + len(palette)
header = b"BM" + struct.pack("<IHHI", offset + len(rows), 0, 0, offset)
info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 0, len(rows), 2835, 2835, 256, 0)
with open("sensor.bmp", "wb") as f:
    f.write(header + info + palette + rows)

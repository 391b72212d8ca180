#!/usr/bin/python3
"""Writes search.avi, the free address search's animation clip (resource 132):
an uncompressed 8-bit clip of 11 frames of 48 x 50 pixels at 7 frames a
second, a lens circling once over a small network of hosts, as the Linux
window draws it. Run it again after changing the picture:
    res/win32/search_clip.py res/win32/search.avi
"""
import math
import struct
import sys

WIDTH, HEIGHT, FRAMES, FRAME_US = 48, 50, 11, 142857
# Palette: 0 background (the control's transparent colour: the first
# pixel), then the drawing's colours.
PALETTE = [(255, 255, 255), (120, 130, 150), (70, 110, 180), (250, 190, 40),
           (30, 40, 70), (90, 60, 30), (40, 40, 40), (200, 230, 255)]
BACK, LINE, HOST, HIT, EDGE, HANDLE, RIM, GLASS = range(8)


def host_centre(column, row):
    return 6.0 + column * 12.0, 8.0 + row * 14.0


def frame(i):
    pixels = [[BACK] * WIDTH for _ in range(HEIGHT)]

    def put(x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            pixels[y][x] = colour

    turn = 2 * math.pi * i / FRAMES
    lx, ly = 24.0 + 12.0 * math.cos(turn), 22.0 + 11.0 * math.sin(turn)
    for row in range(3):
        x0, y0 = host_centre(0, row)
        x1, _ = host_centre(3, row)
        for x in range(int(x0), int(x1) + 1):
            put(x, int(y0), LINE)
    for row in range(3):
        for column in range(4):
            cx, cy = host_centre(column, row)
            hit = math.hypot(cx - lx, cy - ly) < 6.0
            for y in range(int(cy - 3), int(cy + 3) + 1):
                for x in range(int(cx - 3.5), int(cx + 3.5) + 1):
                    edge = y in (int(cy - 3), int(cy + 3)) or x in (int(cx - 3.5), int(cx + 3.5))
                    put(x, y, EDGE if edge else HIT if hit else HOST)
    radius = 7.5
    for y in range(HEIGHT):
        for x in range(WIDTH):
            d = math.hypot(x - lx, y - ly)
            if d <= radius - 1:
                if pixels[y][x] == BACK:
                    pixels[y][x] = GLASS
            elif d <= radius + 1:
                pixels[y][x] = RIM
    rx, ry = lx + radius * math.cos(math.pi / 4), ly + radius * math.sin(math.pi / 4)
    for step in range(15):
        t = step / 2.0
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                put(int(rx + t + dx), int(ry + t + dy), HANDLE)
    # Bottom-up rows, as bitmaps keep them.
    return b"".join(bytes(row) for row in reversed(pixels))


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(tag, data):
    return chunk(b"LIST", tag + data)


def clip():
    size = WIDTH * HEIGHT
    avih = struct.pack("<IIIIIIIIII4I", FRAME_US, size * 7, 0, 0x10, FRAMES, 0, 1, size,
                       WIDTH, HEIGHT, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"DIB ", 0, 0, 0, 0, FRAME_US, 1000000,
                       0, FRAMES, size, 0xFFFFFFFF, 0, 0, 0, WIDTH, HEIGHT)
    bitmap = struct.pack("<IiiHHIIiiII", 40, WIDTH, HEIGHT, 1, 8, 0, size, 0, 0, 256, 0)
    palette = b"".join(struct.pack("BBBB", b, g, r, 0) for r, g, b in PALETTE)
    palette += b"\0" * (4 * (256 - len(PALETTE)))
    header = riff_list(b"hdrl", chunk(b"avih", avih) +
                       riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", bitmap + palette)))
    frames = [chunk(b"00db", frame(i)) for i in range(FRAMES)]
    movi = riff_list(b"movi", b"".join(frames))
    index, offset = b"", 4
    for f in frames:
        index += struct.pack("<4sIII", b"00db", 0x10, offset, len(f) - 8)
        offset += len(f)
    body = b"AVI " + header + movi + chunk(b"idx1", index)
    return b"RIFF" + struct.pack("<I", len(body)) + body


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(clip())

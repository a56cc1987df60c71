# pcx.py -- writes the two kinds of PCX picture the game loads, and reads them back
# the way the game does, so that every file can be checked before it is shipped.
#
# Both kinds are version 5, run-length encoded:
#   - 8 bits per pixel in one plane, the 256 colours after a 12 at the end;
#   - 1 bit per pixel in several planes, the 16 colours in the header.
# Every scan line of every plane is an even number of bytes long, and no run
# crosses the end of a plane's line, so any reader of the format is happy.

import struct


def _rle(line):
    """Run-length code one plane's scan line."""
    out = bytearray()
    i = 0
    n = len(line)
    while i < n:
        v = line[i]
        run = 1
        while i + run < n and run < 63 and line[i + run] == v:
            run += 1
        # A lone byte below 192 stands for itself; everything else needs a
        # count byte in front, since 192 and above would read as a count.
        if run == 1 and v < 192:
            out.append(v)
        else:
            out.append(192 | run)
            out.append(v)
        i += run
    return out


def _header(width, height, bits, planes, bytesperline, palette16):
    head = struct.pack('<BBBBHHHHHH', 10, 5, 1, bits, 0, 0, width - 1, height - 1, 72, 72)
    pal = bytearray(48)
    for k, (r, g, b) in enumerate(palette16[:16]):
        pal[3 * k:3 * k + 3] = bytes((r, g, b))
    head += bytes(pal)
    head += struct.pack('<BBHHHH', 0, planes, bytesperline, 1, width, height)
    head += bytes(128 - len(head))
    assert len(head) == 128
    return head


def write8(path, width, height, pixels, palette):
    """pixels: bytes of width * height colour indexes, row 0 first.
    palette: up to 256 (r, g, b) triples; the rest of the 256 are black."""
    assert len(pixels) == width * height
    bpl = width + (width & 1)
    out = bytearray(_header(width, height, 8, 1, bpl, []))
    pad = bytes(bpl - width)
    for y in range(height):
        out += _rle(pixels[y * width:(y + 1) * width] + pad)
    out.append(12)
    pal = bytearray(768)
    for k, (r, g, b) in enumerate(palette):
        pal[3 * k:3 * k + 3] = bytes((r, g, b))
    out += pal
    with open(path, 'wb') as f:
        f.write(out)


def writeplanar(path, width, height, pixels, palette16, planes=4):
    """pixels: width * height colour indexes below 2 ** planes; the colours go
    in the header, so at most 16 of them."""
    assert len(pixels) == width * height and len(palette16) <= 16
    bpl = (width + 7) // 8
    bpl += bpl & 1
    out = bytearray(_header(width, height, 1, planes, bpl, palette16))
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        for p in range(planes):
            line = bytearray(bpl)
            for x, v in enumerate(row):
                if v >> p & 1:
                    line[x >> 3] |= 0x80 >> (x & 7)
            out += _rle(line)
    with open(path, 'wb') as f:
        f.write(out)


def read(path):
    """Decode a file as the game's loader does: returns (width, height,
    indexes, palette of 256 triples). Bytes past the end of the file read
    as 255, runs are cut at the end of a scan line."""
    with open(path, 'rb') as f:
        data = f.read()
    assert data[0] == 10 and data[1] == 5 and data[2] == 1, path
    bits = data[3]
    xmin, ymin, xmax, ymax = struct.unpack_from('<HHHH', data, 4)
    planes = data[65]
    bpl = struct.unpack_from('<H', data, 66)[0]
    w, h = xmax - xmin + 1, ymax - ymin + 1
    assert bits in (8, 1) and (bits == 1 or planes == 1), path
    length = planes * bpl
    pos = 128

    def byte():
        nonlocal pos
        pos += 1
        return data[pos - 1] if pos - 1 < len(data) else 255

    image = bytearray(w * h)
    for y in range(h):
        line = bytearray()
        while len(line) < length:
            c = byte()
            if c >= 192 and pos <= len(data):
                v = byte()
                line += bytes([v]) * min(c - 192, length - len(line))
            else:
                line.append(c)
        if bits == 8:
            image[y * w:(y + 1) * w] = line[:w]
        else:
            for p in range(min(planes, 8)):
                plane = line[p * bpl:(p + 1) * bpl]
                for x in range(w):
                    if plane[x >> 3] & (0x80 >> (x & 7)):
                        image[y * w + x] |= 1 << p
    if bits == 8:
        tail = data[-768:]
        pal = [tuple(tail[3 * k:3 * k + 3]) for k in range(256)]
    else:
        pal = [tuple(data[16 + 3 * k:19 + 3 * k]) for k in range(16)] + [(0, 0, 0)] * 240
    return w, h, bytes(image), pal

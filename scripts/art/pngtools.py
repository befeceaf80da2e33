"""Small PNG tools (standard library only): find where a picture has ink, keep it RGBA.

rsvg-convert writes 8-bit non-interlaced PNG files: RGBA, or RGB when every pixel is opaque.
This reads those, reports the bounding box of the pixels whose alpha is above 0, and rewrites
an RGB file as RGBA so that every picture of the game has an alpha channel.
"""
import struct
import zlib

_CHANNELS = {0: 1, 2: 3, 4: 2, 6: 4}


def read_png(path):
    """Returns (width, height, channels, rows) where rows is a list of bytes, one per row."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = []
    width = height = channels = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or interlace != 0 or colour not in _CHANNELS:
                raise ValueError(f"{path}: only 8-bit non-interlaced PNG files are read")
            channels = _CHANNELS[colour]
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = zlib.decompress(b"".join(idat))
    stride = width * channels
    bpp = channels
    rows = []
    prior = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:  # Sub
            for i in range(bpp, stride):
                line[i] = (line[i] + line[i - bpp]) & 0xFF
        elif kind == 2:  # Up
            line = bytearray((a + b) & 0xFF for a, b in zip(line, prior))
        elif kind == 3:  # Average
            for i in range(stride):
                left = line[i - bpp] if i >= bpp else 0
                line[i] = (line[i] + ((left + prior[i]) >> 1)) & 0xFF
        elif kind == 4:  # Paeth
            for i in range(stride):
                if i >= bpp:
                    a = line[i - bpp]
                    c = prior[i - bpp]
                else:
                    a = c = 0
                b = prior[i]
                p = a + b - c
                pa = p - a if p > a else a - p
                pb = p - b if p > b else b - p
                pc = p - c if p > c else c - p
                if pa <= pb and pa <= pc:
                    pred = a
                elif pb <= pc:
                    pred = b
                else:
                    pred = c
                line[i] = (line[i] + pred) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: unknown PNG filter {kind}")
        rows.append(bytes(line))
        prior = line
    return width, height, channels, rows


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def alpha_bbox(path):
    """(x0, y0, x1, y1) of the pixels with alpha above 0, x1 and y1 exclusive; None if empty."""
    width, height, channels, rows = read_png(path)
    if channels != 4:
        return (0, 0, width, height)
    x0, y0, x1, y1 = width, height, -1, -1
    for y, row in enumerate(rows):
        alpha = row[3::4]
        if not any(alpha):
            continue
        if y0 == height:
            y0 = y
        y1 = y
        left = next(i for i, a in enumerate(alpha) if a)
        right = width - 1 - next(i for i, a in enumerate(reversed(alpha)) if a)
        x0 = min(x0, left)
        x1 = max(x1, right)
    if y1 < 0:
        return None
    return (x0, y0, x1 + 1, y1 + 1)


def _chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def ensure_rgba(path):
    """Rewrites an RGB or grey PNG file as RGBA (opaque). Returns True if it was rewritten."""
    width, height, channels, rows = read_png(path)
    if channels == 4:
        return False
    raw = bytearray()
    prior = bytes(width * 4)
    for row in rows:
        if channels == 3:
            px = bytearray(width * 4)
            px[0::4] = row[0::3]
            px[1::4] = row[1::3]
            px[2::4] = row[2::3]
            px[3::4] = b"\xff" * width
        else:
            grey = row[0::channels]
            alpha = row[1::2] if channels == 2 else b"\xff" * width
            px = bytearray(width * 4)
            px[0::4] = grey
            px[1::4] = grey
            px[2::4] = grey
            px[3::4] = alpha
        up = bytes((a - b) & 0xFF for a, b in zip(px, prior))
        sub = bytes(px[:4]) + bytes((px[i] - px[i - 4]) & 0xFF for i in range(4, len(px)))
        best = min(((0, bytes(px)), (1, sub), (2, up)),
                   key=lambda fr: sum(v if v < 128 else 256 - v for v in fr[1]))
        raw.append(best[0])
        raw += best[1]
        prior = bytes(px)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + _chunk(b"IHDR", ihdr) +
            _chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + _chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)
    return True

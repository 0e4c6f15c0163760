#!/usr/bin/env python3
"""tests/system/frames.py -- what the screen shows while a test acts, frame by frame

  frames.py step --rect X,Y,W,H --out DIR --name NAME --settle CMD [--tolerance N] -- INPUT...
      Runs INPUT (real input: xdotool, say) while it grabs the rectangle of the X screen as
      fast as the server answers, and keeps every frame that differs from the one before.
      Then, until the picture has changed from before and stays put: runs CMD (a round trip
      to the program, say) and watches on. A kept frame is erased when it has lost the detail
      of the pictures on both sides (less than half of what the poorer of them has: pixels
      that are not the frame's most common colour); each is saved as DIR/NAME-erased-N.png
      and fails the step (exit 1). The picture it ends with is saved as DIR/NAME.png. Prints
      frames= (grabbed), kept=, mixed= (neither the picture before nor the one after, up to
      --tolerance pixels: drawn in pieces), erased=.
      Nothing here waits for a set time: the step ends when the program has answered CMD and
      the picture has changed and then stayed put for a while; a slow machine only makes
      more frames.
  frames.py grab --rect X,Y,W,H --out FILE.png
      One frame.
  frames.py diff A.png B.png [--mask X,Y,W,H]...
      Prints the number of pixels that differ (outside the masks). Reads 8-bit RGB(A) PNGs
      without interlacing: its own, and ImageMagick's.

Only the Python standard library and the X server's own library (libX11) are used.
"""
import collections
import ctypes
import os
import struct
import subprocess
import sys
import time
import zlib

# --- grabbing ----------------------------------------------------------------------------------


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int),
                ("bitmap_pad", ctypes.c_int), ("depth", ctypes.c_int),
                ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int)]


class Screen:
    ZPixmap = 2
    AllPlanes = 0xFFFFFFFF

    def __init__(self):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                     ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XFree.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(None)
        if not self.display:
            sys.exit("frames.py: cannot open the display " + os.environ.get("DISPLAY", "(none)"))
        self.root = self.x.XDefaultRootWindow(self.display)

    def grab(self, rect):
        """The rectangle as rows of 0x00RRGGBB pixels, 4 bytes each (a 24-bit screen)."""
        x, y, w, h = rect
        image = self.x.XGetImage(self.display, self.root, x, y, w, h, self.AllPlanes, self.ZPixmap)
        if not image:
            sys.exit("frames.py: XGetImage failed for %r" % (rect,))
        try:
            i = image.contents
            if i.bits_per_pixel != 32:
                sys.exit("frames.py: a 24-bit screen is needed (32 bits per pixel), not %d" % i.bits_per_pixel)
            raw = ctypes.string_at(i.data, i.bytes_per_line * h)
            return b"".join(raw[r * i.bytes_per_line:r * i.bytes_per_line + 4 * w] for r in range(h))
        finally:
            # What XDestroyImage does for an image of XGetImage: its data, then itself.
            self.x.XFree(image.contents.data)
            self.x.XFree(image)


# --- pictures ----------------------------------------------------------------------------------


def write_png(path, width, height, pixels):
    rows = b"".join(b"\0" + bytes(_rgb_row(pixels, r, width)) for r in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))


def _rgb_row(pixels, r, width):
    row = pixels[r * width * 4:(r + 1) * width * 4]
    out = bytearray(width * 3)
    out[0::3] = row[2::4]
    out[1::3] = row[1::4]
    out[2::3] = row[0::4]
    return out


def read_png(path):
    """Pixels as grab() gives them, from an 8-bit RGB or RGBA PNG without interlacing (ours, or
    ImageMagick's with -define png:color-type=2)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("frames.py: %s is no PNG" % path)
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or color not in (2, 6) or interlace:
                sys.exit("frames.py: %s: only 8-bit RGB(A) PNGs without interlacing" % path)
            step = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * step
    out, prev = bytearray(), bytearray(stride)
    for r in range(height):
        filt, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - step] if i >= step else 0
            b = prev[i]
            c = prev[i - step] if i >= step else 0
            if filt == 1:
                line[i] = (line[i] + a) & 255
            elif filt == 2:
                line[i] = (line[i] + b) & 255
            elif filt == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif filt == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
        px = bytearray(width * 4)
        px[2::4] = line[0::step]
        px[1::4] = line[1::step]
        px[0::4] = line[2::step]
        out += px
    return width, height, bytes(out)


def differing(a, b, width, masks=()):
    """How many pixels of two pictures of one size differ, outside the masks (x, y, w, h)."""
    if a == b:
        return 0
    n = 0
    row = width * 4
    for r in range(len(a) // row):
        ra, rb = a[r * row:(r + 1) * row], b[r * row:(r + 1) * row]
        if ra == rb:
            continue
        for c in range(width):
            if ra[c * 4:c * 4 + 3] != rb[c * 4:c * 4 + 3] and not any(
                    mx <= c < mx + mw and my <= r < my + mh for mx, my, mw, mh in masks):
                n += 1
    return n


# --- commands ----------------------------------------------------------------------------------


def rect_arg(text):
    parts = [int(v) for v in text.split(",")]
    if len(parts) != 4:
        sys.exit("frames.py: a rectangle is X,Y,W,H, not " + text)
    return tuple(parts)


SETTLED_MS = 300          # the picture stays put this long once the program has done its part
GIVE_UP_S = 60            # no change at all by then: the input did nothing
PAUSE_S = 0.002           # between grabs: a few hundred a second, and a core left for the program


def detail(frame):
    """Pixels that are not the frame's most common colour."""
    counts = collections.Counter(memoryview(frame).cast("I"))
    return len(frame) // 4 - counts.most_common(1)[0][1]


def step(args):
    rect, out, name, tolerance = args["rect"], args["out"], args["name"], args["tolerance"]
    screen = Screen()
    width = rect[2]
    before = screen.grab(rect)
    kept, grabbed = [before], 1

    def watch(process=None, still_ms=0):
        """Grabs while the process runs, or until the picture stayed put for still_ms."""
        nonlocal grabbed
        still_since = time.monotonic()
        while (process.poll() is None) if process else (time.monotonic() - still_since) * 1000 < still_ms:
            time.sleep(PAUSE_S)
            frame = screen.grab(rect)
            grabbed += 1
            if frame != kept[-1]:
                kept.append(frame)
                if differing(frame, kept[-2], width) > tolerance:
                    still_since = time.monotonic()
        if process and process.returncode != 0:
            sys.exit("frames.py: %s failed (exit %d)" % (process.args, process.returncode))

    watch(subprocess.Popen(args["input"]))
    start = time.monotonic()
    while True:
        watch(subprocess.Popen(args["settle"], shell=True))
        watch(still_ms=SETTLED_MS)
        if differing(kept[-1], before, width) > tolerance:
            break
        if time.monotonic() - start > GIVE_UP_S:
            write_png(os.path.join(out, name + ".png"), width, rect[3], kept[-1])
            sys.exit("frames.py: %s: the picture did not change within %d s of the input" % (name, GIVE_UP_S))
    after = kept[-1]
    write_png(os.path.join(out, name + ".png"), width, rect[3], after)
    least = min(detail(before), detail(after))
    mixed, erased = 0, []
    for i, frame in enumerate(kept[1:-1], 1):
        if differing(frame, before, width) <= tolerance or differing(frame, after, width) <= tolerance:
            continue
        mixed += 1
        if detail(frame) * 2 < least:
            path = os.path.join(out, "%s-erased-%d.png" % (name, i))
            write_png(path, width, rect[3], frame)
            erased.append(path)
    print("frames=%d kept=%d mixed=%d erased=%d" % (grabbed, len(kept), mixed, len(erased)))
    for path in erased:
        print("erased frame: " + path)
    return 1 if erased else 0


def grab(args):
    rect = args["rect"]
    write_png(args["out"], rect[2], rect[3], Screen().grab(rect))
    return 0


def diff(args):
    (wa, ha, a), (wb, hb, b) = read_png(args["files"][0]), read_png(args["files"][1])
    if (wa, ha) != (wb, hb):
        print("size %dx%d against %dx%d" % (wa, ha, wb, hb))
        return 1
    print(differing(a, b, wa, args["masks"]))
    return 0


def main(argv):
    if not argv or argv[0] not in ("step", "grab", "diff"):
        sys.exit(__doc__)
    command, rest = argv[0], argv[1:]
    args = {"tolerance": 0, "masks": [], "files": []}
    if "--" in rest:
        cut = rest.index("--")
        args["input"], rest = rest[cut + 1:], rest[:cut]
    i = 0
    while i < len(rest):
        opt = rest[i]
        if opt in ("--rect", "--out", "--name", "--tolerance", "--settle", "--mask"):
            value = rest[i + 1]
            i += 2
            if opt == "--rect":
                args["rect"] = rect_arg(value)
            elif opt == "--mask":
                args["masks"].append(rect_arg(value))
            elif opt == "--tolerance":
                args["tolerance"] = int(value)
            else:
                args[opt[2:]] = value
        else:
            args["files"].append(opt)
            i += 1
    return {"step": step, "grab": grab, "diff": diff}[command](args)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

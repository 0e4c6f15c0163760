#!/usr/bin/env python3
"""make_fixtures.py OUTDIR -- the zip test archives, made by the real tools from small inputs.

OUTDIR/src holds the input tree; every archive below is made from it by Info-ZIP zip, 7-Zip or
Python's zipfile, or damaged from one of those. The tests extract and compare byte for byte.
"""
import os
import random
import shutil
import struct
import subprocess
import sys
import time
import zipfile
import zlib

out = os.path.abspath(sys.argv[1])
src = os.path.join(out, "src")
STAMP = time.mktime((2021, 6, 15, 12, 34, 56, 0, 0, -1))   # an even second: DOS times have 2-second steps


def run(args, cwd):
    subprocess.run(args, cwd=cwd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def write(rel, data):
    path = os.path.join(src, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def make_sources():
    rnd = random.Random(6)
    write("hello.txt", b"Hello from Sentinox.\r\n")
    write("empty.txt", b"")
    write("sub/data.bin", bytes(rnd.getrandbits(8) for _ in range(300_000)))
    write("sub/deep/text.txt", b"".join(b"line %06d of the update notes\n" % i for i in range(8000)))
    write("readonly.txt", b"read me, do not write me\n")
    os.makedirs(os.path.join(src, "emptydir"), exist_ok=True)
    for root, dirs, files in os.walk(src):
        for n in files + dirs:
            os.utime(os.path.join(root, n), (STAMP, STAMP))
    os.chmod(os.path.join(src, "readonly.txt"), 0o444)
    big = os.path.join(out, "big")
    os.makedirs(big, exist_ok=True)
    with open(os.path.join(big, "big.bin"), "wb") as f:
        f.write(bytes(rnd.getrandbits(8) for _ in range(3 * 1048576)))
    os.utime(os.path.join(big, "big.bin"), (STAMP, STAMP))


TREE = ["hello.txt", "empty.txt", "readonly.txt", "sub", "emptydir"]


def info_zip(name, *flags, files=TREE, cwd=None):
    path = os.path.join(out, name)
    if os.path.exists(path):
        os.remove(path)
    run(["zip", "-q", "-r", *flags, path, *files], cwd or src)
    return path


def seven_zip(name, *flags, files=TREE):
    path = os.path.join(out, name)
    for f in os.listdir(out):
        if f.startswith(name):
            os.remove(os.path.join(out, f))
    run(["7z", "a", "-tzip", "-bd", *flags, path, *files], src)
    return path


def patch(data, offset, raw):
    return data[:offset] + raw + data[offset + len(raw):]


def central_entries(data):
    """(offset of the central header, name) for each item, found through the end record."""
    end = data.rfind(b"PK\x05\x06")
    count, size, start = struct.unpack_from("<HII", data, end + 10)
    entries, p = [], start
    for _ in range(count):
        n, e, c = struct.unpack_from("<HHH", data, p + 28)
        entries.append((p, data[p + 46:p + 46 + n].decode("latin-1")))
        p += 46 + n + e + c
    return entries


def damaged(base):
    data = open(base, "rb").read()
    entries = dict((name, off) for off, name in central_entries(data))
    text = entries["sub/deep/text.txt"]
    local = struct.unpack_from("<I", data, text + 42)[0]
    crc = struct.unpack_from("<I", data, text + 16)[0] ^ 0x00010000
    bad_crc = patch(patch(data, text + 16, struct.pack("<I", crc)), local + 14, struct.pack("<I", crc))
    open(os.path.join(out, "damaged-crc.zip"), "wb").write(bad_crc)
    # The directory says deflate; the local header says its name is longer than it is.
    n = struct.unpack_from("<H", data, local + 26)[0]
    open(os.path.join(out, "damaged-local.zip"), "wb").write(patch(data, local + 26, struct.pack("<H", n + 7)))
    end = data.rfind(b"PK\x05\x06")
    open(os.path.join(out, "damaged-dirsize.zip"), "wb").write(patch(data, end + 12, struct.pack("<I", len(data) * 2)))
    open(os.path.join(out, "damaged-truncated.zip"), "wb").write(data[:local + 200])
    # A byte flipped in the deflate data of text.txt.
    nlen, elen = struct.unpack_from("<HH", data, local + 26)
    at = local + 30 + nlen + elen + 500
    open(os.path.join(out, "damaged-data.zip"), "wb").write(patch(data, at, bytes([data[at] ^ 0x55])))
    # An SFX-like prefix whose length the offsets do not count.
    open(os.path.join(out, "prefixed.zip"), "wb").write(b"MZ" + bytes(range(256)) * 4 + data)


def python_archives():
    with zipfile.ZipFile(os.path.join(out, "py-mixed.zip"), "w") as z:
        for rel, method in (("hello.txt", zipfile.ZIP_STORED), ("sub/deep/text.txt", zipfile.ZIP_DEFLATED),
                            ("sub/data.bin", zipfile.ZIP_DEFLATED), ("empty.txt", zipfile.ZIP_DEFLATED)):
            z.write(os.path.join(src, rel), rel, compress_type=method)
    with zipfile.ZipFile(os.path.join(out, "py-evil.zip"), "w") as z:
        for name in ("../evil1.txt", "/evil2.txt", "\\evil3.txt", "C:/evil4.txt", "a\\..\\..\\evil5.txt",
                     "sub/../../evil6.txt", "dir:stream.txt", "ok/../..", "CON", "fine.txt"):
            z.writestr(zipfile.ZipInfo(name, (2021, 6, 15, 12, 34, 56)), b"payload of " + name.encode())
    with zipfile.ZipFile(os.path.join(out, "py-empty.zip"), "w"):
        pass
    # zipfile streams to an unseekable file with data descriptors (flag bit 3).
    class Pipe:
        def __init__(self, f): self.f = f
        def write(self, b): return self.f.write(b)
        def flush(self): self.f.flush()
    with open(os.path.join(out, "py-descriptor.zip"), "wb") as f:
        with zipfile.ZipFile(Pipe(f), "w", zipfile.ZIP_DEFLATED) as z:
            for rel in ("hello.txt", "sub/deep/text.txt"):
                z.write(os.path.join(src, rel), rel)
    data = open(os.path.join(out, "py-descriptor.zip"), "rb").read()
    open(os.path.join(out, "damaged-descriptor-nodir.zip"), "wb").write(data[:data.find(b"PK\x01\x02")])
    # Behind a prefix, item 0's local header has zeros where the directory has CRC and sizes.
    open(os.path.join(out, "prefixed-descriptor.zip"), "wb").write(b"MZ" + b"\x90" * 3000 + data)
    with zipfile.ZipFile(os.path.join(out, "py-zip64.zip"), "w", zipfile.ZIP_DEFLATED) as z:
        with z.open("sub/deep/text.txt", "w", force_zip64=True) as w:
            w.write(open(os.path.join(src, "sub/deep/text.txt"), "rb").read())


def split_variants():
    info_zip("split.zip", "-s", "64k")
    adv = os.path.join(out, "advanced")
    os.makedirs(adv, exist_ok=True)
    for f in os.listdir(out):
        if f.startswith("split."):
            n = f.split(".")[1]
            target = "split.zip" if n == "zip" else "split_%03d.zip" % int(n[1:])
            shutil.copy(os.path.join(out, f), os.path.join(adv, target))
    # The same volumes as disks of one spanned set, each under the archive's own name.
    volumes = sorted(f for f in os.listdir(out) if f.startswith("split.z") and f != "split.zip")
    for i, f in enumerate(volumes + ["split.zip"]):
        disk = os.path.join(out, "disk%d" % (i + 1))
        os.makedirs(disk, exist_ok=True)
        shutil.copy(os.path.join(out, f), os.path.join(disk, "span.zip"))


def local_header(name, data, crc, size, method=0, flags=0):
    return struct.pack("<IHHHHHIIIHH", 0x04034B50, 20, flags, method, 0x6000, 0x52CF, crc, len(data), size,
                       len(name), 0) + name


def central_header(name, data, crc, size, offset, method=0, flags=0):
    return struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, 20, 20, flags, method, 0x6000, 0x52CF, crc, len(data), size,
                       len(name), 0, 0, 0, 0, 0x20, offset) + name


def end_record(count, directory, start):
    return struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, count, count, len(directory), start, 0)


def foreign_archives():
    """Archives other tools write, or hostile sites could: UTF-8 names, overlapping and oversized items."""
    stamp = (2021, 6, 15, 12, 34, 56)
    # zipfile sets flag bit 11 for every name outside ASCII.
    with zipfile.ZipFile(os.path.join(out, "py-utf8.zip"), "w") as z:
        for name in ("data/caf\u00e9.txt", "\u00c6r\u00f8/na\u00efve \u20ac.txt", "plain.txt"):
            z.writestr(zipfile.ZipInfo(name, stamp), b"payload of " + name.encode())
    with zipfile.ZipFile(os.path.join(out, "py-utf8-foreign.zip"), "w") as z:
        for name in ("plain.txt", "data/\u4e16\u754c.txt", "data/\u0141\u00f3d\u017a.txt"):
            z.writestr(zipfile.ZipInfo(name, stamp), b"payload of " + name.encode())
    utf8 = os.path.join(out, "utf8src")
    os.makedirs(utf8, exist_ok=True)
    open(os.path.join(utf8, "caf\u00e9.txt"), "wb").write(b"payload of caf\xc3\xa9.txt")
    path = os.path.join(out, "7z-utf8.zip")
    if os.path.exists(path):
        os.remove(path)
    run(["7z", "a", "-tzip", "-bd", "-mcu=on", path, "caf\u00e9.txt"], utf8)
    # Three directory entries over one deflated stream of 1 MiB: each would write it again.
    plain = b"A" * 1048576
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(plain) + packer.flush()
    crc = zlib.crc32(plain)
    body = local_header(b"one.txt", packed, crc, len(plain), method=8) + packed
    directory = b"".join(central_header(n, packed, crc, len(plain), 0, method=8) for n in (b"one.txt", b"two.txt", b"three.txt"))
    open(os.path.join(out, "overlap-shared.zip"), "wb").write(body + directory + end_record(3, directory, len(body)))
    # An item whose data holds the next item's header and data: distinct offsets, one range.
    inner_data = b"kernel " * 100
    inner = local_header(b"inner.txt", inner_data, zlib.crc32(inner_data), len(inner_data)) + inner_data
    outer = local_header(b"outer.txt", inner, zlib.crc32(inner), len(inner)) + inner
    at = len(outer) - len(inner)
    directory = (central_header(b"outer.txt", inner, zlib.crc32(inner), len(inner), 0) +
                 central_header(b"inner.txt", inner_data, zlib.crc32(inner_data), len(inner_data), at))
    open(os.path.join(out, "overlap-nested.zip"), "wb").write(outer + directory + end_record(2, directory, len(outer)))
    # Items that give more than their declared size: deflated and stored, each claiming 1,000 bytes.
    body, directory = b"", b""
    for name, data, method in ((b"deflated.txt", packed, 8), (b"stored.txt", plain[:100000], 0)):
        item = local_header(name, data, crc if method else zlib.crc32(data), 1000, method=method) + data
        directory += central_header(name, data, crc if method else zlib.crc32(data), 1000, len(body), method=method)
        body += item
    open(os.path.join(out, "oversize.zip"), "wb").write(body + directory + end_record(2, directory, len(body)))


def main():
    if os.path.isdir(out):
        shutil.rmtree(out, onerror=lambda f, p, e: (os.chmod(p, 0o755), f(p)))
    os.makedirs(out)
    make_sources()
    info_zip("info-stored.zip", "-0")
    base = info_zip("info-deflated.zip", "-6")
    info_zip("info-encrypted.zip", "-P", "secret")
    info_zip("info-zip64.zip", "-fz")
    info_zip("info-comment.zip")
    subprocess.run(["zip", "-q", "-z", os.path.join(out, "info-comment.zip")], input=b"Sentinox update archive\n.\n",
                   check=True, stdout=subprocess.DEVNULL)
    with open(os.path.join(out, "info-stream.zip"), "wb") as f:
        subprocess.run(["zip", "-q", "-", "hello.txt", "sub/deep/text.txt"], cwd=src, stdout=f, check=True)
    info_zip("big-stored.zip", "-0", files=["big.bin"], cwd=os.path.join(out, "big"))
    info_zip("big-deflated.zip", "-1", files=["big.bin"], cwd=os.path.join(out, "big"))
    seven_zip("7z-deflated.zip", "-mx=5")
    seven_zip("7z-stored.zip", "-mx=0")
    seven_zip("7z-zipcrypto.zip", "-pSecret7", "-mem=ZipCrypto")
    seven_zip("7z-aes.zip", "-pSecret7", "-mem=AES256")
    seven_zip("7z-deflate64.zip", "-mm=Deflate64")
    seven_zip("7z-bzip2.zip", "-mm=BZip2")
    seven_zip("7z-volumes.zip", "-v100k")
    with open(os.path.join(out, "7z-volumes-joined.zip"), "wb") as joined:
        for f in sorted(os.listdir(out)):
            if f.startswith("7z-volumes.zip."):
                joined.write(open(os.path.join(out, f), "rb").read())
    python_archives()
    foreign_archives()
    # Zip64 behind a prefix: the local header's sizes are all ones where the directory's are not.
    zip64 = open(info_zip("info-zip64-files.zip", "-fz", files=["hello.txt", "sub/deep/text.txt"]), "rb").read()
    open(os.path.join(out, "prefixed-zip64.zip"), "wb").write(b"MZ" + bytes(range(256)) * 4 + zip64)
    damaged(base)
    split_variants()
    open(os.path.join(out, "not-a-zip.zip"), "wb").write(b"<html>404 Not Found</html>\n" * 20)


main()

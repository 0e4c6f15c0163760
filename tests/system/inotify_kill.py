#!/usr/bin/env python3
"""tests/system/inotify_kill.py -- ends the updater (or the whole prefix) at the Nth file event
in an installation, as a crash or a power loss would at that moment.

Watches ROOT and every folder below it (folders made later too) through inotify and counts
the events that change names: created, deleted, moved away, moved in. Every event goes to
--log as "INDEX KIND PATH" (PATH relative to ROOT, "/" between parts).

  --count N --mode update   SIGKILL every update.exe process of the prefix at event N
  --count N --mode prefix   "wineserver -k" for the prefix at event N
  --count 0                 only log, until the file --stop exists

It writes --ready once its watches are set, and exits 0 after acting, 3 when --timeout
seconds pass first. A folder made while watching is read at once, so what was made in it
before its watch was set is counted too.
"""
import argparse
import ctypes
import os
import select
import signal
import struct
import subprocess
import sys
import time

IN_MODIFY = 0x2
IN_MOVED_FROM = 0x40
IN_MOVED_TO = 0x80
IN_CREATE = 0x100
IN_DELETE = 0x200
IN_ISDIR = 0x40000000
IN_Q_OVERFLOW = 0x4000
IN_NONBLOCK = 0o4000
KINDS = {IN_CREATE: "create", IN_DELETE: "delete", IN_MOVED_FROM: "moved-from", IN_MOVED_TO: "moved-to"}
MASK = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO

libc = ctypes.CDLL("libc.so.6", use_errno=True)


def prefix_pids(pattern, prefix):
    """Linux pids of the prefix's processes whose command line holds pattern."""
    pids = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                cmdline = f.read().replace(b"\0", b" ").decode("latin-1").lower()
            with open("/proc/%s/environ" % entry, "rb") as f:
                environ = f.read().split(b"\0")
        except OSError:
            continue
        if pattern in cmdline and ("WINEPREFIX=" + prefix).encode() in environ:
            pids.append(int(entry))
    return pids


class Watcher:
    def __init__(self, root):
        self.root = root.rstrip("/")
        self.fd = libc.inotify_init1(IN_NONBLOCK)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.paths = {}
        self.pending = []     # events to report: (kind, relative path)
        self.found = set()    # entries reported as found in a new folder: their own create event is not counted again
        self.add_tree(self.root, report=False)

    def add_tree(self, path, report):
        wd = libc.inotify_add_watch(self.fd, path.encode(), MASK)
        if wd >= 0:
            self.paths[wd] = path
        try:
            names = sorted(os.listdir(path))
        except OSError:
            return
        for name in names:
            full = os.path.join(path, name)
            if report:
                relative = os.path.relpath(full, self.root)
                self.pending.append(("create", relative))
                self.found.add(relative)
            if os.path.isdir(full) and not os.path.islink(full):
                self.add_tree(full, report)

    def events(self, timeout):
        """The next events, in order; [] when none came within timeout."""
        if not self.pending:
            ready, _, _ = select.select([self.fd], [], [], timeout)
            if ready:
                self.read()
        out, self.pending = self.pending, []
        return out

    def read(self):
        try:
            data = os.read(self.fd, 65536)
        except BlockingIOError:
            return
        at = 0
        while at < len(data):
            wd, mask, _, length = struct.unpack_from("iIII", data, at)
            name = data[at + 16: at + 16 + length].split(b"\0", 1)[0].decode("utf-8", "replace")
            at += 16 + length
            if mask & IN_Q_OVERFLOW:
                sys.exit("inotify queue overflow")
            folder = self.paths.get(wd)
            if folder is None or not name:
                continue
            full = os.path.join(folder, name)
            relative = os.path.relpath(full, self.root)
            if mask & IN_CREATE and relative in self.found:
                self.found.discard(relative)
                continue
            for bit, kind in KINDS.items():
                if mask & bit:
                    self.pending.append((kind, relative))
            if mask & IN_ISDIR and mask & (IN_CREATE | IN_MOVED_TO):
                self.add_tree(full, report=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--count", type=int, required=True)
    parser.add_argument("--mode", choices=("update", "prefix"), default="update")
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--wineserver", default="wineserver")
    parser.add_argument("--log", required=True)
    parser.add_argument("--ready", required=True)
    parser.add_argument("--stop")
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()

    watcher = Watcher(args.root)
    with open(args.ready, "w") as f:
        f.write("ready\n")
    end = time.monotonic() + args.timeout
    index = 0
    with open(args.log, "w") as log:
        while time.monotonic() < end:
            for kind, path in watcher.events(0.1):
                index += 1
                log.write("%d %s %s\n" % (index, kind, path))
                log.flush()
                if index != args.count:
                    continue
                if args.mode == "update":
                    for pid in prefix_pids("update.exe", args.prefix):
                        os.kill(pid, signal.SIGKILL)
                else:
                    subprocess.run([args.wineserver, "-k"], env=dict(os.environ, WINEPREFIX=args.prefix), check=False)
                log.write("killed at %d\n" % index)
                return 0
            if args.stop and os.path.exists(args.stop):
                return 0
    return 3


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Names the first frame where two runs logged with --hash-every part ways.

usage: scripts/first-divergence.py A.log B.log
Exit status 0 when every frame both logs hashed agrees, 1 at the first difference.
"""
import re
import sys

LINE = re.compile(r"state hash at frame (\d+): ([0-9a-f]{16})")


def hashes(path):
    out = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.search(line)
            if m:
                out[int(m.group(1))] = m.group(2)
    return out


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    a, b = hashes(sys.argv[1]), hashes(sys.argv[2])
    both = sorted(set(a) & set(b))
    if not both:
        print("no frame hashed in both logs (run both with the same --hash-every)")
        return 2
    last_same = None
    for frame in both:
        if a[frame] != b[frame]:
            since = f"after frame {last_same}" if last_same is not None else "from the start"
            print(f"first differing hash at frame {frame} (the runs agree {since})")
            return 1
        last_same = frame
    print(f"the runs agree at all {len(both)} hashed frames (last: {last_same})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

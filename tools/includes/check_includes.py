#!/usr/bin/env python3
"""Checks the includes between the game's folders and files.

Reads every #include "..." under src/, prints the graph between floors (floors.txt says
which folder is which floor and what it rests on), and exits 1 when an include goes
against the floor order, or when floors or files include each other in a circle. For
the file circles a header and its source count as one file.

Usage: tools/includes/check_includes.py [--src DIR] [--floors FILE]
"""
import argparse
import collections
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Include lines shown for one step of a circle; the rest are counted.
SHOWN_PER_STEP = 4


class ConfigError(Exception):
    pass


Include = collections.namedtuple("Include", "file line text target")
Allow = collections.namedtuple("Allow", "file target line")
Piece = collections.namedtuple("Piece", "files line")


def read_floors(path):
    """Returns ({floor: [floors it rests on]} in file order, [Allow], [Piece])."""
    floors, allows, pieces = {}, [], []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            where = "%s:%d" % (path, number)
            if line.startswith("allow "):
                parts = line[len("allow "):].split("->")
                if len(parts) != 2 or not parts[0].strip() or not parts[1].strip():
                    raise ConfigError(where + ': write "allow <file> -> <included file>"')
                allows.append(Allow(parts[0].strip(), parts[1].strip(), where))
                continue
            if line.startswith("piece "):
                files = frozenset(line[len("piece "):].split())
                if len(files) < 2:
                    raise ConfigError(where + ": a piece names two files or more")
                pieces.append(Piece(files, where))
                continue
            name, colon, below = line.partition(":")
            name = name.strip()
            if not colon or not name:
                raise ConfigError(where + ': write "<floor>: <floors it rests on>"')
            if name in floors:
                raise ConfigError(where + ": floor %s is declared twice" % name)
            for b in below.split():
                if b not in floors:
                    raise ConfigError(
                        where + ": %s rests on %s, which is not declared above it" % (name, b))
            floors[name] = below.split()
    return floors, allows, pieces


def floors_below(floors):
    """Every floor each floor may include: the ones it rests on, and theirs in turn."""
    below = {}
    for name, rests_on in floors.items():  # file order: a floor's supports come first
        reach = set()
        for b in rests_on:
            reach.add(b)
            reach |= below[b]
        below[name] = reach
    return below


def floor_of(rel, floors):
    """The floor of a path under src/: its longest folder prefix that is a floor."""
    parts = rel.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in floors:
            return candidate
    return None


def scan(src):
    """Every quoted include under src/ that names a file under src/, in path order."""
    includes, files = [], []
    for root, dirs, names in os.walk(src):
        dirs.sort()
        for name in sorted(names):
            if not name.endswith(SOURCE_EXTENSIONS):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            files.append(rel)
            with open(path, encoding="utf-8", errors="replace") as f:
                in_comment = False
                for number, line in enumerate(f, 1):
                    if in_comment:
                        if "*/" not in line:
                            continue
                        line = line.split("*/", 1)[1]
                        in_comment = False
                    m = INCLUDE.match(line)
                    if m:
                        target = resolve(src, os.path.dirname(path), m.group(1))
                        if target:
                            includes.append(Include(rel, number, line.strip(), target))
                    elif "/*" in line and "*/" not in line.split("/*", 1)[1]:
                        in_comment = True
    return files, includes


def resolve(src, folder, name):
    """The src-relative path a quoted include reaches, or None for a file not ours."""
    for base in (folder, src):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            if not rel.startswith("../"):
                return rel
    return None


def unit_of(rel):
    """A header and its source are one file for the circle check."""
    return os.path.splitext(rel)[0]


def strongly_connected(nodes, edges):
    """Groups of two or more nodes that all reach each other (Tarjan), each sorted."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    sys.setrecursionlimit(max(1000, 4 * len(nodes) + 100))
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return sorted(groups)


def shortest_circle(group, edges):
    """The shortest path from the group's first node back to itself, inside the group."""
    start, members = group[0], set(group)
    came_from, queue = {start: None}, collections.deque([start])
    while queue:
        v = queue.popleft()
        for w in sorted(edges.get(v, ())):
            if w not in members:
                continue
            if w == start:
                path = [v]
                while came_from[path[-1]] is not None:
                    path.append(came_from[path[-1]])
                path.reverse()
                return path + [start]
            if w not in came_from:
                came_from[w] = v
                queue.append(w)
    return [start]


def graph(includes, key):
    """{from: {to: [Include]}} with key(path) naming the node of each end."""
    edges = collections.defaultdict(lambda: collections.defaultdict(list))
    for inc in includes:
        a, b = key(inc.file), key(inc.target)
        if a != b:
            edges[a][b].append(inc)
    return edges


def print_circles(heading, groups, edges, out):
    print("%s: %s" % (heading, len(groups) if groups else "none"), file=out)
    for group in groups:
        circle = shortest_circle(group, edges)
        print("circle: " + " -> ".join(circle), file=out)
        if len(group) > len(circle) - 1:
            print("  (the tangle holds %s)" % ", ".join(group), file=out)
        for a, b in zip(circle, circle[1:]):
            lines = edges[a][b]
            print("  %s -> %s:" % (a, b), file=out)
            for inc in lines[:SHOWN_PER_STEP]:
                print("    src/%s:%d: %s" % (inc.file, inc.line, inc.text), file=out)
            if len(lines) > SHOWN_PER_STEP:
                print("    ... and %d more" % (len(lines) - SHOWN_PER_STEP), file=out)


def check(src, floors_path, out=sys.stdout):
    """Prints the report; returns the number of faults found."""
    floors, allows, pieces = read_floors(floors_path)
    below = floors_below(floors)
    files, includes = scan(src)
    faults = 0

    unplaced = sorted({os.path.dirname(f) or "." for f in files if floor_of(f, floors) is None})
    for folder in unplaced:
        print("src/%s: no floor holds this folder; declare it in %s" % (folder, floors_path),
              file=out)
        faults += 1
    placed = [i for i in includes if floor_of(i.file, floors) and floor_of(i.target, floors)]

    def floor(rel):
        return floor_of(rel, floors)

    floor_edges = graph(placed, floor)
    print("== floors, lowest first, and the floors each includes (include lines)", file=out)
    for name in floors:
        targets = floor_edges.get(name, {})
        order = [t for t in floors if t in targets]
        shown = ", ".join("%s %d" % (t, len(targets[t])) for t in order) or "nothing"
        print("%s -> %s" % (name, shown), file=out)

    allowed, used = set(), set()
    wrong_way = []
    for inc in placed:
        match = [x for x in allows if x.file == inc.file and x.target == inc.target]
        if match:
            allowed.add(inc)
            used.update(match)
            continue
        a, b = floor(inc.file), floor(inc.target)
        if a != b and b not in below[a]:
            wrong_way.append(inc)
    print("== floor order: %s" % ("%d includes against it" % len(wrong_way) if wrong_way
                                  else "kept"), file=out)
    for inc in wrong_way:
        print("src/%s:%d: %s  (%s does not rest on %s)" % (
            inc.file, inc.line, inc.text, floor(inc.file), floor(inc.target)), file=out)
    faults += len(wrong_way)
    for inc in sorted(allowed):
        print("let through for now: src/%s:%d: %s" % (inc.file, inc.line, inc.text), file=out)
    for x in allows:
        if x not in used:
            print("%s: no include needs \"allow %s -> %s\" any more; delete the line" % (
                x.line, x.file, x.target), file=out)
            faults += 1

    # Circles among what remains once the let-through includes are gone fail the check,
    # unless a declared piece holds them whole; those that only the let-through includes
    # close are shown, as what the work named beside them removes.
    kept = [i for i in placed if i not in allowed]
    for title, key, nodes in (("floors", floor, list(floors)),
                              ("files (a header and its source as one)", unit_of,
                               sorted({unit_of(f) for f in files}))):
        edges = graph(kept, key)
        groups = strongly_connected(nodes, edges)
        if key is unit_of:
            whole = [g for g in groups if any(set(g) <= p.files for p in pieces)]
            for p in pieces:
                if not any(set(g) <= p.files for g in whole):
                    print("%s: the files of this piece no longer include each other in a "
                          "circle; delete the line" % p.line, file=out)
                    faults += 1
            for g in whole:
                print("one piece by declaration: %s" % ", ".join(g), file=out)
            groups = [g for g in groups if g not in whole]
        print_circles("== circles between " + title, groups, edges, out)
        faults += len(groups)
        every_edge = graph(placed, key)
        waiting = [g for g in strongly_connected(nodes, every_edge)
                   if not any(set(f) <= set(g) for f in groups)
                   and not any(set(g) <= p.files for p in pieces)]
        if waiting:
            print_circles("-- and closed only by the includes let through for now", waiting,
                          every_edge, out)
    return faults


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--src", default=os.path.join(REPO, "src"),
                        help="the source folder (default: src/ of this checkout)")
    parser.add_argument("--floors", default=os.path.join(HERE, "floors.txt"),
                        help="the floor declaration (default: floors.txt beside this script)")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.src):
        print("no source folder at %s" % args.src, file=sys.stderr)
        return 2
    try:
        faults = check(args.src, args.floors)
    except (ConfigError, OSError) as e:
        print("include check: %s" % e, file=sys.stderr)
        return 2
    print("include check: %s" % ("%d faults" % faults if faults else "clean"))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())

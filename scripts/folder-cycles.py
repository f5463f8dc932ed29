#!/usr/bin/env python3
"""Prints the include cycles between the folders of a source folder.

    scripts/folder-cycles.py src/velmora/widgets [--depth 2]

Each file of FOLDER belongs to the folder at most DEPTH levels below FOLDER that holds it (its
loose files to FOLDER itself, shown as "."). A quoted include that names a header under FOLDER is
an arrow from the including file's folder to the header's. The folders of each cycle (a strongly
connected set of two or more) are printed, one cycle a line, with one include per arrow of the
cycle's first loop as its witness. Exits 1 when there is a cycle, 0 when there is none.
"""
import argparse
import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
SOURCES = {".h", ".hpp", ".cpp", ".cc"}


def folder_of(path: Path, root: Path, depth: int) -> str:
    parts = path.relative_to(root).parts[:-1]
    return "/".join(parts[:depth]) or "."


def arrows(src: Path, root: Path, depth: int):
    """The arrows between folders, each with an include that makes it."""
    found = defaultdict(dict)
    prefix = root.relative_to(src).as_posix() + "/"
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        here = folder_of(path, root, depth)
        for name in INCLUDE.findall(path.read_text(errors="replace")):
            if not name.startswith(prefix) or not (src / name).exists():
                continue
            there = folder_of(src / name, root, depth)
            if there != here:
                found[here].setdefault(there, f"{path.relative_to(src)} -> {name}")
    return found


def cycles(graph):
    """The strongly connected sets of two or more folders (Tarjan's algorithm)."""
    index, low, stack, on, out = {}, {}, [], set(), []
    nodes = set(graph) | {n for targets in graph.values() for n in targets}

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on.add(node)
        for target in graph.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return out


def loop_in(group, graph):
    """One closed path through the group, from its first folder, by the shortest ways."""
    members = set(group)
    start = group[0]
    for first in sorted(t for t in graph.get(start, {}) if t in members):
        seen, queue = {first: [start, first]}, [first]
        while queue:
            node = queue.pop(0)
            if node == start:
                return seen[node]
            for target in sorted(t for t in graph.get(node, {}) if t in members):
                if target == start:
                    return seen[node] + [start]
                if target not in seen:
                    seen[target] = seen[node] + [target]
                    queue.append(target)
    return [start]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folder")
    parser.add_argument("--depth", type=int, default=1)
    parser.add_argument("--src", default="src", help="the folder includes are written from")
    args = parser.parse_args()
    src = Path(args.src).resolve()
    root = Path(args.folder).resolve()
    graph = arrows(src, root, args.depth)
    found = cycles(graph)
    for group in found:
        print(f"cycle of {len(group)}: {' '.join(group)}")
        path = loop_in(group, graph)
        for a, b in zip(path, path[1:]):
            print(f"    {a} -> {b}: {graph[a][b]}")
    if not found:
        print(f"no cycle among the folders of {args.folder} at depth {args.depth}")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Makes the synthetic account tree of dream_collect_bench, the same in every run.

100,000 files: 50,000 at the account level (20,000 each below plugins/ and skills/, which the
collector prunes, and 10,000 in workspace folders) and 5,000 in each of 10 Murns. A quarter are
text-like (.md), sizes 0 to 200 KiB (sparse, so the tree costs inodes, not disk), modification
times spread over the 30 days before a fixed instant.

usage: bench/make_dream_tree.py <folder>
"""
import os
import random
import sys

END = 1_767_225_600  # 2026-01-01T00:00:00Z
SPAN = 30 * 86_400


def make(folder, count, rng):
    for i in range(count):
        sub = os.path.join(folder, f"d{i // 100:03d}")
        os.makedirs(sub, exist_ok=True)
        ext = ".md" if i % 4 == 0 else ".bin"
        path = os.path.join(sub, f"f{i:05d}{ext}")
        with open(path, "wb") as f:
            f.truncate(rng.randrange(0, 200 * 1024 + 1))
        t = END - rng.randrange(0, SPAN)
        os.utime(path, (t, t))


def main():
    root = sys.argv[1]
    rng = random.Random(20261228)
    make(os.path.join(root, "plugins"), 20_000, rng)
    make(os.path.join(root, "skills"), 20_000, rng)
    make(os.path.join(root, "workspaces"), 10_000, rng)
    for m in range(1, 11):
        make(os.path.join(root, "murns", f"murn_{m}", "workspace"), 5_000, rng)


if __name__ == "__main__":
    main()

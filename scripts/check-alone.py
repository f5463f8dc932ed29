#!/usr/bin/env python3
"""Compiles, syntax only, sources of batched targets one by one, as they would compile unbatched.

A batch hides a source that leans on what an earlier file of its batch included or declared;
this check finds it without building everything twice. Checked: the sources the last commits
touched (COMMITS, default 5) and a rotating share of the rest, one in SHARE (default 100) chosen
by the commit count, so every source comes round every SHARE commits and a failure reproduces
on its commit. ALL=1 checks every batched source; sources named after BUILD_DIR are checked
instead of the chosen ones.

Usage: scripts/check-alone.py BUILD_DIR [SOURCE ...]. Needs the build's compile_commands.json and the
generated headers (run after the build). Exits 1 naming each source that does not compile.
"""
import concurrent.futures
import hashlib
import json
import os
import shlex
import subprocess
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
share = int(os.environ.get("SHARE", "100"))
commits = int(os.environ.get("COMMITS", "5"))


def git(*args):
    return subprocess.run(["git", *args], cwd=root, capture_output=True, text=True).stdout


def alone_command(batch_command, source):
    """The batch's command line compiling `source` alone, syntax only."""
    out, skip = [], False
    for arg in shlex.split(batch_command):
        if skip:
            skip = False
        elif arg in ("-o", "-c", "-MT", "-MF"):
            skip = True
        elif arg != "-MD":
            out.append(arg)
    return out + ["-fsyntax-only", os.path.join(root, source)]


entries = json.load(open(os.path.join(build, "compile_commands.json")))
commands = {}
for entry in entries:
    if "_batches/batch_" not in entry["file"]:
        continue
    for line in open(entry["file"]):
        if line.startswith('#include "'):
            source = line.split('"')[1]
            commands.setdefault(source, (entry["directory"], entry["command"]))

count = int(git("rev-list", "--count", "HEAD").strip() or "0")
touched = set(git("diff", "--name-only", f"HEAD~{commits}", "HEAD").split()) if count > commits else set()
chosen = sorted(s for s in sys.argv[2:] if s in commands) if len(sys.argv) > 2 else sorted(
    s for s in commands
    if os.environ.get("ALL") == "1" or s in touched
    or int(hashlib.md5(s.encode()).hexdigest()[:7], 16) % share == count % share)


def check(source):
    directory, command = commands[source]
    result = subprocess.run(alone_command(command, source), cwd=directory, capture_output=True,
                            text=True)
    return source, result.returncode, result.stderr


failed = []
jobs = int(os.environ.get("JOBS", str(os.cpu_count() or 2)))
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for source, code, errors in pool.map(check, chosen):
        if code != 0:
            failed.append(source)
            sys.stderr.write(f"== {source} does not compile on its own:\n{errors}\n")
print(f"{len(chosen)} of {len(commands)} batched sources compiled on their own, "
      f"{len(failed)} failed")
sys.exit(1 if failed else 0)

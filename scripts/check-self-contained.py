#!/usr/bin/env python3
"""check-self-contained.py <build dir>: every source that a build compiles in
batches (MIRT_UNITY) compiles on its own, and every header of the tree
compiles on its own.

A batch parses its sources one after another, so a source that forgets an
include still builds when an earlier source of its batch brought the header
in. Here each source of a batch but its first (which the batch already
compiles with nothing before it) is compiled alone with its batch's own
command: syntax only, with the precompiled standard headers that every build
forces into every source. Each header is compiled alone, the same way, with
the command of a source beside it, unless a source that is compiled on its
own (alone in the build, first in its batch, or here) includes it before
anything else: that compile already shows the header needs nothing before it.

The build folder must have been built (its precompiled headers exist) and
must hold compile_commands.json. Exit status 1 names every file that does not
compile on its own.
"""

import json
import os
import re
import shlex
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

BATCH_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)
QUOTED_INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# Blanks and comments at a file's start, then its first line if that is a
# quoted include.
LEADING_INCLUDE = re.compile(r'(?:\s+|//[^\n]*|/\*.*?\*/)*#[ \t]*include[ \t]*"([^"]+)"', re.S)


def load_commands(build):
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        return json.load(f)


def without_output(args):
    """The command's words without its output, dependency file and source."""
    out, skip = [], 0
    for i, word in enumerate(args):
        if skip:
            skip -= 1
            continue
        if word in ("-o", "-MF", "-MT", "-MQ"):
            skip = 1
            continue
        if word in ("-MD", "-MMD", "-c"):
            continue
        out.append(word)
    return out


def batch_members(path):
    with open(path, encoding="utf-8") as f:
        return BATCH_INCLUDE.findall(f.read())


def read_text(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except OSError:
        return ""


def includes_of(text):
    return QUOTED_INCLUDE.findall(text)


def leading_include(text):
    found = LEADING_INCLUDE.match(text)
    return found.group(1) if found else None


def resolve(member, name, root):
    """The tree's header that a source's quoted include names, or None."""
    for where in (os.path.dirname(member), root):
        header = os.path.normpath(os.path.join(where, name))
        if os.path.isfile(header):
            return os.path.relpath(header, root)
    return None


def jobs_from(commands, root):
    """(what, folder, argv, stdin) for every batched source but the first of
    its batch; and for the headers, the command of a source that includes
    each (its include folders are the ones the header is meant for), or else
    of a source in its folder or above; and the headers that a source, each
    compiled on its own somewhere, includes first."""
    sources, by_folder, by_header, first = [], {}, {}, set()
    for entry in commands:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        base = [w for w in without_output(args) if w != entry["file"]]
        batched = "/Unity/unity_" in entry["file"]
        members = batch_members(entry["file"]) if batched else [entry["file"]]
        for member in members:
            command = (entry["directory"], base)
            by_folder.setdefault(os.path.relpath(os.path.dirname(member), root), command)
            text = read_text(member)
            for name in includes_of(text):
                header = resolve(member, name, root)
                if header:
                    by_header.setdefault(header, command)
            leading = leading_include(text)
            if leading and resolve(member, leading, root):
                first.add(resolve(member, leading, root))
            if batched and member != members[0]:
                sources.append((member, entry["directory"], base + ["-w", "-fsyntax-only", member], None))
    return sources, by_folder, by_header, first


def project_headers(root):
    """The tree's headers, outside build folders and hidden ones (the tree
    may be a copy without git)."""
    for folder, dirs, files in os.walk(root):
        rel_folder = os.path.relpath(folder, root)
        # cmake/: the precompiled headers, which every build compiles alone.
        dirs[:] = [d for d in dirs if not d.startswith(".") and not (rel_folder == "." and d in ("build", "cmake"))]
        for name in sorted(files):
            if name.endswith(".h"):
                yield os.path.normpath(os.path.join(rel_folder, name))


def header_jobs(root, by_folder, by_header, first):
    jobs = []
    for rel in project_headers(root):
        if rel in first:
            continue  # a source compiled on its own includes it first
        command = by_header.get(rel)
        folder = os.path.dirname(rel)
        while command is None and folder not in by_folder and folder:
            folder = os.path.dirname(folder)
        command = command or by_folder.get(folder)
        if command is None:
            continue  # no compiled source at or above it: not part of this build
        directory, base = command
        text = '#include "%s"\n' % os.path.join(root, rel)
        jobs.append((rel, directory, base + ["-w", "-fsyntax-only", "-x", "c++", "-"], text))
    return jobs


def run(job):
    name, directory, argv, text = job
    done = subprocess.run(argv, cwd=directory, input=(text or "").encode(), capture_output=True)
    return name, done.returncode, done.stderr.decode(errors="replace")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: check-self-contained.py <build dir>")
    build = os.path.abspath(sys.argv[1])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    sources, by_folder, by_header, first = jobs_from(load_commands(build), root)
    jobs = sources + header_jobs(root, by_folder, by_header, first)
    failed = []
    with ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for name, status, errors in pool.map(run, jobs):
            if status != 0:
                failed.append(name)
                print("%s does not compile on its own:\n%s" % (name, errors), file=sys.stderr)
    print("%d sources and %d headers checked; %d headers come first in a source compiled on its own"
          % (len(sources), len(jobs) - len(sources), len(first)))
    if failed:
        print("not self-contained: " + " ".join(sorted(failed)), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()

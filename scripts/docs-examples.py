#!/usr/bin/env python3
"""Runs the examples of the docs and compares what they print with what the docs say.

An example is an indented block right after a line `<!-- example -->`:

    <!-- example -->

        $ scripts/zestora levels --from 1 --to 2
        {"level":1,...}
        [exit 2]

Every `$ ` line is a command for bash; the lines under it, up to the next command, are
what it prints (standard output and error together), and `[exit N]` its exit status
when that is not 0. The commands of one example run in a fresh folder of their own,
with HOME there (so nothing reaches the user's data folder) and `scripts/zestora`
running the binary under test. Times and that folder are set aside: `"wall_seconds"`
values compare equal, and the folder prints as `$PWD`.

    scripts/docs-examples.py --binary build/release/desktop/zestora           # check
    scripts/docs-examples.py --binary build/release/desktop/zestora --update  # rewrite

--update writes what the commands print into the docs, keeping the documented line
wherever the two compare equal; review the result with `git diff docs/`.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DOCS = ["docs/inspecting.md", "docs/levels.md"]
MARK = "<!-- example -->"
INDENT = "    "
WALL = re.compile(r'("wall_seconds":\s*)[0-9.]+')
EXIT = re.compile(r"^\[exit (\d+)\]$")


def comparable(line):
    return WALL.sub(r"\1*", line)


def parse(lines):
    """Yields (index of the first block line, index past it, [(command, expected lines)])."""
    i = 0
    while i < len(lines):
        if lines[i].strip() != MARK:
            i += 1
            continue
        start = i + 1
        while start < len(lines) and lines[start].strip() == "":
            start += 1
        end = start
        while end < len(lines) and (lines[end].startswith(INDENT) or lines[end].strip() == "" and
                                    end + 1 < len(lines) and lines[end + 1].startswith(INDENT)):
            end += 1
        steps = []
        for at, line in enumerate(lines[start:end], start):
            text = line[len(INDENT):] if line.startswith(INDENT) else ""
            if text.startswith("$ "):
                steps.append((text[2:], [], at))
            elif steps:
                steps[-1][1].append(text)
            else:
                raise SystemExit("%d: an example starts with output, not a `$ ` command" % (start + 1))
        yield start, end, steps
        i = end


def run(steps, binary):
    """What each command prints, as lines, with `[exit N]` when it fails."""
    printed = []
    with tempfile.TemporaryDirectory(prefix="zestora-docs-") as work:
        work = os.path.realpath(work)
        os.makedirs(os.path.join(work, "scripts"))
        wrapper = os.path.join(work, "scripts", "zestora")
        with open(wrapper, "w") as f:
            f.write('#!/bin/sh\nexec "%s" "$@"\n' % os.path.abspath(binary))
        os.chmod(wrapper, 0o755)
        env = dict(os.environ, HOME=work, XDG_DATA_HOME=os.path.join(work, ".local", "share"), LC_ALL="C")
        for command, _, _ in steps:
            done = subprocess.run(["bash", "-c", command], cwd=work, env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, timeout=300)
            text = done.stdout.decode("utf-8", "replace").replace(work, "$PWD")
            lines = text.splitlines()
            if done.returncode != 0:
                lines.append("[exit %d]" % done.returncode)
            printed.append(lines)
    return printed


def differences(doc, steps, printed):
    messages = []
    for (command, expected, at), got in zip(steps, printed):
        for n in range(max(len(expected), len(got))):
            want = expected[n] if n < len(expected) else "(nothing)"
            have = got[n] if n < len(got) else "(nothing)"
            if comparable(want) != comparable(have):
                messages.append("%s:%d: the example `%s` differs at its output line %d (of %d documented, %d printed)\n"
                                "  documented: %s\n  printed:    %s"
                                % (doc, at + 2 + n, command, n + 1, len(expected), len(got), want, have))
                break
    return messages


def merged(expected, got):
    """What --update writes: the printed lines, keeping documented ones that compare equal."""
    return [want if n < len(expected) and comparable(expected[n]) == comparable(have) else have
            for n, (have, want) in enumerate(zip(got, expected + [None] * len(got)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--binary", required=True, help="the zestora binary the examples run")
    parser.add_argument("--update", action="store_true", help="rewrite the documented output")
    parser.add_argument("--docs", nargs="+", default=DOCS, help="the documents (default: %(default)s)")
    args = parser.parse_args()
    if not os.access(args.binary, os.X_OK):
        print("docs-examples: no binary at %s (build it first)" % args.binary, file=sys.stderr)
        return 2
    failures = []
    examples = 0
    for doc in args.docs:
        path = os.path.join(TOP, doc)
        with open(path, encoding="utf-8") as f:
            lines = f.read().split("\n")
        rewritten = list(lines)
        for start, end, steps in reversed(list(parse(lines))):
            examples += 1
            printed = run(steps, args.binary)
            failures = differences(doc, steps, printed) + failures
            block = []
            for (command, expected, _), got in zip(steps, printed):
                block.append(INDENT + "$ " + command)
                block += [(INDENT + line).rstrip() for line in merged(expected, got)]
            rewritten[start:end] = block
        if args.update and rewritten != lines:
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(rewritten))
    if examples == 0:
        print("docs-examples: no examples found in %s" % ", ".join(args.docs), file=sys.stderr)
        return 1
    if failures and not args.update:
        print("\n".join(failures), file=sys.stderr)
        print("\nThe docs no longer say what the program prints. If the new output is right, run\n"
              "  scripts/docs-examples.py --binary %s --update\nand review `git diff docs/`." % args.binary,
              file=sys.stderr)
        return 1
    if args.update:
        print("docs-examples: %d commands printed something else; the docs now say what they print "
              "(review `git diff docs/`)" % len(failures))
    return 0


if __name__ == "__main__":
    sys.exit(main())

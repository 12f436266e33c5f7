#!/usr/bin/env python3
"""Function lengths over the C++ sources, for keeping functions short.

A function's length is the number of lines from its opening brace to its closing one,
both counted. The sources are read by braces once comments, strings and character
literals are blanked out; a brace opens a function body when the text before it ends
in a parameter list (with qualifiers, a trailing return type or an initialiser list)
and is no control statement. Lambdas and local classes count towards the function
that holds them. Good enough to find the long ones; it is no compiler.

Usage: function-lengths.py [--over N] [FOLDER...]   (default: the whole tree, N = 60)
Prints the distribution of lengths for production code and for tests, then every
function over N lines, longest first, grouped by top folder.
"""
import argparse
import os
import re
import sys

SOURCE_SUFFIXES = (".cpp", ".h", ".hpp", ".cc")
SKIP_DIRS = {"build", ".git", "third_party", "node_modules"}
TEST_TOPS = {"tests", "bench", "fuzz"}
CONTROL = re.compile(r"\b(if|for|while|switch|catch|do|else|try)\s*(\(|$)")
NOT_FUNCTION = re.compile(r"\b(namespace|class|struct|union|enum)\b[^()]*$|=\s*$|\breturn\b|^\s*$")
BUCKETS = [(1, 5), (6, 10), (11, 20), (21, 40), (41, 60), (61, 80), (81, 10**9)]


def blank(text):
    """Comments, strings and character literals replaced by spaces, newlines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + (m.group(1) if m else "") + '"', i)
            j = n if end < 0 else end + len(m.group(1) if m else "") + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def name_of(header):
    """The function's name from the text before its body."""
    head = re.sub(r"\)\s*:(?!:).*$", ")", header, flags=re.S)  # drop an initialiser list
    depth, k = 0, len(head) - 1
    while k >= 0:  # back to the '(' that opens the parameter list
        if head[k] == ")":
            depth += 1
        elif head[k] == "(":
            depth -= 1
            if depth == 0:
                break
        k -= 1
    m = re.search(r"([~\w:]+(?:operator\s*\S+)?)\s*$", head[:k]) if k > 0 else None
    return m.group(1) if m else "?"


def functions(path):
    """(name, first line, length) of every function body in one file."""
    try:
        text = blank(open(path, encoding="utf-8", errors="replace").read())
    except OSError:
        return []
    found = []
    stack = []  # per open brace: (is a function body, line it opened on, name)
    start = 0   # where the text before the next brace begins
    line = 1
    for i, c in enumerate(text):
        if c == "\n":
            line += 1
        elif c in ";{}":
            header = text[start:i]
            if c == "{":
                inside = any(f for f, _, _ in stack)
                flat = " ".join(header.split())
                is_fn = (not inside and ")" in flat and not CONTROL.search(flat.split(")")[0] + "(")
                         and not NOT_FUNCTION.search(flat)
                         and re.search(r"\)\s*(const|override|final|noexcept|mutable|&|&&|->[^{;]*|:[^;]*|\s)*$", flat))
                stack.append((bool(is_fn), line, name_of(flat) if is_fn else ""))
            elif c == "}" and stack:
                is_fn, first, name = stack.pop()
                if is_fn:
                    found.append((name, first, line - first + 1))
            start = i + 1
    return found


def walk(roots):
    for root in roots:
        if os.path.isfile(root):
            yield root
            continue
        for folder, dirs, files in os.walk(root):
            dirs[:] = sorted(d for d in dirs if d not in SKIP_DIRS and not d.startswith("."))
            for f in sorted(files):
                if f.endswith(SOURCE_SUFFIXES):
                    yield os.path.join(folder, f)


def distribution(lengths):
    if not lengths:
        return "  (none)"
    lengths = sorted(lengths)
    rows = []
    for low, high in BUCKETS:
        count = sum(low <= x <= high for x in lengths)
        label = f"{low}-{high}" if high < 10**9 else f"{low}+"
        rows.append(f"  {label:>7} lines: {count:5d}  ({100.0 * count / len(lengths):5.1f}%)")
    median = lengths[len(lengths) // 2]
    p90 = lengths[min(len(lengths) - 1, int(len(lengths) * 0.9))]
    rows.append(f"  {len(lengths)} functions; median {median}, 90th percentile {p90}, longest {lengths[-1]}")
    return "\n".join(rows)


def main():
    parser = argparse.ArgumentParser(description="Function lengths of the C++ sources.")
    parser.add_argument("--over", type=int, default=60, help="list functions longer than this")
    parser.add_argument("roots", nargs="*", help="folders or files (default: the whole tree)")
    args = parser.parse_args()
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    os.chdir(top)
    roots = args.roots or sorted(d for d in os.listdir(".") if os.path.isdir(d) and d not in SKIP_DIRS
                                 and not d.startswith("."))
    production, tests, long_ones = [], [], []
    for path in walk(roots):
        rel = os.path.relpath(path, top)
        kind = tests if rel.split(os.sep)[0] in TEST_TOPS else production
        for name, first, length in functions(path):
            kind.append(length)
            if length > args.over:
                long_ones.append((rel.split(os.sep)[0], length, f"{rel}:{first}", name))
    print("Production code:")
    print(distribution(production))
    print("Tests, benchmarks and fuzz targets:")
    print(distribution(tests))
    print(f"Functions over {args.over} lines:")
    if not long_ones:
        print("  none")
    for folder in sorted({f for f, _, _, _ in long_ones}):
        print(f"  {folder}/")
        for _, length, where, name in sorted((x for x in long_ones if x[0] == folder), key=lambda x: -x[1]):
            print(f"    {length:4d}  {name}  ({where})")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env bash
# The docs checker on a document of its own: a stale example fails with the document,
# the line and both texts; --update mends it, and the mended document passes; times
# and the example's folder are set aside.
set -uo pipefail
python=$1 checker=$2 binary=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-docs-test.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cat >"$work/doc.md" <<'DOC'
# A page

<!-- example -->

    $ scripts/zestora levels --from 2 --to 3
    {"level":2,"stale":true}
    $ echo '{"wall_seconds":0.5}'; pwd
    {"wall_seconds":0.011}
    $PWD
    $ scripts/zestora levels --from 3 --to 2
    zestora: levels: --from is after --to
    [exit 2]

Text after the example stays.
DOC
cp "$work/doc.md" "$work/before.md"

"$python" "$checker" --binary "$binary" --docs "$work/doc.md" 2>"$work/err.txt" && fail "a stale example passed"
grep -qF "doc.md:6: the example \`scripts/zestora levels --from 2 --to 3\` differs at its output line 1 (of 1 documented, 2 printed)" "$work/err.txt" ||
  fail "the message does not say where: $(cat "$work/err.txt")"
grep -qF '  documented: {"level":2,"stale":true}' "$work/err.txt" || fail "no documented line: $(cat "$work/err.txt")"
grep -qF '  printed:    {"level":2,"target_type":0' "$work/err.txt" || fail "no printed line: $(cat "$work/err.txt")"
grep -qF -- "--update" "$work/err.txt" || fail "no word of how to update"
[[ $(grep -c "differs" "$work/err.txt") == 1 ]] || fail "only the stale command differs: $(cat "$work/err.txt")"

"$python" "$checker" --binary "$binary" --docs "$work/doc.md" --update >/dev/null || fail "--update failed"
"$python" "$checker" --binary "$binary" --docs "$work/doc.md" || fail "the updated document does not pass"
diff "$work/before.md" "$work/doc.md" >"$work/diff.txt"
# Only the stale line changed: one line out, two in; the time and the folder were kept.
[[ $(grep -c '^<' "$work/diff.txt") == 1 && $(grep -c '^>' "$work/diff.txt") == 2 ]] ||
  fail "--update changed more than the stale output: $(cat "$work/diff.txt")"
grep -qF "Text after the example stays." "$work/doc.md" || fail "the text after the example was lost"
echo "docs checker: ok"

#!/usr/bin/env bash
# The phone library carries nothing of the tests' support: no headless stage, no
# helper named for tests, nothing of the test namespaces.
# Usage: no-test-support.sh NM LIBZESTORA
set -euo pipefail
nm=$1 lib=$2
found=$("$nm" -C "$lib" | grep -E 'zen::Stage\b|zen::test::|ForTests|GameStage|RecordingHost|testing::' || true)
if [[ -n "$found" ]]; then
  echo "no-test-support: $lib holds test support:" >&2
  echo "$found" | head -20 >&2
  exit 1
fi
echo "no-test-support: $(basename "$lib") holds no test support"

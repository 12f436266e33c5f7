#!/usr/bin/env bash
# The phone library on a real Java VM against the desktop binary: the desktop's bot
# records a session (main menu, mode choice, a level to its result board), the Java
# host feeds its touches through libzestora.so's entry points, and the desktop replays
# it. The two final lines (wall time aside) and the host calls with their frames must
# be the same; so must those of the desktop's replay of the session the library itself
# recorded of that run.
# Usage: run-jvm-test.sh JAVA CLASSES LIBZESTORA EGL_HELPER ZESTORA CONTENT_DIR
set -euo pipefail
java=$1 classes=$2 lib=$3 egl=$4 zestora=$5 content=$6
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-jvm-XXXXXX")
trap 'rm -rf "$work"' EXIT

# No videos or ads ready: the Java host answers 0 to every question, as this does.
"$zestora" --headless --bot --mode 2 --seconds 50 --video-ready no --gift-ready no \
  --data-dir "$work/recording-data" --record "$work/session.jsonl" >/dev/null
"$zestora" --headless --replay "$work/session.jsonl" --host-log "$work/desktop-host.jsonl" >"$work/desktop-final.txt"

# -Xrs: the VM leaves the process's signals alone; -Xcheck:jni reports misuse of JNI.
"$java" -Xrs -Xcheck:jni -cp "$classes" com.brimlake.zestora.test.PhoneHostTest \
  "$lib" "$egl" "$content" "$work" "$work/session.jsonl" 2>&1 | tee "$work/java.out"
if grep -q "WARNING in native method" "$work/java.out"; then
  echo "run-jvm-test: the VM's JNI checks complained" >&2
  exit 1
fi

strip_wall() { sed -E 's/,"wall_seconds":[0-9.]+//' "$1" | tail -n1; }
if [[ "$(strip_wall "$work/jvm-final.txt")" != "$(strip_wall "$work/desktop-final.txt")" ]]; then
  echo "run-jvm-test: the final lines differ" >&2
  echo "  jvm:     $(strip_wall "$work/jvm-final.txt")" >&2
  echo "  desktop: $(strip_wall "$work/desktop-final.txt")" >&2
  exit 1
fi
jq -r 'select(has("op")) | "\(.frame) \(.op)(\(.args | map(tostring) | join(",")))=\(.answer)"' \
  "$work/desktop-host.jsonl" >"$work/desktop-host.txt"
if ! diff -u "$work/desktop-host.txt" "$work/jvm-host.txt" >&2; then
  echo "run-jvm-test: the host calls differ (desktop -, jvm +)" >&2
  exit 1
fi
# The session the phone library recorded of that run replays on the desktop to the
# same state and the same host calls.
"$zestora" --headless --replay "$work/data/phone-session.jsonl" --host-log "$work/phone-replay-host.jsonl" \
  >"$work/phone-replay-final.txt"
if [[ "$(strip_wall "$work/phone-replay-final.txt")" != "$(strip_wall "$work/jvm-final.txt")" ]]; then
  echo "run-jvm-test: the phone's recording replays to another final line" >&2
  echo "  jvm:    $(strip_wall "$work/jvm-final.txt")" >&2
  echo "  replay: $(strip_wall "$work/phone-replay-final.txt")" >&2
  exit 1
fi
jq -r 'select(has("op")) | "\(.frame) \(.op)(\(.args | map(tostring) | join(",")))=\(.answer)"' \
  "$work/phone-replay-host.jsonl" >"$work/phone-replay-host.txt"
if ! diff -u "$work/phone-replay-host.txt" "$work/jvm-host.txt" >&2; then
  echo "run-jvm-test: the phone's recording replays with other host calls (replay -, jvm +)" >&2
  exit 1
fi

echo "run-jvm-test: same final line and $(wc -l <"$work/jvm-host.txt") host calls in the same frames: $(strip_wall "$work/jvm-final.txt")"

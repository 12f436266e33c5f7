#!/usr/bin/env bash
# A windowed session through ALSA, as on a desktop: on a machine without a sound card
# (CI's) the game says so in one line of its own, and the audio library's complaints
# stay out of the terminal. With a card there is nothing to say. Every line on standard
# error must be ours; at most that one.
#   quiet-without-sound.sh RUN_WITH_XVFB ZESTORA DATA_DIR
set -u
xvfb=$1 zestora=$2 data=$3
err=$(mktemp "${TMPDIR:-/tmp}/zestora-quiet.XXXXXX")
trap 'rm -f "$err"' EXIT
# (A sanitizer build keeps its list of suppressions used to itself.)
LSAN_OPTIONS=print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS} SDL_AUDIODRIVER=alsa bash "$xvfb" "$zestora" --seconds 0.5 --data-dir "$data" >/dev/null 2>"$err"
status=$?
((status == 77)) && exit 77
if ((status != 0)); then
  echo "the session failed ($status):"; cat "$err"; exit 1
fi
if grep -v -x 'zestora: no sound device: playing without sound' "$err" | grep -q .; then
  echo "standard error holds lines not of the game's own:"; cat "$err"; exit 1
fi
if (($(wc -l <"$err") > 1)); then
  echo "the missing sound device was told more than once:"; cat "$err"; exit 1
fi
echo "standard error: $(cat "$err")"

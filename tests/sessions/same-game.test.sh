#!/usr/bin/env bash
# scripts/same-game.sh against stand-in runners in a copy of the tree with two small
# sessions: one that answers what the table expects passes; one whose final line or one
# dump differs fails and names the session; one that cannot run fails; --regenerate
# takes an x86-64 executable only.
set -uo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-same-game.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tree/scripts" "$work/tree/tests/sessions"
cp "$script" "$work/tree/scripts/same-game.sh"
echo '{"zestora_session":1}' >"$work/tree/tests/sessions/alpha.session"
echo '{"zestora_session":1}' | gzip >"$work/tree/tests/sessions/beta.session.gz"

# The stand-in: the final line and dump depend on the session's name, the moment and
# the DRIFT variable ("final:NAME" or "dump:NAME:MOMENT" changes that one answer).
cat >"$work/runner" <<'STUB'
#!/usr/bin/env bash
session="" dump="" at=""
while (($#)); do
  case $1 in
    --replay) session=$(basename "$2" .session); shift ;;
    --dump-scene) dump=$2; shift ;;
    --at) at=$2; shift ;;
  esac
  shift
done
[[ ${BROKEN:-} == yes ]] && { echo "cannot start" >&2; exit 3; }
if [[ -n $dump ]]; then
  text="scene of $session at $at"
  [[ ${DRIFT:-} == "dump:$session:$at" ]] && text="another scene"
  echo "$text" >"$dump"
  exit 0
fi
score=10
[[ ${DRIFT:-} == "final:$session" ]] && score=11
echo "{\"sim_seconds\":20.000,\"score\":$score,\"wall_seconds\":0.$RANDOM}"
STUB
chmod +x "$work/runner"
cat >"$work/tree/tests/sessions/expected.txt" <<TABLE
# comment lines are not compared
alpha dump 2.00 $(echo "scene of alpha at 2.00" | sha256sum | cut -d' ' -f1)
alpha dump 6.00 $(echo "scene of alpha at 6.00" | sha256sum | cut -d' ' -f1)
alpha dump 10.00 $(echo "scene of alpha at 10.00" | sha256sum | cut -d' ' -f1)
alpha dump 14.00 $(echo "scene of alpha at 14.00" | sha256sum | cut -d' ' -f1)
alpha dump 18.00 $(echo "scene of alpha at 18.00" | sha256sum | cut -d' ' -f1)
alpha final {"sim_seconds":20.000,"score":10}
beta dump 2.00 $(echo "scene of beta at 2.00" | sha256sum | cut -d' ' -f1)
beta dump 6.00 $(echo "scene of beta at 6.00" | sha256sum | cut -d' ' -f1)
beta dump 10.00 $(echo "scene of beta at 10.00" | sha256sum | cut -d' ' -f1)
beta dump 14.00 $(echo "scene of beta at 14.00" | sha256sum | cut -d' ' -f1)
beta dump 18.00 $(echo "scene of beta at 18.00" | sha256sum | cut -d' ' -f1)
beta final {"sim_seconds":20.000,"score":10}
TABLE

failures=0
# check NAME EXPECTED_STATUS TEXT_IN_OUTPUT [VAR=VALUE...] -- ARGS...
check() {
  local name=$1 want=$2 text=$3
  shift 3
  local env=()
  while [[ $1 != -- ]]; do env+=("$1"); shift; done
  shift
  local out status
  out=$(env "${env[@]}" ZESTORA_JOBS=2 bash "$work/tree/scripts/same-game.sh" "$@" 2>&1)
  status=$?
  if [[ $status -ne $want || $out != *"$text"* ]]; then
    echo "FAIL $name: status $status (want $want), output:"
    echo "$out" | sed 's/^/  /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
check same 0 "all 2 sessions" -- "$work/runner"
check final_drifts 1 'got:      beta final {"sim_seconds":20.000,"score":11}' DRIFT=final:beta -- "$work/runner"
check dump_drifts 1 "got:      alpha dump 10.00" DRIFT=dump:alpha:10.00 -- "$work/runner"
check runner_fails 1 "did not run" BROKEN=yes -- "$work/runner"
check no_runner 2 "usage" --
check regenerate_refuses_a_script 2 "x86-64" -- --regenerate "$work/runner"
echo "$((6 - failures)) passed, $failures failed"
((failures == 0))

#!/usr/bin/env bash
# scripts/ensure-packages.sh against a stand-in dpkg: a package installed for this
# machine and for a second architecture (the arm64 libraries) is installed, a package
# for all architectures is installed, one that is absent is reported missing. Run as a
# user other than root, so that it reports rather than installs.
set -uo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/zestora-ensure-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/bin"
cp "$script" "$work/scripts/ensure-packages.sh"

cat >"$work/bin/dpkg-query" <<'STUB'
#!/usr/bin/env bash
# Installed: both-arches (amd64 and arm64), for-all (arch all); nothing else.
case "${!#}" in
  both-arches) printf 'install ok installed'; printf 'install ok installed' ;;
  both-arches:amd64 | both-arches:arm64 | for-all) printf 'install ok installed' ;;
  *) echo "dpkg-query: no packages found matching ${!#}" >&2; exit 1 ;;
esac
STUB
printf '#!/usr/bin/env bash\necho amd64\n' >"$work/bin/dpkg"
printf '#!/usr/bin/env bash\necho 1000\n' >"$work/bin/id"
chmod +x "$work/bin/"*

failures=0
check() {
  local name=$1 packages=$2 expect_status=$3 expect_text=$4
  printf '%s\n' $packages >"$work/scripts/packages.txt"
  local out status
  out=$(PATH="$work/bin:$PATH" bash "$work/scripts/ensure-packages.sh" 2>&1)
  status=$?
  if [[ $status -ne $expect_status || $out != *"$expect_text"* ]]; then
    echo "FAIL: $name: status $status (want $expect_status), output: $out"
    failures=$((failures + 1))
  fi
}
check "installed for two architectures" "both-arches for-all" 0 ""
check "an arm64 one named with its architecture" "both-arches:arm64" 0 ""
check "one absent among them" "both-arches absent for-all" 1 "sudo apt-get install -y absent"
((failures == 0)) && echo "ensure-packages.sh: all cases pass"
exit $((failures > 0))

#!/bin/bash
# script/bootstrap against a make-believe system: dpkg-query answers from a
# list of installed packages, apt-get records what it is asked and installs
# it into that list, id and sudo say who runs it. Only these, and env, are on
# the PATH. One case a run: bootstrap_test.sh CASE.
set -euo pipefail
script=$(cd "$(dirname "$0")/.." && pwd)/script/bootstrap
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bin=$work/bin
mkdir "$bin"
ln -s "$(command -v env)" "$bin/env"
touch "$work/installed" "$work/log"
echo 0 >"$work/uid"

# The stubs' own tools, by their full paths: the PATH holds only the stubs.
grep=$(command -v grep) cat=$(command -v cat)
stub() {  # name body
  printf '#!/bin/bash\nstate=%s grep=%s cat=%s\n%s\n' "$work" "$grep" "$cat" "$2" >"$bin/$1"
  chmod +x "$bin/$1"
}
stub dpkg-query '$grep -qx "${@: -1}" "$state/installed" && printf "install ok installed" ||
  { echo "dpkg-query: no packages found matching ${@: -1}" >&2; exit 1; }'
stub apt-get 'echo "apt-get $*" >>"$state/log"
[ "$1" = install ] && for p in "$@"; do case $p in -*|install) ;; *) echo "$p" >>"$state/installed";; esac; done
exit 0'
stub id '[ "$1" = -u ] && $cat "$state/uid"'
stub sudo 'echo "sudo" >>"$state/log"; exec "$@"'

program="cmake g++ make libstb-dev"
tests="libgtest-dev zlib1g-dev python3-openpyxl libreoffice-calc-nogui poppler-utils"
ci_extra="libbenchmark-dev g++-mingw-w64-x86-64 wine wine64 g++-aarch64-linux-gnu qemu-user clang
libclang-rt-14-dev emscripten chromium"
have() { for p in "$@"; do echo "$p"; done >>"$work/installed"; }

status=0
run() {  # arguments...
  set +e
  PATH=$bin /bin/bash "$script" "$@" >"$work/out" 2>"$work/err"
  status=$?
  set -e
}
fail() {
  echo "FAIL: $*" >&2
  echo "-- log:" >&2 && cat "$work/log" >&2
  echo "-- stderr:" >&2 && cat "$work/err" >&2
  exit 1
}
expect_status() { [ "$status" = "$1" ] || fail "exit status $status, not $1"; }
expect_log() { [ "$(cat "$work/log")" = "$1" ] || fail "apt-get was asked otherwise than: $1"; }
expect_err() { [ "$(cat "$work/err")" = "$1" ] || fail "standard error is not: $1"; }
expect_quiet() { [ ! -s "$work/out" ] && [ ! -s "$work/err" ] || fail "it said something"; }

installs() {  # what apt-get is asked, after its update
  printf 'apt-get update -q\napt-get install -y -q %s' "$*"
}

case "$1" in
  NothingMissingSaysNothing)
    have $program $tests $ci_extra
    stub npm 'exit 0'
    run --ci
    expect_status 0 && expect_quiet && expect_log ""
    ;;
  ProgramGetsStbAndSecondRunInstallsNothing)
    have cmake g++ make
    run
    expect_status 0
    expect_log "$(installs libstb-dev)"
    expect_err "script/bootstrap: installing libstb-dev"
    : >"$work/log"
    run
    expect_status 0 && expect_quiet && expect_log ""
    ;;
  TestsAddGoogleTest)
    have cmake g++ make libstb-dev
    run --tests
    expect_status 0 && expect_log "$(installs $tests)"
    ;;
  FreshMachineGetsAllTheTestsNeed)
    run --tests
    expect_status 0 && expect_log "$(installs $program $tests)"
    ;;
  CiAddsItsToolsAndNpm)
    have $program $tests
    run --ci
    expect_status 0 && expect_log "$(installs $ci_extra npm)"
    ;;
  CiKeepsAnNpmFromElsewhere)
    have $program $tests
    stub npm 'exit 0'
    run --ci
    expect_status 0 && expect_log "$(installs $ci_extra)"
    ;;
  NotRootUsesSudo)
    have cmake g++ make
    echo 1000 >"$work/uid"
    run
    expect_status 0
    expect_log "$(printf 'sudo\napt-get update -q\nsudo\napt-get install -y -q libstb-dev')"
    ;;
  NotRootWithoutSudoRunsAptGetItself)
    have cmake g++ make
    echo 1000 >"$work/uid"
    rm "$bin/sudo"
    run
    expect_status 0 && expect_log "$(installs libstb-dev)"
    ;;
  WithoutAptGetNamesThePackages)
    have cmake g++
    rm "$bin/apt-get"
    run --tests
    expect_status 1
    expect_err "script/bootstrap: no apt-get here; install these packages: make libstb-dev $tests"
    ;;
  UnknownOptionIsRefused)
    run --everything
    expect_status 2 && expect_err "usage: script/bootstrap [--tests | --ci]" && expect_log ""
    ;;
  *)
    echo "no case $1" >&2
    exit 2
    ;;
esac
echo "ok: $1"

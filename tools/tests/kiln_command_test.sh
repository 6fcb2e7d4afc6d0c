#!/usr/bin/env bash
# The ./kiln command's own behaviour, against stand-ins for cmake, dpkg-query and the program:
# paths taken from where the user is, the build folder choice, progress and errors shown,
# times printed after a failure, and the set-up skipped when nothing changed.
set -uo pipefail
kiln_src=${1:?usage: kiln_command_test.sh PATH/TO/kiln}
# The caller's own choices (a ./kiln test run with them set) must not reach the stand-ins.
unset KILN_BUILD_DIR KILN_JOBS
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_in() { grep -qF -- "$2" <<<"$1" || fail "$3: expected '$2' in: $1"; }
expect_not_in() { ! grep -qF -- "$2" <<<"$1" || fail "$3: did not expect '$2' in: $1"; }

clone=$work/clone stubs=$work/stubs user=$work/user
mkdir -p "$clone/tools" "$stubs" "$user/music"
cp "$kiln_src" "$clone/kiln"
echo "fakepkg  # programs: fake" > "$clone/tools/debian-packages.txt"

cat > "$stubs/dpkg-query" <<STUB
#!/bin/sh
echo "\$*" >> "$work/dpkg.log"
printf 'install ok installed'
STUB
cat > "$stubs/cmake" <<STUB
#!/bin/sh
echo "\$*" >> "$work/cmake.log"
if [ "\$1" = "--build" ]; then
  if [ -e "$work/fail" ]; then
    echo "FAILED: zimra/CMakeFiles/x.cpp.o"
    echo "x.cpp:1:1: error: boom"
    exit 1
  fi
  mkdir -p "\$2/bin"
  printf '#!/bin/sh\necho "cwd=\$PWD args=\$*"\n' > "\$2/bin/kiln-mkiso"
  chmod +x "\$2/bin/kiln-mkiso"
  echo "[1/1] Linking CXX executable bin/kiln-mkiso"
  exit 0
fi
while [ \$# -gt 0 ]; do
  [ "\$1" = "-B" ] && { mkdir -p "\$2"; touch "\$2/build.ninja"; }
  shift
done
STUB
chmod +x "$stubs"/*
export PATH="$stubs:$PATH"

# Relative arguments and a relative build folder are taken from the user's folder.
out=$(cd "$user" && KILN_BUILD_DIR=b "$clone/kiln" run music out.iso 2>"$work/err")
status=$?
err=$(cat "$work/err")
[ $status -eq 0 ] || fail "run exited with $status: $err"
expect_in "$out" "cwd=$user args=music out.iso" "run takes the user's folder"
[ -f "$user/b/build.ninja" ] || fail "the build folder was not made in the user's folder"
expect_in "$err" "[1/1] Linking" "build progress is shown"
expect_in "$err" "build took" "build time is shown"

# Nothing changed: no package query and no reconfigure.
: > "$work/dpkg.log"; : > "$work/cmake.log"
(cd "$user" && KILN_BUILD_DIR=b "$clone/kiln" run music out.iso >/dev/null 2>&1)
[ -s "$work/dpkg.log" ] && fail "packages were queried although the list did not change"
expect_not_in "$(cat "$work/cmake.log")" "-G Ninja" "no reconfigure"
expect_in "$(cat "$work/cmake.log")" "--build" "the build still runs"

# A changed list is checked again.
echo "otherpkg" >> "$clone/tools/debian-packages.txt"
(cd "$user" && KILN_BUILD_DIR=b "$clone/kiln" run music out.iso >/dev/null 2>&1)
expect_in "$(cat "$work/dpkg.log")" "otherpkg" "a changed package list is checked"

# A failed build shows the compiler's error and the times, on both commands.
touch "$work/fail"
for cmd in run test; do
  out=$(cd "$user" && KILN_BUILD_DIR=b "$clone/kiln" $cmd 2>&1)
  status=$?
  [ $status -ne 0 ] || fail "$cmd: a failed build ended with status 0"
  expect_in "$out" "error: boom" "$cmd shows the compiler error"
  expect_in "$out" "build failed" "$cmd says the build failed"
  expect_in "$out" "wall time" "$cmd prints the wall time after a failure"
done
rm -f "$work/fail"

# Without KILN_BUILD_DIR the build folder is build/ in the clone; a clone that cannot be
# written says how to choose another one (root writes anywhere, so only as another user).
if [ "$(id -u)" -ne 0 ]; then
  chmod -R a-w "$clone"
  out=$(cd "$user" && "$clone/kiln" run music out.iso 2>&1)
  [ $? -ne 0 ] || fail "a read-only clone without KILN_BUILD_DIR succeeded"
  expect_in "$out" "KILN_BUILD_DIR" "a read-only clone names KILN_BUILD_DIR"
  chmod -R u+w "$clone"
else
  (cd "$user" && "$clone/kiln" run music out.iso >/dev/null 2>&1) || fail "run with the default build folder"
  [ -f "$clone/build/build.ninja" ] || fail "the default build folder is not build/ in the clone"
fi

[ $failures -eq 0 ] && echo "kiln command: all checks passed"
exit $((failures > 0))

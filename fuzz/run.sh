#!/usr/bin/env bash
# Fuzzes the whole compiler with AFL++ (Debian's afl++ package) on
# -target=null, seeded with the project's own C inputs.  Not part of CI: run
# it by hand, for as long as you like, and keep every crash, hang or
# sanitizer report it finds as a regression case under tests/e2e/.
#
# Usage: fuzz/run.sh [SECONDS] [JOBS]    (default: 1800 seconds, 1 job)
# FUZZ_ARGS sets the compiler's options (default "-target=null"), e.g.
# FUZZ_ARGS="-target=x86/linux -g -A -A"; FUZZ_DIR the work folder.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-1800}
jobs=${2:-1}
read -r -a args <<<"${FUZZ_ARGS:--target=null}"
work=${FUZZ_DIR:-$top/build-fuzz}

# An instrumented build with AddressSanitizer and UBSan, so that memory
# errors and undefined behaviour crash the run instead of passing silently.
CXX=afl-clang-fast++ cmake -S "$top" -B "$work/build" -DANSIC_SANITIZE=ON \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$work/build" -j 6 --target ansic >/dev/null 2>&1

# Seeds: every C input of the tests, minus the very large ones.
mkdir -p "$work/seeds"
find "$top/tests" "$top/examples" -name '*.c' -size -16k -exec cp {} "$work/seeds/" \;

export AFL_SKIP_CPUFREQ=1 AFL_NO_AFFINITY=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:symbolize=0
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1
pids=()
for j in $(seq "$jobs"); do
  role=-S; [ "$j" = 1 ] && role=-M
  afl-fuzz -i "$work/seeds" -o "$work/findings" $role "fuzz$j" -V "$seconds" -t 2000 -m none \
    -- "$work/build/ansic" "${args[@]}" @@ >"$work/fuzz$j.log" 2>&1 &
  pids+=($!)
done
wait "${pids[@]}" || true
echo "findings: $work/findings/*/crashes and */hangs"
ls "$work"/findings/*/crashes "$work"/findings/*/hangs 2>/dev/null | grep -v README || true

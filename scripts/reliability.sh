#!/usr/bin/env bash
# Reliability run: fuzzing, soak, stress and fault tests, each bounded in count and
# time, then a closing table of what was run and survived.
#
#   scripts/reliability.sh            the full run (CI)
#   scripts/reliability.sh --quick    the same steps with small counts (a smoke run)
#
# Steps (after building what they run):
#   1. fuzz targets (clang, libFuzzer, ASan + UBSan) in build-fuzz/, each for a fixed
#      number of runs or seconds, starting from the seed corpus in fuzz/corpus/; they
#      run in the background, beside steps 2 and 3;
#   2. soak and stress through the real window (tests/soak) in build/, and the
#      user's sweeps streamed through a pipe into --render and into the window,
#      resident memory sampled as they stream;
#   3. bad palette files through the real dialog, and closing the window at random
#      moments in separate processes (tests/faults), in build-asan/ so that any
#      sanitizer report fails the run.
# Every test prints "RELIABILITY key value" lines; the table is made from them.
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD

quick=0
if [ "${1:-}" = "--quick" ]; then quick=1; fi

# Counts and time limits. The fuzzers stop at whichever limit comes first; they
# run one after another beside the GUI steps, six targets in eight minutes.
if [ $quick -eq 1 ]; then
  FUZZ_RUNS=20000;   FUZZ_SECONDS=20
  SOAK_SWEEPS=20000; SOAK_BATCHES=4
  PRESSES=500;       ALTERNATIONS=200; CLOSES=10
  INPUT_SOAK_SWEEPS=20000
  STREAM_SOAK_SAMPLES=200000000
else
  FUZZ_RUNS=10000000; FUZZ_SECONDS=80
  SOAK_SWEEPS=1000000; SOAK_BATCHES=20
  PRESSES=10000;     ALTERNATIONS=10000; CLOSES=100
  INPUT_SOAK_SWEEPS=1000000
  STREAM_SOAK_SAMPLES=1000000000
fi

logs=$(mktemp -d /tmp/varnello-reliability.XXXXXX)
failures=()
fail() { failures+=("$1"); echo "FAILED: $1"; }
section() { echo; echo "=== $* ($(date -u +%H:%M:%S))"; }

scripts/deps.sh

# ---------------------------------------------------------------- builds
section "build: fuzz targets (clang)"
fuzz_built=0
if CC=clang CXX=clang++ cmake -S fuzz -B build-fuzz >"$logs/fuzz-cmake.log" 2>&1 &&
   cmake --build build-fuzz -j 2 >"$logs/fuzz-build.log" 2>&1; then
  fuzz_built=1
else
  fail "fuzz build"; tail -n 30 "$logs/fuzz-cmake.log" "$logs/fuzz-build.log"
fi

section "build: normal"
cmake -S . -B build >"$logs/build-cmake.log" 2>&1 &&
  cmake --build build -j 2 --target soak_tests input_soak_tests >"$logs/build.log" 2>&1 ||
  { fail "normal build"; tail -n 30 "$logs/build.log"; }
section "build: sanitizers"
cmake -S . -B build-asan -DVARNELLO_SANITIZE=ON -DVARNELLO_BENCH=OFF >"$logs/asan-cmake.log" 2>&1 &&
  cmake --build build-asan -j 2 --target fault_tests close_child >"$logs/asan-build.log" 2>&1 ||
  { fail "sanitizer build"; tail -n 30 "$logs/asan-build.log"; }

# ---------------------------------------------------------------- 1. fuzzing
# Runs in the background, beside the GUI tests (one core each); what it finds is
# collected after them.
fuzz_all() {
  for target in raster_fuzz palette_fuzz input_fuzz stream_fuzz trigger_fuzz npy_fuzz; do
    exe=build-fuzz/$target
    name=${target%_fuzz}
    if [ ! -x "$exe" ]; then echo "$target not built" >>"$logs/fuzz-failures"; continue; fi
    work="$logs/corpus-$name"
    mkdir -p "$work"
    cp fuzz/corpus/"$name"/* "$work"/ 2>/dev/null || true
    (cd "$logs" && "$root/$exe" -runs="$FUZZ_RUNS" -max_total_time="$FUZZ_SECONDS" -max_len=4096 \
        -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$logs/$name-" \
        "$work" >"$logs/$target.log" 2>&1)
    rc=$?
    runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1/p' "$logs/$target.log" | tail -1)
    secs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\2/p' "$logs/$target.log" | tail -1)
    if [ $rc -ne 0 ] || [ -z "$runs" ]; then
      echo "$target (exit $rc): $(grep -m 3 -E 'ERROR|runtime error|footprint|guard|Pal|sweep reader' "$logs/$target.log" | tr '\n' ' ')" \
        >>"$logs/fuzz-failures"
      echo "RELIABILITY fuzz_$name FAILED" >>"$logs/fuzz-results"
    else
      echo "RELIABILITY fuzz_$name $runs executions in $secs s, no finding" >>"$logs/fuzz-results"
    fi
  done
}
fuzz_pid=
if [ $fuzz_built -eq 1 ]; then
  section "fuzz: each target at most $FUZZ_RUNS runs or $FUZZ_SECONDS s, in the background"
  fuzz_all &
  fuzz_pid=$!
fi

# ---------------------------------------------------------------- 2 and 3. GUI tests
run_test() {  # run_test BUILD-DIR EXECUTABLE [gtest filter]
  local build=$1 exe=$2 filter=${3:-*}
  local log="$logs/$(basename "$exe")-${filter//[^A-Za-z0-9]/_}.log"
  section "$(basename "$exe") $filter"
  # Bounded in time as well as in count: a hang fails the step instead of CI.
  timeout --kill-after=30 "${STEP_TIMEOUT:-2400}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$build/$exe" --gtest_filter="$filter" >"$log" 2>&1
  local rc=$?
  grep -E '^\[ *(OK|FAILED|PASSED) ' "$log" | tail -n 20
  grep '^RELIABILITY ' "$log" >>"$logs/results"
  if [ $rc -ne 0 ]; then
    fail "$(basename "$exe") $filter (exit $rc)"
    grep -E -B2 -A8 'Failure|ERROR|runtime error' "$log" | head -n 60
  fi
}

export VARNELLO_SOAK_SWEEPS=$SOAK_SWEEPS VARNELLO_SOAK_BATCHES=$SOAK_BATCHES
export VARNELLO_PRESSES=$PRESSES VARNELLO_ALTERNATIONS=$ALTERNATIONS VARNELLO_CLOSES=$CLOSES
export VARNELLO_INPUT_SOAK_SWEEPS=$INPUT_SOAK_SWEEPS
export VARNELLO_STREAM_SOAK_SAMPLES=$STREAM_SOAK_SAMPLES

if [ -x build/tests/soak/soak_tests ]; then
  run_test build tests/soak/soak_tests
else
  fail "tests/soak not built"
fi
if [ -x build/tests/soak/input_soak_tests ]; then
  run_test build tests/soak/input_soak_tests
else
  fail "tests/soak input_soak_tests not built"
fi

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
if [ -x build-asan/tests/faults/fault_tests ]; then
  run_test build-asan tests/faults/fault_tests
else
  fail "tests/faults not built"
fi

if [ -n "$fuzz_pid" ]; then
  section "fuzz: waiting for the fuzzers"
  wait "$fuzz_pid"
  cat "$logs/fuzz-results" >>"$logs/results" 2>/dev/null
  for target in raster_fuzz palette_fuzz input_fuzz stream_fuzz trigger_fuzz npy_fuzz; do
    [ -f "$logs/$target.log" ] && { echo "--- $target"; grep -E '^(Done|stat::number_of_executed_units)' "$logs/$target.log"; }
  done
  if [ -s "$logs/fuzz-failures" ]; then
    while IFS= read -r line; do fail "$line"; done <"$logs/fuzz-failures"
    ls "$logs"/raster-* "$logs"/palette-* "$logs"/input-* "$logs"/stream-* "$logs"/trigger-* 2>/dev/null
  fi
fi

# ---------------------------------------------------------------- table
value() { sed -n "s/^RELIABILITY $1 //p" "$logs/results" 2>/dev/null | tail -1; }
row() { printf '  %-34s %s\n' "$1" "${2:-(not run)}"; }
echo
echo "================ reliability summary ================"
row "fuzz raster kit" "$(value fuzz_raster)"
row "fuzz palette loading" "$(value fuzz_palette)"
row "fuzz sweep reader (csv, f32)" "$(value fuzz_input)"
row "fuzz stream readers (csv, f32, s16)" "$(value fuzz_stream)"
row "fuzz trigger and sweep cutter" "$(value fuzz_trigger)"
row "fuzz .npy header" "$(value fuzz_npy)"
row "soak sweeps (Run/Stop batches)" "$(value soak_sweeps)"
row "soak resident memory start/end" "$(value soak_rss)"
row "Run presses during a run" "$(value run_presses)"
row "Alt+R auto-repeat key events" "$(value alt_r_repeats)"
row "Run/Stop alternations" "$(value alternations)"
row "closes survived (during Run)" "$(value closes_run)"
row "closes survived (during Stop)" "$(value closes_stop)"
row "input piped into --render" "$(value input_render_sweeps)"
row "  its resident memory" "$(value input_render_rss)"
row "triggered stream piped into --render" "$(value stream_render_samples)"
row "  its resident memory" "$(value stream_render_rss)"
row "input piped into the window" "$(value input_window_sweeps)"
row "  its resident memory" "$(value input_window_rss)"
bad=$(grep -c '^RELIABILITY bad_palette_case ' "$logs/results" 2>/dev/null || true)
row "bad palette inputs tried" "$([ "${bad:-0}" -gt 0 ] && echo "$bad cases (all as documented unless a failure is listed)")"
echo "====================================================="
echo "logs: $logs"
# A step that ran nothing (a skipped test, a target not built) is a failure too.
for key in fuzz_raster fuzz_palette fuzz_input fuzz_stream fuzz_trigger fuzz_npy soak_sweeps soak_rss run_presses alt_r_repeats alternations \
           closes_run closes_stop input_render_sweeps input_render_rss stream_render_samples stream_render_rss \
           input_window_sweeps input_window_rss; do
  [ -n "$(value $key)" ] || fail "no figure for $key"
done
[ "${bad:-0}" -gt 0 ] || fail "no bad palette input tried"
if [ ${#failures[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failures[@]}"
  exit 1
fi
echo "reliability: all passed"

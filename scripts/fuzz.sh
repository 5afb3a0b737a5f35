#!/bin/sh
# Builds the libFuzzer targets of the readers in build-fuzz/ (clang-14,
# AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for SECONDS
# seconds, starting from the committed seed corpora. Not part of CI.
#   scripts/fuzz.sh SECONDS [TARGET...]
# RSS_LIMIT_MB (2048 by default) bounds each run's memory.
set -eu
seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
shift
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build-fuzz"
targets=${*:-text csv xls xlsx xlsx_parts ods ods_content rtf command}
flags="-g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  -DTALLYRA_FUZZ=ON -DTALLYRA_BUILD_GUI=OFF -DTALLYRA_BUILD_TESTS=OFF -DTALLYRA_BUILD_BENCH=OFF >/dev/null
for t in $targets; do
  nice cmake --build "$build" -j2 --target "fuzz_$t"
done

for t in $targets; do
  work="$build/corpus/$t"
  mkdir -p "$work" "$build/crashes/$t"
  echo "== $t: $seconds s"
  # New inputs go to the working corpus; the committed seeds stay as they are.
  ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
    "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb="${RSS_LIMIT_MB:-2048}" \
      -timeout=20 -artifact_prefix="$build/crashes/$t/" "$work" "$root/fuzz/corpus/$t" \
      2>&1 | tee "$build/fuzz_$t.log" | grep -E "^(stat::|==[0-9]+==|SUMMARY|.*Test unit written)" || true
done

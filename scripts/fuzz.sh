#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, ASan + UBSan) in build-fuzz and runs
# each on its seed corpus for FUZZ_SECONDS seconds (default 60). A crash, a leak or
# undefined behaviour fails the run; the input that caused it is kept in build-fuzz.
# Arguments: target names (PageParse ListFile RegistryValue Picture by default).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/compiler-cache.sh

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(PageParse ListFile RegistryValue Picture)

if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DGLIMMORA_FUZZ=ON -DGLIMMORA_SANITIZE=ON -DGLIMMORA_BUILD_BENCH=OFF "${cache_args[@]}"
fi
cmake --build "$build_dir" -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
  out="$PWD/$build_dir"
  seeds="$PWD/tests/fuzz/corpus/$(echo "$target" | sed 's/PageParse/page/; s/ListFile/list/; s/RegistryValue/registry/; s/Picture/picture/')"
  mkdir -p "$out/corpus/$target"
  log="$out/fuzz_$target.log"
  echo "== fuzz_$target for $seconds s"
  # New inputs go to the build folder's corpus; the seeds in the tree stay as they are.
  if ! "$out/tests/fuzz/fuzz_$target" -max_total_time="$seconds" -print_final_stats=1 \
         -artifact_prefix="$out/fuzz_$target-" "$out/corpus/$target" "$seeds" > "$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$target failed; see $log"
    exit 1
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)
  echo "fuzz_$target: $runs runs, about $((runs / seconds)) per second"
done

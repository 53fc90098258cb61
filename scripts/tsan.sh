#!/usr/bin/env bash
# Builds and runs the thread_tests program (the loader, the HTTP client, the busy
# state and its hand-over, the grid's transfers and the window's waiting actions)
# under ThreadSanitizer in build-tsan; a reported race fails.
# First a race planted on purpose must be reported, so the suppressions can never
# hide a race in our own code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/compiler-cache.sh

build_dir=${TSAN_BUILD_DIR:-build-tsan}
if [ ! -f "$build_dir/build.ninja" ]; then
  cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DGLIMMORA_TSAN=ON -DGLIMMORA_BUILD_BENCH=OFF -DGLIMMORA_WERROR=ON "${cache_args[@]}"
fi
cmake --build "$build_dir" -j "$(nproc)" --target thread_tests planted_race

# The test service's certificates, made here: a process started under the
# sanitizer (QProcess) would upset it.
certs="$PWD/$build_dir/test-certs"
rm -rf "$certs" && mkdir -p "$certs"
(
  cd "$certs"
  ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
  openssl req -x509 "${ec[@]}" -keyout ca.key -out ca.pem -days 2 -subj "/CN=Glimmora Test CA" \
          -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"
  openssl req "${ec[@]}" -keyout server.key -out server.csr -subj "/CN=127.0.0.1"
  printf 'subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n' > ext.cnf
  openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2 -extfile ext.cnf
) > /dev/null 2>&1
export GLIMMORA_TEST_CERTS="$certs"

export QT_QPA_PLATFORM=offscreen
# The longest history, so the stacks of earlier accesses (which the suppressions
# match) are still there when a report is made. Memory calls made inside libraries
# not built with the sanitizer (Qt, libcurl) are not watched; see tests/tsan.supp.
export TSAN_OPTIONS="suppressions=$PWD/tests/tsan.supp halt_on_error=1 second_deadlock_stack=1 history_size=7 ignore_noninstrumented_modules=1"
# The sanitizer needs the fixed memory layout that setarch -R gives.
run() { setarch "$(uname -m)" -R "$@"; }

if planted=$(run "$build_dir/tests/threads/planted_race" 2>&1) ||
   ! grep -q "WARNING: ThreadSanitizer: data race" <<< "$planted"; then
  echo "$planted"
  echo "ThreadSanitizer missed the race planted in tests/threads/PlantedRace.cpp: tests/tsan.supp hides races in our code"
  exit 1
fi
echo "ThreadSanitizer reports the planted race"

run "$build_dir/tests/threads/thread_tests"

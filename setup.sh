#!/usr/bin/env bash
# setup.sh -- install what is missing, build, then play the game or run every test.
#   bash setup.sh play    build and start the game
#   bash setup.sh test    build and run all tests (each stage's output in build-logs/)
#   bash setup.sh web     build the browser version and serve it on http://127.0.0.1:8000/
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-play}
build_dir=${PATHSONG_BUILD_DIR:-build}

packages=(g++ cmake make pkg-config libsdl2-dev libspeechd-dev libgtest-dev)
if [ "$mode" = test ]; then
  # The tests also drive the game in a real X window and check the decoder against giflib.
  packages+=(libgif-dev libbenchmark-dev libstb-dev xvfb python3 python3-xlib python3-numpy clang libclang-rt-dev)
  # llvm-profdata and llvm-cov, for the decoder's coverage under the fuzzer's corpus.
  packages+=(llvm)
  # The away tests hide the game's window as a desktop would (xdotool windowunmap).
  packages+=(xdotool)
  # The small-screen test opens the game under two window managers as well as none.
  packages+=(twm openbox)
  # The packaging tests check the install with these and judge the Debian package.
  packages+=(desktop-file-utils appstream lintian)
  # The speech test starts a speech-dispatcher of its own.
  packages+=(speech-dispatcher)
fi

# --- The browser build. `web` builds the page and serves it on loopback; the tests also build
# it with its tests and run them under Node and in Debian's headless Chromium.
web_build_dir=${PATHSONG_WEB_BUILD_DIR:-build-web}
web_port=${PATHSONG_WEB_PORT:-8000}
case "$mode" in
  web) packages+=(emscripten nodejs python3) ;;
  test)
    # wasm-dis (binaryen, which Emscripten brings) reads the page's call graph.
    packages+=(emscripten binaryen nodejs chromium)
    # Debian's npm, unless the Node.js installed already brings its own.
    command -v npm >/dev/null || packages+=(npm)
    ;;
esac

build_web() {
  # Debian's Emscripten finds its optimiser's acorn module through NODE_PATH.
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$web_build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DPATHSONG_BUILD_TESTS="$1" -DPATHSONG_WEB_PORT="$web_port" >/dev/null
  cmake --build "$web_build_dir" -j "$jobs"
}

serve_web() {
  # A port in use is said in one line, before anything is built, not as a server's traceback.
  if ! python3 -c 'import socket, sys; socket.socket().bind(("127.0.0.1", int(sys.argv[1])))' \
      "$web_port" 2>/dev/null; then
    echo "Port $web_port is taken: choose another with PATHSONG_WEB_PORT, e.g. PATHSONG_WEB_PORT=8001 bash setup.sh web" >&2
    exit 1
  fi
  build_web OFF
  echo "Pathsong is served on http://127.0.0.1:$web_port/ (open it in a browser; Ctrl+C stops it)"
  # Gzipped where it helps, checked again before a copy is used (web/serve.py).
  exec python3 web/serve.py "$web_build_dir/site" "$web_port"
}

# --- End of the browser build.

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)
[ "$mode" = web ] && serve_web

# --- The test command. Its stages run side by side, as far as the cores allow:
#   web:        the browser build, then its tests under Node and its games in Chromium
#   sanitizers: the build with ASan and UBSan, then the suite under them
#   release:    the release build, then its tests and its games in real X windows
#   fuzz:       the decoder under libFuzzer with sanitizers, for a minute
# The builds take turns with all the cores; each finished build's tests run beside the next
# build. The games (the tests labelled realtime, which play at the game's own pace and take
# little CPU) start as soon as their build is done and run beside everything else. Builds and
# the CPU-bound tests run niced, so the games take the little CPU they need when they need it
# and the rest goes to the work that can use every core. The test players only answer what
# the screen shows, so a busy machine slows them and never races them. Each stage writes its
# own log in build-logs/; every stage runs, and the run fails after the last one with a line
# for each red stage.
logs=${PATHSONG_LOG_DIR:-$build_dir-logs}
fuzz_dir=$build_dir-fuzz
asan_dir=$build_dir-asan
# Games played at once by one stage: about one for every two cores, and three more. A game
# takes a small part of a core, so even two cores play four at once.
games=$((jobs / 2 + 3))
# The CPU-bound work yields to the games (nice(1)'s scale, 0 to 19).
background=10
began=$SECONDS

say() { printf '[%4d s] %s\n' $((SECONDS - began)) "$*"; }

# stage NAME COMMAND...: runs COMMAND (a function too) with its output in build-logs/NAME.log;
# notes its status and seconds in NAME.status and says how it went.
stage() {
  local name=$1 start=$SECONDS status=0
  shift
  say "$name: started"
  ( "$@" ) >"$logs/$name.log" 2>&1 &
  wait $! || status=$?
  echo "$status $((SECONDS - start))" >"$logs/$name.status"
  if [ "$status" -eq 0 ]; then
    say "$name: passed in $((SECONDS - start)) s"
  else
    say "$name: FAILED (status $status) in $((SECONDS - start)) s, see $logs/$name.log"
  fi
  return "$status"
}

configure_release() {
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPATHSONG_BUILD_TESTS=ON
}
configure_fuzz() {
  cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DPATHSONG_FUZZ=ON
}
configure_sanitizers() {
  cmake -S . -B "$asan_dir" -DCMAKE_BUILD_TYPE=Debug -DPATHSONG_SANITIZE=ON
}
configure_web() {
  # Debian's Emscripten finds its optimiser's acorn module through NODE_PATH.
  NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B "$web_build_dir" -DCMAKE_BUILD_TYPE=Release \
    -DPATHSONG_BUILD_TESTS=ON
}

# in_background COMMAND...: COMMAND (a function too) niced, with all it starts.
in_background() { (renice -n "$background" -p "$BASHPID" >/dev/null && "$@"); }
build_web() {
  in_background cmake --build "$web_build_dir" -j "$jobs"
  # The browser test's driver, exactly as locked; it uses the system's Chromium.
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
}
build_sanitizers() { in_background cmake --build "$asan_dir" -j "$jobs"; }
build_release() { in_background cmake --build "$build_dir" -j "$jobs"; }
build_fuzz() { in_background cmake --build "$fuzz_dir" -j "$jobs" --target fuzz_picture fuzz_seeds; }

tests_of() { ctest --test-dir "$1" --output-on-failure "${@:2}"; }
web_tests() { in_background tests_of "$web_build_dir" -j "$jobs" -LE realtime; }
web_games() { tests_of "$web_build_dir" -j "$games" -L realtime; }
sanitizers_tests() { in_background bash tests/sanitizers/run.sh "$asan_dir" --not-realtime -j "$jobs"; }
sanitizers_games() { bash tests/sanitizers/run.sh "$asan_dir" --realtime -j "$games"; }
release_tests() { in_background tests_of "$build_dir" -j "$jobs" -LE realtime; }
release_games() { tests_of "$build_dir" -j "$games" -L realtime; }
fuzz_tests() { in_background tests_of "$fuzz_dir" -L fuzz; }

# The order of the builds: the browser build first, whose games take longest; the
# sanitizers' (slowest to build, with the heaviest tests); the release build; the small fuzz
# target, whose minute then fills the cores the games leave.
builds=(web sanitizers release fuzz)
with_games=(web sanitizers release)

# Every build in turn, each with all the cores; each build's CPU-bound tests start as soon as
# it is done.
build_all() {
  local name
  for name in "${builds[@]}"; do
    if stage "$name-build" "build_$name"; then
      stage "$name-tests" "${name}_tests" &
    else
      say "$name: its tests are not run, the build failed"
    fi
  done
  wait
}

# The games of each build, as soon as it is built.
play_all() {
  local name
  for name in "${with_games[@]}"; do
    while [ ! -e "$logs/$name-build.status" ]; do sleep 1; done
    [ "$(cut -d' ' -f1 "$logs/$name-build.status")" = 0 ] || continue
    stage "$name-games" "${name}_games" &
  done
  wait
}

run_tests() {
  rm -rf "$logs"
  mkdir -p "$logs"
  say "the test command on $jobs cores; each stage's output is in $logs/"
  # All four configure first: a tool the tests need and cannot find stops the run here.
  local name failed=0
  for name in "${builds[@]}"; do
    stage "$name-configure" "configure_$name" &
  done
  wait
  for name in "${builds[@]}"; do
    if [ "$(cut -d' ' -f1 "$logs/$name-configure.status")" != 0 ]; then
      failed=1
      grep -h -A8 "CMake Error" "$logs/$name-configure.log" >&2 || cat "$logs/$name-configure.log" >&2
    fi
  done
  if [ "$failed" -ne 0 ]; then
    say "configure FAILED: nothing was built"
    exit 1
  fi
  # Without CI=true a missing tool leaves its tests out: say so here, not only in a log.
  grep -h -A2 "^CMake Warning at cmake/test_tools.cmake" "$logs"/*-configure.log >&2 || true
  play_all &
  build_all
  wait
  report
}

# One line for each stage, in the order they ended; the run fails when any was red.
report() {
  local red=() name status seconds
  echo
  echo "Stages (seconds):"
  for f in $(ls -tr "$logs"/*.status); do
    name=$(basename "$f" .status)
    read -r status seconds <"$f"
    printf '  %-22s %5s  %s\n' "$name" "$seconds" "$([ "$status" = 0 ] && echo passed || echo FAILED)"
    [ "$status" = 0 ] || red+=("$name")
  done
  echo "Total: $((SECONDS - began)) s on $jobs cores"
  # Every ctest run's own count, added up into one closing line.
  local passed=0 failed=0 line
  while read -r line; do
    set -- $line
    failed=$((failed + $4))
    passed=$((passed + $9 - $4))
  done < <(grep -h -E '^[0-9]+% tests passed, [0-9]+ tests failed out of [0-9]+' "$logs"/*.log 2>/dev/null || true)
  local counts="tests: $passed passed, $failed failed"
  if [ ${#red[@]} -gt 0 ]; then
    for name in "${red[@]}"; do
      echo
      echo "===== $name: FAILED; the end of $logs/$name.log:"
      tail -n 80 "$logs/$name.log" 2>/dev/null || true
    done
    echo
    for name in "${red[@]}"; do
      echo "FAILED stage: $name (log: $logs/$name.log)"
    done
    echo "$counts"
    exit 1
  fi
  echo "Every stage passed."
  echo "$counts"
}

case "$mode" in
  play)
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DPATHSONG_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build_dir" -j "$jobs"
    cd assets && exec "../$build_dir/pathsong"
    ;;
  test)
    run_tests
    ;;
  *)
    echo "usage: bash setup.sh [play|test|web]" >&2
    exit 2
    ;;
esac

#!/usr/bin/env bash
# run.sh -- runs the suite built with -DPATHSONG_SANITIZE=ON under its sanitizer settings.
#   bash tests/sanitizers/run.sh <build folder> [--realtime | --not-realtime] [ctest arguments...]
# --realtime runs only the tests that play at the game's own pace (label realtime),
# --not-realtime all the others; the test command runs the two side by side.
# Leaks of system libraries are suppressed (lsan.supp); UndefinedBehaviorSanitizer stops at
# the first finding. The soak test runs on its own with ASan's quarantine off: the quarantine
# keeps freed memory back on purpose, which the soak test would take for growth.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$1
shift
# The packaging tests judge the package the release build makes, not the code; they stay
# with the release build.
exclude=packaging
only=()
case "${1:-}" in
  --realtime) only=(-L realtime); shift ;;
  --not-realtime) exclude='packaging|realtime'; shift ;;
esac

# SDL opens the graphics driver with dlopen and closes it again when it quits, so what the
# driver keeps for the life of the process would be reported from "<unknown module>", which
# no suppression can name. Loaded for the whole run, the driver's memory stays reachable.
preload=()
for lib in libEGL.so.1 libGL.so.1 libEGL_mesa.so.0; do
  path=$(ldconfig -p | awk -v name="$lib" '$1 == name { print $NF; exit }')
  [ -n "$path" ] && preload+=("$path")
done
if [ ${#preload[@]} -gt 0 ] && [ -f "$(dirname "${preload[0]}")/dri/swrast_dri.so" ]; then
  preload+=("$(dirname "${preload[0]}")/dri/swrast_dri.so")
fi

export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
# The preloaded driver comes before the sanitizer's runtime; that is intended here.
asan="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1:verify_asan_link_order=0"
run() {
  LD_PRELOAD="${preload[*]}" ASAN_OPTIONS="$1" ctest --test-dir "$build" --output-on-failure "${@:2}"
}
run "$asan" -E '^Soak\.' -LE "$exclude" "${only[@]}" "$@"
if [ ${#only[@]} -eq 0 ]; then
  run "$asan:quarantine_size_mb=0" -R '^Soak\.' "$@"
fi

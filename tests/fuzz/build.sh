#!/usr/bin/env bash
# Builds the domain fuzzer with clang's libFuzzer, ASan and UBSan (outside CI).
# Usage: tests/fuzz/build.sh [OUT_DIR]   then: OUT_DIR/domain_fuzz tests/fuzz/corpus -max_total_time=600
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out=${1:-"$root/build-fuzz"}
mkdir -p "$out"
# clang 14 cannot use libstdc++'s <expected>; the shim stands in for it in this build only.
clang++-14 -std=c++2b -O1 -g -fno-omit-frame-pointer \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -include "$root/tests/fuzz/expected_shim.h" -I "$root" \
  "$root/tests/fuzz/domain_fuzz.cpp" \
  "$root/common/json_format.cpp" \
  "$root"/ui/core/*.cpp "$root"/ui/planner/dates.cpp "$root"/ui/planner/recurrence.cpp \
  "$root"/ui/planner/planner_actions.cpp "$root"/ui/guide/guide_rules.cpp \
  -o "$out/domain_fuzz"
echo "$out/domain_fuzz"

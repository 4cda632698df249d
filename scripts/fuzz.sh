#!/usr/bin/env bash
# Builds the libFuzzer harnesses under fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time on a corpus
# seeded from the test fixtures.
#
#   scripts/fuzz.sh [seconds per harness]      (default 20)
#
# Exits non-zero when a harness finds a crash, a leak, a sanitizer report or a
# broken property; the input is kept as build/fuzz/artifacts/<harness>-*.
# The corpus grows in build/fuzz/corpus/<harness> and is reused by later runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
seconds="${1:-20}"
build=build/fuzz
harnesses=(import_frame oracle_dialect remessa_input win1252_reader campo_remessa)

cmake -S . -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCOBRANCA_FUZZ=ON -DCOBRANCA_TESTS=OFF >/dev/null
targets=()
for h in "${harnesses[@]}"; do targets+=("fuzz_$h"); done
cmake --build "$build" -j"$(nproc)" --target "${targets[@]}"

# Seeds: the fixtures each harness reads.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{import_frame,oracle_dialect,remessa_input,win1252_reader,campo_remessa} "$build/artifacts"
for dir in tests/data/retorno/*/; do
  layout=$(basename "$dir")
  for f in "$dir"*; do
    case "$f" in *.json|*.py) continue ;; esac
    name="$layout-$(basename "$f")"
    # The first line names the importer and the "Layout do Arquivo" choice.
    for choice in 0 1; do
      { printf '%s:%s\n' "$layout" "$choice"; cat "$f"; } >"$seeds/import_frame/$choice-$name"
    done
    cp "$f" "$seeds/win1252_reader/$name"
  done
done
n=0
grep -o 'R"sql(.*)sql"' tests/hostdb/statements_test.cpp | sed -e 's/^R"sql(//' -e 's/)sql"$//' |
  while IFS= read -r statement; do
    n=$((n + 1))
    printf '%s' "$statement" >"$seeds/oracle_dialect/statement-$n.sql"
  done
cp fuzz/seeds/oracle_dialect/* "$seeds/oracle_dialect/"
find tests/data/remessa -type f -name '*.json' | while IFS= read -r f; do
  cp "$f" "$seeds/remessa_input/$(echo "$f" | tr '/' '_')"
done
cp fuzz/seeds/remessa_input/* "$seeds/remessa_input/"
# Fields: width, kind, steps (upper, A 30, fold) and accented names.
for valor in "José da Conceição" '  D"Ávila  ' "1234567" "Œuvre ÿ" "São Paulo 01234-567"; do
  printf '\x1e\x00\x03\x00\x00\x04\x1e\x01\x00%s' "$valor" >"$seeds/campo_remessa/$(echo "$valor" | md5sum | cut -c1-8)"
done

status=0
for h in "${harnesses[@]}"; do
  corpus="$build/corpus/$h"
  mkdir -p "$corpus"
  options=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$build/artifacts/$h-")
  [ -f "fuzz/$h.dict" ] && options+=(-dict="fuzz/$h.dict")
  echo "== fuzz_$h for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
       "$build/fuzz/fuzz_$h" "${options[@]}" "$corpus" "$seeds/$h" 2>"$build/fuzz_$h.log"; then
    echo "fuzz_$h found a problem (log: $build/fuzz_$h.log):"
    grep -E "ERROR|SUMMARY|Test unit written" "$build/fuzz_$h.log" || tail -n 20 "$build/fuzz_$h.log"
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/fuzz_$h.log" | sed 's/^/   /' || true
done
exit $status

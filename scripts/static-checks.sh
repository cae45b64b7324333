#!/usr/bin/env bash
# Static checks: clang-format (every tracked C++ file must already be formatted) and
# clang-tidy (the checks in .clang-tidy, over the normal build's compile database,
# generated moc/uic/rcc sources left out). Exits non-zero on any finding.
#   scripts/static-checks.sh [build-dir]      default build/
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build}
status=0

echo "== clang-format"
mapfile -t sources < <(git ls-files '*.h' '*.hpp' '*.cpp' '*.cc')
unformatted=()
for f in "${sources[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || unformatted+=("$f")
done
if [ ${#unformatted[@]} -gt 0 ]; then
  printf 'not formatted: %s\n' "${unformatted[@]}"
  echo "(see the changes with: clang-format <file> | diff <file> -)"
  status=1
fi
echo "${#sources[@]} files checked"

echo "== clang-tidy"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" >/dev/null
fi
# The generated sources (moc, uic, rcc) need the build to exist; build so that their
# headers are there for the files that include them.
cmake --build "$build" -j 2 >/dev/null
mapfile -t units < <(python3 - "$build/compile_commands.json" <<'PY'
import json, os, sys
root = os.getcwd()
seen = set()
for entry in json.load(open(sys.argv[1])):
    f = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    rel = os.path.relpath(f, root)
    # Only the project's own sources: nothing outside the tree, nothing generated.
    if rel.startswith("..") or rel.split(os.sep)[0].startswith("build") or "_autogen" in rel:
        continue
    if os.path.basename(rel).startswith(("moc_", "qrc_", "ui_")) or f in seen:
        continue
    seen.add(f)
    print(f)
PY
)
echo "${#units[@]} translation units"
if [ ${#units[@]} -gt 0 ]; then
  if ! printf '%s\n' "${units[@]}" | xargs -P 2 -n 4 clang-tidy -p "$build" --quiet 2>/tmp/clang-tidy-$$.err; then
    status=1
  fi
  grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated|^Suppressed|^Use -header-filter|^Use -system-headers' \
    /tmp/clang-tidy-$$.err || true
  rm -f /tmp/clang-tidy-$$.err
fi

if [ $status -eq 0 ]; then echo "static checks: clean"; else echo "static checks: FAILED"; fi
exit $status

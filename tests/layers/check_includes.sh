#!/usr/bin/env bash
# Fails, naming the file, the line and the include, when a source file includes a header of a layer
# above its own, or when a folder of sources is in no layer. The layers, lowest first, are the
# folders each library of CMakeLists.txt is built from.
#   bash tests/layers/check_includes.sh [SOURCE_ROOT]
set -euo pipefail
ROOT="${1:-$(cd "$(dirname "$0")/../.." && pwd)}"

declare -A RANK=(
  [data]=1 [documents]=2 [schema]=3 [ui]=4 [reportengine]=5 [framework]=6
  [access]=7 [master]=7 [inventory]=7 [purchasing]=7 [sales]=7 [pos]=7 [settings]=7 [laporan]=7
  [app]=8 [program]=9
)
# Folders that are not part of the program: they may include any layer.
OUTSIDE=" tests bench build packaging scripts report images "

cd "$ROOT"
failed=0
while IFS= read -r file; do
  folder="${file%%/*}"
  [[ "$OUTSIDE" == *" $folder "* || "$folder" == build* ]] && continue
  if [ -z "${RANK[$folder]:-}" ]; then
    echo "$file: the folder $folder/ is in no layer (add it to CMakeLists.txt and to this check)"
    failed=1
    continue
  fi
  own="${RANK[$folder]}"
  while IFS=: read -r line target; do
    to="${target%%/*}"
    if [ -n "${RANK[$to]:-}" ] && [ "${RANK[$to]}" -gt "$own" ]; then
      echo "$file:$line: #include \"$target\" reaches up from layer $folder/ to layer $to/"
      failed=1
    fi
  done < <(awk 'match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
                  s = substr($0, RSTART, RLENGTH); sub(/^[^"]*"/, "", s); sub(/"$/, "", s)
                  print FNR ":" s }' "$file")
done < <(find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort)

[ "$failed" = 0 ] && echo "every include stays in its layer or goes down"
exit "$failed"

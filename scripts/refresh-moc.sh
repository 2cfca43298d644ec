#!/usr/bin/env bash
# Library folders are globbed, and CMake's automatic moc step does not notice a header that
# was added to a folder after the last build. Re-run the configuration (cheap when nothing
# changed), then make every moc step whose file list is newer than its last run run again.
set -euo pipefail
build=${1:?build folder}
[ -f "$build/build.ninja" ] || exit 0
cmake "$build" >/dev/null
find "$build" -path '*_autogen.dir/AutogenInfo.json' -print0 | while IFS= read -r -d '' info; do
  dir=$(dirname "$(dirname "$info")")            # .../<folder>/CMakeFiles
  target=$(basename "$(dirname "$info")" .dir)   # <target>_autogen
  stamp="$(dirname "$dir")/$target/timestamp"
  if [ -f "$stamp" ] && [ "$info" -nt "$stamp" ]; then rm -f "$stamp"; fi
done

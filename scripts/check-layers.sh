#!/usr/bin/env bash
# Checks that the product's folders use each other in one direction only: every
# `#include "dir/..."` of a folder's sources and every library of its CMake DEPS must name
# a folder below it. Prints each line that goes up (or sideways) and fails on any.
#   scripts/check-layers.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}

# What each folder may use, lowest first. resources/ (ids and texts) is open to everyone.
declare -A allowed=(
  [kit]=""
  [grouping]="kit"
  [counterpart]="kit"
  [tabstrip]="kit"
  [shell]="kit"
  [dialogs]="kit grouping"
  [idelink]="kit grouping"
  [filetabs]="kit grouping counterpart tabstrip shell dialogs idelink"
  [grouptabs]="kit grouping counterpart tabstrip shell dialogs idelink filetabs"
  [tracking]="kit grouping counterpart tabstrip shell dialogs idelink filetabs grouptabs"
  [addin]="kit grouping counterpart tabstrip shell dialogs idelink filetabs grouptabs tracking"
  [package]="kit"
)
# Folders outside the chain: the IDE's interfaces, the IDE stand-in, tests, benchmarks and
# the setup program use whatever they need.
outside=" ide host tests bench installer "
# The library names of the folders' CMake targets.
declare -A library=(
  [kit]=kit [grouping]=tsy_grouping [counterpart]=tsy_counterpart
  [tabstrip]=tsy_tabstrip [shell]=tsy_shell [dialogs]=tsy_dialogs
  [idelink]=tsy_idelink [filetabs]=tsy_filetabs [grouptabs]=tsy_grouptabs
  [tracking]=tsy_tracking [addin]=tsy_addin [package]=package
)

may_use() {  # folder used
  [[ $2 == "$1" || $2 == resources || " ${allowed[$1]} " == *" $2 "* ]]
}

faults=0
# A new folder with a CMakeLists.txt has to be given its place first.
for cmake in "$root"/*/CMakeLists.txt; do
  folder=$(basename "$(dirname "$cmake")")
  if [[ -z ${allowed[$folder]+placed} && $outside != *" $folder "* ]]; then
    echo "$folder/: not placed in the chain; give it its line in scripts/check-layers.sh"
    faults=$((faults + 1))
  fi
done
for folder in "${!allowed[@]}"; do
  dir="$root/$folder"
  [[ -d $dir ]] || continue
  # Includes: the folder named before the first slash.
  while IFS= read -r line; do
    file=${line%%:*}
    rest=${line#*:}
    lineno=${rest%%:*}
    text=${rest#*:}
    used=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    [[ -n ${library[$used]:-} ]] || continue  # not one of the product's folders
    if ! may_use "$folder" "$used"; then
      echo "${file#"$root"/}:$lineno: $folder/ includes $used/: ${text#"${text%%[![:space:]]*}"}"
      faults=$((faults + 1))
    fi
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$dir"/*.h "$dir"/*.cpp 2>/dev/null || true)
  # Libraries: every product library its CMakeLists.txt links or lists as DEPS.
  [[ -f $dir/CMakeLists.txt ]] || continue
  for used in "${!library[@]}"; do
    [[ $used == "$folder" ]] && continue
    lib=${library[$used]}
    if grep -vE '^[[:space:]]*#' "$dir/CMakeLists.txt" | grep -qE "(DEPS|PUBLIC|PRIVATE|INTERFACE|tsy_folders)[^)]*[[:space:]]$lib([[:space:])]|$)" &&
      ! may_use "$folder" "$used"; then
      echo "$folder/CMakeLists.txt: $folder/ links $lib (of $used/)"
      faults=$((faults + 1))
    fi
  done
done
if ((faults > 0)); then
  echo "check-layers: $faults fault(s) against the order kit; grouping, counterpart, tabstrip, shell, dialogs; idelink; filetabs; grouptabs; tracking; addin" >&2
  exit 1
fi
echo "check-layers: every include and library goes down the chain"

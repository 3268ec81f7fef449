#!/usr/bin/env bash
# Man pages made from the program's own help with help2man: varnel(1) and
# varnel-COMMAND(1) for every command that `varnel --help` lists.
# Usage: make_man.sh VARNEL_BINARY OUT_DIR VERSION
set -euo pipefail
binary=$1 out=$2 version=$3
mkdir -p "$out"
page() {  # page FILE TITLE NAME PROGRAM...
  local file=$1 title=$2 name=$3
  shift 3
  help2man -L C.UTF-8 --no-info --section=1 --version-string="$version" --name="$name" "$*" |
    sed -E "1,3s/^\\.TH [A-Z]+ /.TH $title /" >"$file.tmp"
  mv "$file.tmp" "$file"
}
page "$out/varnel.1" VARNEL "draws electronic seals of OFD documents" "$binary"
"$binary" --help | awk '/^Commands:/ {on = 1; next} on && /^$/ {exit} on {print $1, substr($0, index($0, $2))}' |
  while read -r command summary; do
    upper=$(tr '[:lower:]' '[:upper:]' <<<"$command")
    page "$out/varnel-$command.1" "VARNEL-$upper" "$summary" "$binary" "$command"
  done

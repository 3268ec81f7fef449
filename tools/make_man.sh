#!/usr/bin/env bash
# Man pages made from the program's own help with help2man: varnel(1) and
# varnel-COMMAND(1) for every command that `varnel --help` lists.
# Usage: make_man.sh VARNEL_BINARY OUT_DIR VERSION
set -euo pipefail
binary=$1 out=$2 version=$3
mkdir -p "$out"
commands=$("$binary" --help | awk '/^Commands:/ {on = 1; next} on && /^$/ {exit} on {print $1}')
# SEE ALSO: every page names the others.
see_also() {  # see_also SELF
  local self=$1 first=1
  echo "[SEE ALSO]"
  for other in varnel $(sed 's/^/varnel-/' <<<"$commands"); do
    [ "$other" = "$self" ] && continue
    [ $first -eq 1 ] || echo ","
    printf '.BR %s (1)' "$other"
    first=0
  done
  echo
}
page() {  # page FILE TITLE NAME PROGRAM...
  local file=$1 title=$2 name=$3
  shift 3
  see_also "$(basename "$file" .1)" >"$file.include"
  help2man -L C.UTF-8 --no-info --section=1 --version-string="$version" --name="$name" \
           --include="$file.include" "$*" |
    sed -E "1,3s/^\\.TH [A-Z]+ /.TH $title /" |
    # Examples are command lines, one a line: set as they are, not filled.
    awk '/^\.SH / { if (examples) print ".fi"; examples = ($0 == ".SH EXAMPLES") }
         examples && $0 == ".IP" { print ".nf"; next } { print }
         END { if (examples) print ".fi" }' >"$file.tmp"
  mv "$file.tmp" "$file"
  rm -f "$file.include"
}
page "$out/varnel.1" VARNEL "draws electronic seals of OFD documents" "$binary"
"$binary" --help | awk '/^Commands:/ {on = 1; next} on && /^$/ {exit} on {print $1, substr($0, index($0, $2))}' |
  while read -r command summary; do
    upper=$(tr '[:lower:]' '[:upper:]' <<<"$command")
    page "$out/varnel-$command.1" "VARNEL-$upper" "$summary" "$binary" "$command"
  done

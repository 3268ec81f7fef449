#!/usr/bin/env bash
# The substitute fonts of the native build, served beside the web page:
# links to the Debian packages' files in OUT/fonts and their list
# (faces.txt: family, weight, slant, zh-cn coverage, file, index, as the
# native build's fontconfig sees them), which the worker reads.
# Usage: wasm-fonts.sh OUT
set -euo pipefail
out=$1/fonts
rm -rf "$out"
mkdir -p "$out"
for package in fonts-wqy-zenhei fonts-arphic-ukai fonts-arphic-uming fonts-dejavu-core; do
  dpkg -L "$package" | grep -E '\.(ttf|ttc|otf)$'
done | while read -r file; do
  name=${file##*/}
  ln -s "$file" "$out/$name"
  fc-scan --format '%{[]family{%{family}|}}\t%{weight}\t%{slant}\t%{lang}\t%{index}\n' "$file" |
    awk -F '\t' -v file="$name" '{
      gb = ("|" $4 "|") ~ /\|zh-cn\|/ ? 1 : 0
      n = split($1, families, "|")
      for (i = 1; i <= n; i++) if (families[i] != "")
        printf "%s\t%d\t%d\t%d\t%s\t%d\n", families[i], $2, $3, gb, file, $5
    }'
done >"$out/faces.txt"

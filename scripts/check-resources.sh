#!/usr/bin/env bash
# Lists the image names the application's code asks for by a fixed name that
# resources/images does not have (as NAME.png, NAME@2x.png or NAME@3x.png, as
# the image lookup tries them), and fails when there is one. Names made at run
# time are checked by the tour, which fails on any image it could not find.
#   check-resources.sh [ROOT]     check the tree at ROOT (default: this one)
#   check-resources.sh --self-test   show that the check finds what is missing
set -euo pipefail

check() {
  local root=$1 missing=0 n
  while read -r n; do
    [ -z "$n" ] && continue
    n=${n%.png}
    if [ ! -f "$root/resources/images/$n.png" ] && [ ! -f "$root/resources/images/$n@2x.png" ] &&
       [ ! -f "$root/resources/images/$n@3x.png" ]; then
      echo "missing: $n"
      missing=1
    fi
  done < <(cd "$root" && grep -rhoE 'imageNamed\("[^"]+"\)|Image::named\("[^"]+"\)' \
             app account wallet financing trading home kit 2>/dev/null | sed -E 's/.*\("([^"]+)"\)/\1/' | sort -u)
  return $missing
}

if [ "${1:-}" = "--self-test" ]; then
  tmp=$(mktemp -d)
  trap 'rm -rf "$tmp"' EXIT
  mkdir -p "$tmp/app" "$tmp/resources/images"
  printf 'a(kit::Image::named("kept")); b(kit::Image::named("gone.png")); c(kit::Image::named("plain"));\n' >"$tmp/app/X.cpp"
  touch "$tmp/resources/images/kept@2x.png" "$tmp/resources/images/plain.png"
  if out=$(check "$tmp"); then echo "self-test: a missing image passed"; exit 1; fi
  [ "$out" = "missing: gone" ] || { echo "self-test: wrong report: $out"; exit 1; }
  touch "$tmp/resources/images/gone@3x.png"
  check "$tmp" >/dev/null || { echo "self-test: a present image failed"; exit 1; }
  echo "self-test: ok"
  exit 0
fi

check "${1:-$(cd "$(dirname "$0")/.." && pwd)}"

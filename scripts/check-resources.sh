#!/usr/bin/env bash
# Lists image names the application asks for that resources/images does not have.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rhoE 'imageNamed\("[^"]+"\)|Image::named\("[^"]+"\)' app account wallet financing trading home kit 2>/dev/null \
  | sed -E 's/.*\("([^"]+)"\)/\1/' | sort -u | while read -r n; do
    [ -f "resources/images/$n.png" ] || echo "missing: $n"
  done

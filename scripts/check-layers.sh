#!/usr/bin/env bash
# Fails when a source file includes a header of a layer it may not use, and
# names the file and the include. `check-layers.sh [ROOT]` checks the tree at
# ROOT (default: this checkout); `check-layers.sh --self-test` shows that it
# catches what it should.
set -euo pipefail

# Who may include whom. The first column is a folder or a file of the tree
# (the longest that holds the including file decides); the rest are the layers
# its includes may come from. The link libraries in CMakeLists.txt follow the
# same table: tests and main.cpp, which may use everything, are not listed.
read -r -d '' RULES <<'TABLE' || true
kit/foundation      kit/foundation
kit/net             kit/net kit/foundation
kit/ui              kit/ui kit/foundation
kit/services        kit/services kit/ui kit/foundation
kit/web             kit/web kit/ui kit/net kit/foundation
kit/render          kit/render kit/ui kit/services kit/foundation
kit/driver          kit/driver kit/render kit/services kit/web kit/net kit/ui kit/foundation
standin             standin kit/foundation
app                 app kit/render kit/services kit/web kit/net kit/ui kit/foundation
app/AppDelegate.cpp app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
account             app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
wallet              app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
financing           app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
trading             app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
home                app account wallet financing trading home kit/render kit/services kit/web kit/net kit/ui kit/foundation
tour                tour app account wallet financing trading home kit/driver kit/render kit/services kit/web kit/net kit/ui kit/foundation
TABLE

# Prints one line per include that crosses a layer the wrong way; exit 1 when any.
check() {
    local root=$1 dirs=()
    for d in kit standin app account wallet financing trading home tour; do
        [[ -d $root/$d ]] && dirs+=("$d")
    done
    ((${#dirs[@]})) || return 0
    (cd "$root" && grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "${dirs[@]}" || true) |
        awk -v rules="$RULES" '
        BEGIN {
            n = split(rules, lines, "\n")
            for (i = 1; i <= n; i++) {
                k = split(lines[i], f, /[ \t]+/)
                if (k < 2) continue
                allowed[f[1]] = ""
                for (j = 2; j <= k; j++) allowed[f[1]] = allowed[f[1]] " " f[j] " "
                layer[++layers] = f[1]
            }
        }
        # The longest rule that is the path itself or a folder holding it.
        function ruleOf(path,   i, best) {
            best = ""
            for (i = 1; i <= layers; i++)
                if ((path == layer[i] || index(path, layer[i] "/") == 1) && length(layer[i]) > length(best))
                    best = layer[i]
            return best
        }
        {
            file = $0; sub(/:.*/, "", file)
            rest = substr($0, length(file) + 2)
            line = rest; sub(/:.*/, "", line)
            header = rest; sub(/^[^"]*"/, "", header); sub(/".*/, "", header)
            from = ruleOf(file)
            if (from == "") next
            if (header !~ /\//) {
                printf "%s:%s: #include \"%s\": name the folder (kit/..., app/...)\n", file, line, header
                bad = 1; next
            }
            to = ruleOf(header)
            if (to == "" ) next
            # A folder rule names a layer; a file rule (app/AppDelegate.cpp) is never included.
            sub(/\/[^\/]*\.(h|cpp)$/, "", to)
            if (index(allowed[from], " " to " ") == 0) {
                printf "%s:%s: #include \"%s\": %s may not use %s\n", file, line, header, from, to
                bad = 1
            }
        }
        END { exit bad }'
}

self_test() {
    local t
    t=$(mktemp -d)
    trap 'rm -rf "$t"' RETURN
    mkdir -p "$t/kit/ui" "$t/kit/foundation" "$t/app" "$t/home" "$t/standin"
    printf '#include "kit/foundation/Json.h"\n' >"$t/kit/ui/Good.cpp"
    printf '#include "kit/ui/View.h"\n' >"$t/app/Good.cpp"
    printf '#include "home/MVHomeViewController.h"\n' >"$t/app/AppDelegate.cpp"
    printf '#include "app/Service.h"\n' >"$t/home/Good.cpp"
    check "$t" >/dev/null || { echo "self-test: a sound tree was refused"; return 1; }
    printf '#include "app/Service.h"\n' >"$t/kit/ui/Bad.cpp"
    printf '#include "kit/ui/View.h"\n' >"$t/kit/foundation/Bad.h"
    printf '  # include "home/MVHomeViewController.h"\n' >"$t/app/Bad.cpp"
    printf '#include "kit/driver/Driver.h"\n' >"$t/home/Bad.cpp"
    printf '#include "kit/net/HttpClient.h"\n' >"$t/standin/Bad.cpp"
    printf '#include "Local.h"\n' >"$t/app/Loose.cpp"
    local out
    out=$(check "$t") && { echo "self-test: crossings passed"; return 1; }
    local want
    for want in 'kit/ui/Bad.cpp:1: #include "app/Service.h"' 'kit/foundation/Bad.h:1: #include "kit/ui/View.h"' \
        'app/Bad.cpp:1: #include "home/MVHomeViewController.h"' 'home/Bad.cpp:1: #include "kit/driver/Driver.h"' \
        'standin/Bad.cpp:1: #include "kit/net/HttpClient.h"' 'app/Loose.cpp:1: #include "Local.h"'; do
        grep -qF "$want" <<<"$out" || { echo "self-test: not reported: $want"; echo "$out"; return 1; }
    done
    [[ $(wc -l <<<"$out") -eq 6 ]] || { echo "self-test: more than the six crossings:"; echo "$out"; return 1; }
    echo "self-test: passed"
}

if [[ ${1:-} == --self-test ]]; then
    self_test
else
    root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
    if ! check "$root"; then
        echo "layers: the includes above cross a layer the wrong way (table in scripts/check-layers.sh)" >&2
        exit 1
    fi
fi

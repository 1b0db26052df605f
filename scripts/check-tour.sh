#!/usr/bin/env bash
# Walks the tour twice in a row on one machine, as `make run` does without a
# display, with a user's own data folder where the default one is: both walks
# pass, the user's folder is left as it was, and the tour's own folders go,
# also when a quit signal ends a walk, at any of several moments from its start,
# and when the tour's process is killed outright (its walk must not outlive it).
#   check-tour.sh MARVOLT PICTURES WORK   (WORK is made anew)
set -euo pipefail
# Jobs of their own: a script's background job would otherwise start with SIGINT ignored.
set -m
marvolt=$1 pictures=$2 work=$3

rm -rf "$work"
mkdir -p "$work/home" "$work/xdg/marvolt" "$work/tmp"
user=$work/xdg/marvolt
# A user signed in, with an account of the demo service; the tour must neither read nor write it.
printf '{"user":{"api_token":"mine","cell":"13800138000","has_register":"1","nick":"我"}}\n' >"$user/defaults.json"
printf '{"counter":1,"users":[\n{"cell":"13800138000","token":"mine","nick":"我"}\n],"version":3}\n' \
  >"$user/standin-users.json"
chmod 0600 "$user"/*.json

state() { (cd "$user" && find . -printf '%p %s %m %T@\n' | sort && find . -type f -exec md5sum {} + | sort); }
before=$(state)

for walk in 1 2; do
  if ! HOME=$work/home XDG_DATA_HOME=$work/xdg TMPDIR=$work/tmp "$marvolt" --headless --tour "$pictures" \
      >"$work/walk-$walk.log" 2>&1; then
    echo "walk $walk failed:"
    grep -E '^(tour:|marvolt)' "$work/walk-$walk.log" || tail -20 "$work/walk-$walk.log"
    exit 1
  fi
done

status=0
# A walk cut short by a quit signal, to it alone or to its group as Ctrl+C sends it, from
# the folder's making on: it ends by the signal and leaves no folder, whatever it was writing.
# The moments are drawn anew each time (the walk does the same at the same moment), the first at once.
for cut in $(seq 1 16); do
  sig=$([ $((cut % 2)) = 0 ] && echo INT || echo TERM)
  ms=$([ "$cut" = 1 ] && echo 0 || echo $((RANDOM % 2000)))
  moment=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  HOME=$work/home XDG_DATA_HOME=$work/xdg TMPDIR=$work/tmp "$marvolt" --headless --tour "$work/cut" \
    >"$work/cut-$cut.log" 2>&1 &
  pid=$!
  sleep "$moment"
  if [ $((cut % 3)) = 0 ]; then kill -s "$sig" -- -"$pid"; else kill -s "$sig" "$pid"; fi
  rc=0
  # Quiet: the shell would report each job's end.
  { wait "$pid" || rc=$?; } 2>/dev/null
  if [ "$rc" != $((128 + $(kill -l "$sig"))) ]; then
    echo "a walk sent SIG$sig at $moment s ended with status $rc:"
    tail -5 "$work/cut-$cut.log"
    status=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "a walk sent SIG$sig at $moment s left its data folder behind:"
    (cd "$work/tmp" && find . -mindepth 1 -printf '  %p %s\n')
    rm -rf "${work:?}"/tmp/*
    status=1
  fi
done

# The processes of group $1 that have not ended (a zombie has).
living() {
  local group=$1 stat fields
  for stat in /proc/[0-9]*/stat; do
    read -r fields 2>/dev/null <"$stat" || continue
    fields=${fields##*) }
    set -- $fields
    [ "$3" = "$group" ] && [ "$1" != Z ] && echo "${stat//[^0-9]/}"
  done
  return 0
}
# The tour's own process killed, which it cannot see coming or pass on: its walk ends
# with it and the folder goes all the same, within moments (a walk's end waits for a
# write under way). Half the moments are counted from the start (the first at once),
# half from the folder's making, so that some surely fall while the walk runs.
for cut in $(seq 1 6); do
  ms=$([ "$cut" = 1 ] && echo 0 || echo $((RANDOM % 3000)))
  moment=$(printf '%d.%03d' $((ms / 1000)) $((ms % 1000)))
  HOME=$work/home XDG_DATA_HOME=$work/xdg TMPDIR=$work/tmp "$marvolt" --headless --tour "$work/cut" \
    >"$work/kill-$cut.log" 2>&1 &
  pid=$!
  when="$moment s from its start"
  if [ $((cut % 2)) = 0 ]; then
    deadline=$((SECONDS + 30))
    while [ -z "$(ls -A "$work/tmp")" ] && [ $SECONDS -lt $deadline ]; do sleep 0.05; done
    when="$moment s after its folder was made"
  fi
  sleep "$moment"
  kill -s KILL "$pid"
  { wait "$pid" || true; } 2>/dev/null
  deadline=$((SECONDS + 10))
  while [ -n "$(living "$pid")$(ls -A "$work/tmp")" ] && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
  left=$(living "$pid")
  if [ -n "$left" ]; then
    echo "a walk outlived by 10 s its tour killed $when: ${left//$'\n'/ }"
    kill -s KILL $left 2>/dev/null || true
    status=1
  fi
  if [ -n "$(ls -A "$work/tmp")" ]; then
    echo "a tour killed $when left its data folder behind:"
    (cd "$work/tmp" && find . -mindepth 1 -maxdepth 1 -printf '  %p\n')
    rm -rf "${work:?}"/tmp/*
    status=1
  fi
done
if [ "$(state)" != "$before" ]; then
  echo "the user's data folder changed:"
  diff <(echo "$before") <(state) || true
  status=1
fi
if [ -n "$(ls -A "$work/tmp")" ]; then
  echo "the tour left its data folders behind: $(ls -A "$work/tmp")"
  status=1
fi
[ -e "$work/home/.local" ] && { echo "the tour wrote under HOME"; status=1; }
[ $status = 0 ] && rm -rf "$work"
exit $status

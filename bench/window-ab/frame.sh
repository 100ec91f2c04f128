#!/bin/bash
# One window frame-time run, offscreen on the software driver, on a fresh store.
#   CORES=0,1 frame.sh BIN [FRAMES] [GAME ARGS...]
# Without game args: the timed match's play scene. Prints "median .. ms, p99 .. ms (cpu ...)".
bin=$1
frames=${2:-300}
shift 2 2>/dev/null
d=$(mktemp -d /dev/shm/kites-frame.XXXX)
args=("$@")
[ ${#args[@]} -eq 0 ] && args=(--scene 1 --seed 11 --set GameMode=1 --set TutorialWatched=1)
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=offscreen taskset -c "${CORES:-0,1}" "$bin" \
  --bench-frames "$frames" --store "$d/p.db" "${args[@]}" 2>&1 |
  grep "frame time" | sed 's/frame time over [0-9]* frames: //'
rm -rf "$d"

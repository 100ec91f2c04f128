#!/bin/bash
# Before/after window frame times, interleaved: for each core set and scene, REPS pairs.
#   ab.sh BEFORE_BIN AFTER_BIN [REPS] [OUT]      (CORESET="0,1 0", SCENES="play menu shop pause phone")
# Then: python3 summarize.py OUT   for the table of medians.
here=$(cd "$(dirname "$0")" && pwd)
before=$1
after=$2
reps=${3:-5}
out=${4:-/tmp/window-ab.txt}
: >"$out"
scene() {
  case $1 in
    play) echo "--scene 1 --seed 11 --set GameMode=1 --set TutorialWatched=1" ;;
    menu) echo "--scene 0 --set Login=1 --set-string PlayerName=Asha" ;;
    shop) echo "--scene 0 --set Login=1 --set-string PlayerName=Asha --script $here/shop.txt" ;;
    pause) echo "--scene 1 --seed 11 --set GameMode=1 --set TutorialWatched=1 --script $here/pause.txt" ;;
    phone) echo "--scene 1 --seed 11 --set GameMode=1 --set TutorialWatched=1 --size 2400x1080" ;;
  esac
}
for cores in ${CORESET:-0,1 0}; do
  for s in ${SCENES:-play menu shop pause}; do
    for _ in $(seq "$reps"); do
      for which in before after; do
        bin=$before
        [ "$which" = after ] && bin=$after
        # shellcheck disable=SC2046
        r=$(CORES=$cores "$here/frame.sh" "$bin" 300 $(scene "$s"))
        echo "$cores $s $which $r" | tee -a "$out"
      done
    done
  done
done

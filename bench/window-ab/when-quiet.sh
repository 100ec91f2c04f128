#!/bin/bash
# Waits for a quiet spell on a shared machine, then runs ab.sh: every few minutes three short
# runs of BEFORE's play scene on cores 0,1; when their middle one is at most QUIET ms
# (default 17), the whole table runs into OUTDIR/ab-HHMM.{txt,md}. Stops at UNTIL (HHMM).
#   when-quiet.sh BEFORE_BIN AFTER_BIN OUTDIR [UNTIL]
here=$(cd "$(dirname "$0")" && pwd)
before=$1
after=$2
out=$3
until=${4:-2359}
mkdir -p "$out"
while [ "$(date +%H%M)" -lt "$until" ]; do
  p=$(for _ in 1 2 3; do CORES=0,1 "$here/frame.sh" "$before" 200 | awk '{print $2}'; done |
    sort -n | sed -n 2p)
  echo "$(date +%H:%M:%S) before's play scene: median ${p:-?} ms" | tee -a "$out/probe.log"
  if [ -n "$p" ] && awk "BEGIN{exit !($p <= ${QUIET:-17})}"; then
    t=$(date +%H%M)
    CORESET="0,1 0" "$here/ab.sh" "$before" "$after" 5 "$out/ab-$t.txt" >/dev/null
    python3 "$here/summarize.py" "$out/ab-$t.txt" | tee "$out/ab-$t.md"
  else
    sleep 240
  fi
done

#!/usr/bin/env python3
"""Kills the game at random moments of scripted play and checks the store after each kill.

Half the kills land at random moments, half the moment a save begins to write (its
journal appears, or the write-ahead log beside the store grows). After
every SIGKILL the store must open again as it is (no file moved aside), pass SQLite's
integrity check, and hold at least the coins that were committed before the kill: a
flushed credit is never lost.

    tools/crash/crash_test.py [--kites build/kites] [--kills 200] [--seed 1] [--keep DIR]

Exit status 0 when every kill passed, 1 otherwise.
"""
import argparse
import os
import random
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def committed(db, key):
    """The value of `key` as committed in the file, read without writing a byte; None
    when the file is locked or holds a journal still to be rolled back."""
    try:
        con = sqlite3.connect(f"file:{db}?mode=ro", uri=True, timeout=0.05)
        try:
            row = con.execute("SELECT value FROM entries WHERE key = ?", (key,)).fetchone()
            return row[0] if row else 0
        finally:
            con.close()
    except sqlite3.Error:
        return None


def log_size(db):
    try:
        return os.stat(db + "-wal").st_size
    except OSError:
        return -1


def integrity(db):
    con = sqlite3.connect(f"file:{db}?mode=ro", uri=True)
    try:
        return con.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        con.close()


def crash_script(folder):
    """The career replay with the app sent to the background and back every few frames,
    so that commits (and kills inside them) come thick and fast."""
    with open(os.path.join(REPO, "replays", "career_level0.txt"), encoding="utf-8") as f:
        lines = [l for l in f.read().splitlines() if l.strip() and not l.lstrip().startswith("#")]
    events = [(int(l.split()[0]), l) for l in lines]
    for frame in range(3, 600, 6):
        events.append((frame, f"{frame} background"))
        events.append((frame, f"{frame} foreground"))
    events.sort(key=lambda e: e[0])
    path = os.path.join(folder, "crash.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(l for _, l in events) + "\n")
    return path


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--kites", default=os.path.join(REPO, "build", "kites"))
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="work in this folder and keep it")
    args = ap.parse_args()
    rng = random.Random(args.seed)

    folder = args.keep or tempfile.mkdtemp(prefix="kites-crash-")
    os.makedirs(folder, exist_ok=True)
    db = os.path.join(folder, "progress.db")
    script = crash_script(folder)
    run = [args.kites, "--headless", "--frames", "700", "--seed", "7", "--store", db]

    def recover():
        """Opens the store the way the game does (rolling back an interrupted commit)."""
        r = subprocess.run(run[:2] + ["--frames", "0"] + run[4:], capture_output=True, text=True)
        return r.returncode, r.stderr

    # How long a whole run takes once the store exists; kills land anywhere inside it.
    durations = []
    for _ in range(4):
        start = time.monotonic()
        subprocess.run(run + ["--script", script], capture_output=True, check=False)
        durations.append(time.monotonic() - start)
    duration = max(min(durations[1:]), 0.02)

    failures, mid_run, rolled_back, lost, best = 0, 0, 0, 0, committed(db, "Score") or 0
    logged = 0  # kills that left commits in the log for the next start to take in
    for kill in range(1, args.kills + 1):
        p = subprocess.Popen(run + ["--script", script], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        seen = None
        if kill % 2:
            time.sleep(rng.uniform(0, duration * 1.1))
            seen = committed(db, "Score")
        else:
            # Every other kill aims inside a save: the moment its journal appears or the
            # log grows.
            until = time.monotonic() + duration * 1.5
            log = log_size(db)
            while time.monotonic() < until and not os.path.exists(db + "-journal"):
                now = log_size(db)
                if now > max(log, 0):
                    break
                log = now
            time.sleep(rng.uniform(0, 0.003))  # into the sync and the page writes
        if p.poll() is None:
            mid_run += 1
        p.send_signal(signal.SIGKILL)
        p.wait()
        if seen is not None:
            best = max(best, seen)

        problems = []
        logged += log_size(db) > 0
        rc, err = recover()
        rolled_back += "rolled back a save that was cut short" in err
        if rc != 0:
            problems.append(f"reopening exited {rc}: {err.strip()[-300:]}")
        aside = [n for n in os.listdir(folder) if ".corrupt-" in n]
        if aside:
            problems.append("moved aside: " + ", ".join(aside))
        verdict = integrity(db)
        if verdict != "ok":
            problems.append("integrity: " + verdict)
        now = committed(db, "Score")
        if now is None or now < best:
            lost += 1
            problems.append(f"coins {now} after the kill, {best} were committed before it")
        else:
            best = now
        if problems:
            failures += 1
            print(f"kill {kill}: " + "; ".join(problems))

    print(f"crash test: {args.kills} kills ({mid_run} mid-run, {rolled_back} inside a save, "
          f"{logged} leaving commits in the log), "
          f"{failures} failed, "
          f"{lost} with coins lost, coins now {best}, folder {folder}")
    if not args.keep and failures == 0:
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

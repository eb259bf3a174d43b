#!/usr/bin/env python3
"""Times whole processes for bench/performance.sh.

    process_timer.py RUNS NAME -- CMD... [--- NAME -- CMD...]...
        Runs the commands in turn, RUNS rounds (after one warm-up round), and
        prints for each "NAME WALL_MS CPU_MS": the medians of the wall time and
        of the processor time (user + system, children included).
    process_timer.py --first-frame RUNS CMD...
        Starts CMD RUNS times with GROOVELOOM_FIRST_FRAME_FROM set to the
        moment of the start and prints the median of the times the program
        reports, and of the wall and processor time of the whole runs.

Output of the commands is discarded; a command that fails stops the run.
"""
import os
import statistics
import subprocess
import sys
import time


def run_once(cmd, env=None, capture=False):
    start = time.monotonic_ns()
    env = dict(os.environ, **(env or {}))
    if env.get("GROOVELOOM_FIRST_FRAME_FROM") == "now":
        env["GROOVELOOM_FIRST_FRAME_FROM"] = str(start)
    proc = subprocess.Popen(cmd, env=env, stdin=subprocess.DEVNULL,
                            stdout=subprocess.PIPE if capture else subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)
    out = proc.stdout.read().decode(errors="replace") if capture else ""
    _, status, usage = os.wait4(proc.pid, 0)
    wall = (time.monotonic_ns() - start) / 1e6
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("failed (%d): %s" % (proc.returncode, " ".join(cmd)))
    return wall, (usage.ru_utime + usage.ru_stime) * 1000, out


def split_commands(args):
    commands, name, cmd = [], None, []
    for arg in args + ["---"]:
        if arg == "---":
            if name:
                commands.append((name, cmd[1:]))
            name, cmd = None, []
        elif name is None:
            name = arg
        else:
            cmd.append(arg)
    return commands


def main():
    args = sys.argv[1:]
    if args[:1] == ["--first-frame"]:
        runs, cmd = int(args[1]), args[2:]
        frames, walls, cpus = [], [], []
        for i in range(runs + 1):
            wall, cpu, out = run_once(cmd, {"GROOVELOOM_FIRST_FRAME_FROM": "now"}, capture=True)
            reported = [l for l in out.splitlines() if l.startswith("first frame:")]
            if not reported:
                sys.exit("the program reported no first frame")
            if i > 0:  # the first run warms the file cache
                frames.append(float(reported[0].split()[2]))
                walls.append(wall)
                cpus.append(cpu)
        print("first-frame %.1f %.1f %.1f" % (statistics.median(frames), statistics.median(walls),
                                              statistics.median(cpus)))
        return
    runs, commands = int(args[0]), split_commands(args[1:])
    times = {name: ([], []) for name, _ in commands}
    for round_ in range(runs + 1):
        for name, cmd in commands:  # alternately, so that load changes hit all alike
            wall, cpu, _ = run_once(cmd)
            if round_ > 0:
                times[name][0].append(wall)
                times[name][1].append(cpu)
    for name, _ in commands:
        print("%s %.2f %.2f" % (name, statistics.median(times[name][0]), statistics.median(times[name][1])))


if __name__ == "__main__":
    main()

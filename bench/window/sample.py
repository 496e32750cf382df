#!/usr/bin/env python3
"""CPU and wake-ups of a whole process, all threads counted (threads that end on the way
included up to their last sample).
sample.py PID SECONDS LABEL          prints LABEL, CPU % of one core, wake-ups a second
sample.py PID typing LABEL N         runs until SIGUSR1, prints CPU ms per each of N events"""
import os, signal, sys, time


def read(pid):
    out = {}
    try:
        tids = os.listdir(f"/proc/{pid}/task")
    except OSError:
        return out
    for t in tids:
        try:
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                run_ns, _, slices = (int(x) for x in f.read().split())
            out[t] = (run_ns, slices)
        except (OSError, ValueError):
            pass
    return out


def main():
    pid, what, label = sys.argv[1], sys.argv[2], sys.argv[3]
    first = read(pid)
    last = dict(first)
    stop = [False]
    signal.signal(signal.SIGUSR1, lambda *_: stop.__setitem__(0, True))
    t0 = time.monotonic()
    end = t0 + (float(what) if what != "typing" else 1e9)
    while not stop[0] and time.monotonic() < end:
        time.sleep(min(0.25, max(0.0, end - time.monotonic())))
        last.update(read(pid))
    dt = time.monotonic() - t0
    run = sum(v[0] - first.get(t, (0, 0))[0] for t, v in last.items())
    slices = sum(v[1] - first.get(t, (0, 0))[1] for t, v in last.items())
    if what == "typing":
        n = int(sys.argv[4])
        print(f"{label:<34} {run / 1e6 / n:8.3f} ms CPU a key")
    else:
        print(f"{label:<34} {100.0 * run / 1e9 / dt:8.3f} {slices / dt:10.1f}")


main()

#!/usr/bin/env python3
"""Pages per second from 1, 2, 4, 8 and 15 Python threads over the pages of one
document (draws of one page take turns: a page belongs to one thread at a time),
and the speed-up over one thread (the module releases the GIL while it
renders, so threads scale with the cores), beside a control in the same
rounds: SHA-256 of a buffer that stays in the cache, which also runs without
the GIL and shares nothing but the cores. Use a document of many pages (one
of few pages caps the threads at its page count).

    PYTHONPATH=build/python python3 python/bench/render_threads.py [DOC.ofd] [--dpi 150]
"""

import argparse
import concurrent.futures
import hashlib
import os
import pathlib
import time

import varnel


def pages_per_second(document, threads, dpi, rounds):
    jobs = [index for _ in range(rounds) for index in range(len(document))]
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
        for _ in pool.map(lambda index: document[index].render(dpi=dpi), jobs):
            pass
    return len(jobs) / (time.perf_counter() - start)


CONTROL_BUFFER = bytes(range(256)) * 1024  # 256 KiB


def control_per_second(threads, jobs):
    def job(_):
        for _ in range(40):
            hashlib.sha256(CONTROL_BUFFER).digest()
    start = time.perf_counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=threads) as pool:
        for _ in pool.map(job, range(jobs)):
            pass
    return jobs / (time.perf_counter() - start)


def main():
    source = pathlib.Path(__file__).resolve().parents[2]
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("document", nargs="?",
                        default=source / "tests" / "fixtures" / "ofd" / "sealed-pages.ofd")
    parser.add_argument("--dpi", type=int, default=150)
    parser.add_argument("--rounds", type=int, default=16)
    args = parser.parse_args()
    document = varnel.open(args.document)
    for index in range(len(document)):
        document[index].render(dpi=args.dpi)  # parse and warm the caches
    print(f"{args.document}: {len(document)} pages at {args.dpi} dpi, "
          f"{os.cpu_count()} cores")
    baseline = None
    control_baseline = None
    for threads in (1, 2, 4, 8, 15):
        rate = pages_per_second(document, threads, args.dpi, args.rounds)
        control = control_per_second(threads, 8 * 15)
        baseline = baseline or rate
        control_baseline = control_baseline or control
        speedup = rate / baseline
        control_speedup = control / control_baseline
        print(f"  {threads:2d} thread{'s' if threads > 1 else ' '}: {rate:8.1f} pages/s, "
              f"speed-up {speedup:4.2f}x, control {control_speedup:4.2f}x, "
              f"ratio {speedup / control_speedup:4.2f}")


if __name__ == "__main__":
    main()

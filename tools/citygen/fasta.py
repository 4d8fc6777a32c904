#!/usr/bin/env python3
"""Writes resources/Config/RegexDnaInput.txt, the CPU benchmark's input: the
fasta output of the benchmark game (its own random generator, seed 42) for n."""
import os
import sys

ALU = ("GGCCGGGCGCGGTGGCTCACGCCTGTAATCCCAGCACTTTGGGAGGCCGAGGCGGGCGGATCACCTGAGGTCAGGAGTTCGAGACCAGCCTGGCCAACATGGTGAAACCCCGTCTCTACTAAAAATACAAAAATTAGCCGGGCGTGGTGGCGCGCGCCTGTAATCCCAGCTACTCGGGAGGCTGAGGCAGGAGAATCGCTTGAACCCGGGAGGCGGAGGTTGCAGTGAGCCGAGATCGCGCCACTGCACTCCAGCCTGGGCGACAGAGCGAGACTCCGTCTCAAAAA")
IUB = [("a", 0.27), ("c", 0.12), ("g", 0.12), ("t", 0.27), ("B", 0.02), ("D", 0.02), ("H", 0.02), ("K", 0.02),
       ("M", 0.02), ("N", 0.02), ("R", 0.02), ("S", 0.02), ("V", 0.02), ("W", 0.02), ("Y", 0.02)]
HOMO = [("a", 0.3029549426680), ("c", 0.1979883004921), ("g", 0.1975473066391), ("t", 0.3015094502008)]
seed = 42


def rand():
    global seed
    seed = (seed * 3877 + 29573) % 139968
    return seed / 139968.0


def repeat(out, header, s, n):
    out.append(header)
    text = (s * (n // len(s) + 2))[:n]
    out.extend(text[i:i + 60] for i in range(0, n, 60))


def random_fasta(out, header, table, n):
    out.append(header)
    acc, cum = 0.0, []
    for c, p in table:
        acc += p
        cum.append((acc, c))
    line = []
    for _ in range(n):
        r = rand()
        line.append(next(c for p, c in cum if r < p) if r < cum[-1][0] else cum[-1][1])
        if len(line) == 60:
            out.append("".join(line))
            line = []
    if line:
        out.append("".join(line))


def main():
    n = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    out = []
    repeat(out, ">ONE Homo sapiens alu", ALU, 2 * n)
    random_fasta(out, ">TWO IUB ambiguity codes", IUB, 3 * n)
    random_fasta(out, ">THREE Homo sapiens frequency", HOMO, 5 * n)
    path = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "Config", "RegexDnaInput.txt")
    with open(path, "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()

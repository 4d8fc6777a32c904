#pragma once
// Heap allocations so far in this benchmark process: PoolBench.cpp replaces the
// global operator new and counts every call, and every block of the engine's object arena.
extern long gAllocations;

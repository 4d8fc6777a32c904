#pragma once
// Heap allocations so far in this benchmark process: PoolBench.cpp replaces the
// global operator new and counts every call.
extern long gAllocations;

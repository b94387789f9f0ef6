#pragma once
// The benchmark binary's heap allocation counter. support/AllocationCounter.h replaces operator new, so
// only one source file of the binary includes it (bench/PhysicsBench.cpp, which defines these); the other
// benchmarks count through these calls.
namespace BenchAllocations {

// Zeroes the count.
void Reset();
// Counting on or off; allocations made while it is off are not counted.
void SetCounting(bool on);
bool IsCounting();
long Count();

}  // namespace BenchAllocations

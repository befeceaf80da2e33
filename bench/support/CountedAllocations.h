#pragma once

#include <cstdint>

namespace bench {

// How many times global new has run in this program so far. A benchmark built with
// CountedAllocations.cpp reads it before and after its loop to count the loop's allocations;
// memory still comes from malloc.
uint64_t AllocationCount();

}  // namespace bench

// The benchmarks count every operator new of their program.
#pragma once

// How many allocations the program has made so far.
long allocation_count();

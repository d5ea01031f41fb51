#pragma once
// What the kernel says of this process's memory, for tests and benchmarks that bound it.

namespace procmem {

// The resident size of this process in bytes (from /proc/self/statm), -1 when it cannot be read.
long long residentBytes();

}  // namespace procmem

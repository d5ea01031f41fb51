#pragma once
// What the kernel says of this process's memory, for tests and benchmarks that bound it.

namespace procmem {

// The resident size of this process in bytes (from /proc/self/statm), -1 when it cannot be read.
long long residentBytes();

// The bytes of heap this process's allocator has handed out and not had back (mallinfo2:
// in-use ordinary blocks and mapped blocks).
long long heapInUseBytes();

// The most memory this process has held resident so far, in kilobytes (getrusage's peak).
long peakResidentKilobytes();

}  // namespace procmem

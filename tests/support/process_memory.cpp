/*
 * Reads memory figures from three sources, the kernel's statm file, the allocator's own counters
 * and getrusage, with a fresh reading on each call.
 */
#include "process_memory.h"

#include <cstdio>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace procmem {

long long residentBytes() {
    long long pages = 0, resident = 0;
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return -1;
    int read = std::fscanf(statm, "%lld %lld", &pages, &resident);
    std::fclose(statm);
    // statm counts in pages: 500 resident pages of 4096 bytes give 2048000.
    return read == 2 ? resident * sysconf(_SC_PAGESIZE) : -1;
}

long long heapInUseBytes() {
    struct mallinfo2 info = mallinfo2();
    return (long long)info.uordblks + (long long)info.hblkhd;
}

long peakResidentKilobytes() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace procmem

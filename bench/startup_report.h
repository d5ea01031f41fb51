#pragma once
// What a started copy of the start-up benchmark tells the benchmark through its pipe: the same
// record from the program, the empty application and the GL-and-GLUT-only window program.
// Times are CLOCK_MONOTONIC seconds, comparable between processes.
#include <ctime>
#include <link.h>

struct StartupReport {
    double mainAt = 0;          // main() began: process start, dynamic linking and static constructors are done
    double setupStartAt = 0;    // the window was open and the start-up began
    double setupSeconds = 0;    // the runner's start-up (set-up and first update; 0 for the window alone)
    double setupCpuSeconds = 0; // processor time of every thread during the start-up
    double setupMainCpuSeconds = 0;  // processor time of the main thread during the start-up
    double firstFrameAt = 0;    // the first frame had been drawn and shown
    int clipFolders = 0;        // clip folders the program listed (0 for the others)
    int sharedObjects = 0;      // shared objects mapped at the first frame (the dynamic linker's load)
};

inline double startupClockSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

inline double startupMonotonicSeconds() { return startupClockSeconds(CLOCK_MONOTONIC); }

// The number of shared objects in the process, the executable and the vDSO included.
inline int startupSharedObjectCount() {
    int count = 0;
    dl_iterate_phdr([](dl_phdr_info*, size_t, void* data) { return ++*(int*)data, 0; }, &count);
    return count;
}

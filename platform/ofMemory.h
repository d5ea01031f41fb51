#pragma once

#include <cstdint>

// The most malloc arenas the program lets glibc make. Every thread that allocates gets an arena
// of its own up to eight per core, and each keeps what its threads freed: with the many
// streaming threads that clips, sounds and the camera come and go on, freed memory piled up in
// ever more arenas and the resident size grew all show long. Two arenas hold it flat at no
// cost in frame rate.
constexpr int ofMallocArenaLimit = 2;

// Caps glibc's arenas at ofMallocArenaLimit unless MALLOC_ARENA_MAX in the environment already
// says how many. Call first thing in main, before any thread starts.
void ofBoundMallocArenas();

// The number of malloc arenas in use (from malloc_info), -1 when it cannot be read.
int ofMallocArenaCount();

// glibc gives freed memory back to the system only from the very end of a heap. What a closed
// clip freed in the middle stays resident, so without help the resident size keeps the highest
// mark the show ever reached. These hand the free pages inside the heaps back.

// How long closes must have stopped before the pages go back: a browser page or a folder closes
// dozens of clips in a row and one return after them is enough.
constexpr int ofMemoryReturnQuietMs = 1000;
// The least time between two returns. A return holds each heap's lock for a few milliseconds,
// so it runs on a thread of its own and seldom.
constexpr int ofMemoryReturnSpacingMs = 5000;

// Gives the free pages inside glibc's heaps back to the system now; true when some went back.
bool ofReturnFreedMemory();

// Says that something big was freed (a clip or a sound closed). A thread of its own gives the
// memory back once such requests have stopped for ofMemoryReturnQuietMs, at most once every
// ofMemoryReturnSpacingMs. Cheap enough for any thread; never waits.
void ofRequestMemoryReturn();

// How many requests were made and how many returns the thread has run since the start.
std::uint64_t ofMemoryReturnRequests();
std::uint64_t ofMemoryReturnsRun();

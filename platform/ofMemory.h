#pragma once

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

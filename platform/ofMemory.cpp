#include "ofMemory.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

void ofBoundMallocArenas() {
    if (std::getenv("MALLOC_ARENA_MAX") != nullptr) return;  // glibc already follows the setting
    mallopt(M_ARENA_MAX, ofMallocArenaLimit);
}

int ofMallocArenaCount() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    if (out == nullptr) return -1;
    int status = malloc_info(0, out);
    std::fclose(out);
    int count = -1;
    if (status == 0 && text != nullptr) {
        // Each arena is one <heap nr="..."> element of the report.
        count = 0;
        for (const char* at = text; (at = std::strstr(at, "<heap nr=")) != nullptr; ++at) ++count;
    }
    std::free(text);
    return count;
}

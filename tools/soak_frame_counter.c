/* Preloaded into the program by the soak: counts the frames it shows (buffer swaps and
 * back-buffer copies to the window) and writes the count to the file named by
 * SOAK_FRAME_COUNT_FILE about twice a second, so frames can be counted from outside. */
#define _GNU_SOURCE
#include <GL/glx.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

typedef void (*SwapFunction)(Display*, GLXDrawable);
typedef void (*CopyFunction)(Display*, GLXDrawable, int, int, int, int);
typedef __GLXextFuncPtr (*LookupFunction)(const GLubyte*);

static unsigned long long framesShown;  /* frames shown since the program started */
static double lastWritten;              /* monotonic seconds of the last write of the count */
static CopyFunction realCopy;           /* the driver's back-buffer copy, once asked for */

static double nowSeconds(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

static void countFrame(void) {
    ++framesShown;
    double now = nowSeconds();
    if (now - lastWritten < 0.5) return;
    lastWritten = now;
    const char* path = getenv("SOAK_FRAME_COUNT_FILE");
    if (!path) return;
    char temporary[4096];
    snprintf(temporary, sizeof temporary, "%s.new", path);
    FILE* f = fopen(temporary, "w");
    if (!f) return;
    fprintf(f, "%llu\n", framesShown);
    fclose(f);
    rename(temporary, path);  /* a reader never sees half a number */
}

void glXSwapBuffers(Display* display, GLXDrawable drawable) {
    static SwapFunction realSwap;
    if (!realSwap) realSwap = (SwapFunction)dlsym(RTLD_NEXT, "glXSwapBuffers");
    countFrame();
    if (realSwap) realSwap(display, drawable);
}

static void countingCopy(Display* display, GLXDrawable drawable, int x, int y, int w, int h) {
    countFrame();
    realCopy(display, drawable, x, y, w, h);
}

static __GLXextFuncPtr lookUp(const char* lookupName, const GLubyte* name) {
    LookupFunction real = (LookupFunction)dlsym(RTLD_NEXT, lookupName);
    __GLXextFuncPtr found = real ? real(name) : NULL;
    if (found && strcmp((const char*)name, "glXCopySubBufferMESA") == 0) {
        realCopy = (CopyFunction)found;
        return (__GLXextFuncPtr)countingCopy;
    }
    return found;
}

__GLXextFuncPtr glXGetProcAddressARB(const GLubyte* name) { return lookUp("glXGetProcAddressARB", name); }
__GLXextFuncPtr glXGetProcAddress(const GLubyte* name) { return lookUp("glXGetProcAddress", name); }

// Keyboard commands. Escape is handled by the runner after this handler has seen it.
#include "testApp.h"

void testApp::keyPressed(int key) {
    (void)key;
}

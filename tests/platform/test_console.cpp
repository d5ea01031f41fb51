// Console lines when standard output fails: a reader that went away loses the line, and the next
// line is tried all the same and arrives whole.
#include "ofUtils.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// Points descriptor 1 at the write end of a fresh pipe; returns the read end (or -1). With
// `readerGone` the read end is closed at once and -1 returned.
int stdoutIntoPipe(bool readerGone) {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    dup2(ends[1], 1);
    close(ends[1]);
    if (readerGone) {
        close(ends[0]);
        return -1;
    }
    return ends[0];
}

}  // namespace

TEST(Console, AFailedLineIsDroppedAndTheNextArrivesWhole) {
    std::fflush(stdout);
    const int saved = dup(1);
    ASSERT_GE(saved, 0);
    void (*previous)(int) = std::signal(SIGPIPE, SIG_IGN);

    stdoutIntoPipe(true);
    ofLog(OF_LOG_ERROR, "lost line");
    ofLogPlain("lost too");
    const int reader = stdoutIntoPipe(false);
    ofLogPlain("kept line");
    ofLog(OF_LOG_ERROR, "and this one");

    dup2(saved, 1);
    close(saved);
    std::signal(SIGPIPE, previous);
    ASSERT_GE(reader, 0);
    std::string received;
    char buffer[256];
    ssize_t count;
    while ((count = read(reader, buffer, sizeof buffer)) > 0) received.append(buffer, (size_t)count);
    close(reader);
    EXPECT_EQ(received, "kept line\nOF_ERROR: and this one\n");
}

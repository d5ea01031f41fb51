#pragma once
// Guards for tests that hand a loader a FIFO: a loader that opens one waits for a writer for
// ever, so the load runs on a thread of its own and the test fails instead of hanging.
#include <functional>
#include <string>

namespace boundedload {

// Makes a FIFO at path (nothing ever writes to it); false when it cannot be made.
bool makeFifo(const std::string& path);

// Runs load on a thread of its own and tells whether it returned within `seconds`. A load still
// running then is released (the FIFO is opened for writing and closed again, so a reader blocked
// on it sees end of file) and waited for, and the call returns false. A load that cannot be
// released either ends the test process, with a message, rather than letting it hang.
bool returnsWithin(const std::string& fifoPath, double seconds, const std::function<void()>& load);

}  // namespace boundedload

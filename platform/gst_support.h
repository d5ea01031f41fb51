#pragma once
// Small GStreamer helpers shared by the video, sound and camera units.
#include <gst/gst.h>
#include <string>
#include <vector>

namespace gstsupport {

// Initialises GStreamer once per process; false when it cannot start.
bool ensureInit();

// A file:// URI for a local file name (relative names are taken from the working directory),
// or "" when the name cannot be made into one. Never built by string splicing.
std::string fileUri(const std::string& fileName);

// The audio sink for players: autoaudiosink, or a fakesink (synchronised to the clock)
// when no audio output exists on this machine.
GstElement* makeAudioSink();

// Copies an RGB sample into a tightly packed buffer (row padding removed); returns false
// for samples that are not 3-byte RGB. width and height receive the frame size.
bool copyRgbSample(GstSample* sample, std::vector<unsigned char>& out, int& width, int& height);

// Waits at most timeoutMs for the element to finish its pending state change.
// Returns the result of gst_element_get_state.
GstStateChangeReturn waitForState(GstElement* element, int timeoutMs);

// Pops and returns the first error message text on the bus, "" when none (other messages stay).
std::string pendingError(GstElement* pipeline);

// A bus sync handler's answer that lets only errors and end-of-stream reach the bus. A message
// it drops is released here: a dropped message still holding its sender would keep the whole
// pipeline alive after the player closes.
GstBusSyncReply keepOnlyErrorsAndEnd(GstMessage* message);

// Microseconds on a monotonic clock.
gint64 nowMicros();

}  // namespace gstsupport

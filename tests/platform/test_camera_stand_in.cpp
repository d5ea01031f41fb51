// The console of a camera replaced by ONDALUZ_CAMERA_SOURCE: one line names the stand-in, the
// device listing stays the listing of real devices only.
#include "media_fixtures.h"
#include "ofVideoGrabber.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <glob.h>
#include <string>

namespace {

const char* const kSource = "videotestsrc is-live=true pattern=ball";
// Holds the whole line with its newline, so a match also shows that nothing follows the text on
// that line.
const std::string kStandInLine =
    std::string("ofVideoGrabber: using ONDALUZ_CAMERA_SOURCE ") + kSource + " in place of a capture device\n";

// Counts matches that do not overlap, since each search resumes behind the previous match: "aa" is
// found once in "aaa". The part must not be empty, or the search would stay at one position.
int occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

bool machineHasCamera() {
    glob_t found;
    // A nonzero result covers both no match and an error, and either counts as no camera.
    bool any = glob("/dev/video*", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
    globfree(&found);
    return any;
}

class CameraStandIn : public ::testing::Test {
protected:
    // Keeps the process-wide variable from reaching the next test.
    void TearDown() override { unsetenv("ONDALUZ_CAMERA_SOURCE"); }
};

}  // namespace

// Set up as the program opens its camera: listing, device, then the grabber.
TEST_F(CameraStandIn, TheConsoleNamesTheSourceOnceAfterTheDeviceListing) {
    setenv("ONDALUZ_CAMERA_SOURCE", kSource, 1);
    ofVideoGrabber grabber;
    grabber.setVerbose(true);
    const std::string listing = mediafix::capturedStdout([&] { grabber.listDevices(); });
    EXPECT_EQ(listing.find("ONDALUZ_CAMERA_SOURCE"), std::string::npos) << listing;
    // Only a machine without cameras has a listing that is known beforehand.
    if (!machineHasCamera()) {
        EXPECT_NE(listing.find("no capture devices found\n"), std::string::npos) << listing;
    }
    grabber.setDeviceID(0);
    const std::string opening = mediafix::capturedStdout([&] { EXPECT_TRUE(grabber.initGrabber(160, 120, false)); });
    EXPECT_EQ(occurrences(opening, kStandInLine), 1) << opening;
    // One full line and one mention of the variable together show that it is named nowhere else in
    // the output.
    EXPECT_EQ(occurrences(opening, "ONDALUZ_CAMERA_SOURCE"), 1) << opening;
}

TEST_F(CameraStandIn, NoSuchLineWithoutTheVariable) {
    unsetenv("ONDALUZ_CAMERA_SOURCE");
    ofVideoGrabber grabber;
    // Opening may succeed or fail here, depending on the machine, so the result is not checked.
    const std::string opening = mediafix::capturedStdout([&] { grabber.initGrabber(160, 120, false); });
    EXPECT_EQ(opening.find("ONDALUZ_CAMERA_SOURCE"), std::string::npos) << opening;
}

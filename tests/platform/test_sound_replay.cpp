// A sound played again after it ran out while nobody looked at it (a Tramova row lets the sound
// it leaves run out its last part, and a cue may start that sound again later).
#include "media_fixtures.h"
#include "ofSoundPlayer.h"
#include "wait_until.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <string>

namespace {
// True when the sound's pipeline has told of its end and the message still waits to be read
// (nothing taken off its bus).
bool endWaitsOnTheBus(ofSoundPlayer& player) {
    GstElement* pipeline = player.pipelineHandle();
    if (pipeline == nullptr) return false;
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* message = gst_bus_peek(bus);
    const bool ended = message != nullptr && GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS;
    if (message != nullptr) gst_message_unref(message);
    gst_object_unref(bus);
    return ended;
}
}  // namespace

// The end of the earlier run, left on the bus, must not stop the new one as soon as it starts.
TEST(SoundReplay, ASoundThatRanOutUnwatchedPlaysWhenPlayedAgain) {
    const std::string folder = mediafix::makeScratchDir("sound_replay");
    const std::string blip = folder + "/blip.wav";
    ASSERT_TRUE(mediafix::writeSound(blip, 0.3));
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(blip));
    player.play();
    // Nothing asks the player anything until its end has come (that would read the end).
    ASSERT_TRUE(waiting::waitUntil([&] { return endWaitsOnTheBus(player); })) << "the sound never ended";
    player.play();
    EXPECT_TRUE(player.getIsPlaying()) << "the new run was stopped by the end of the one before";
    EXPECT_GT(player.getPosition(), 0.0f);
    player.unloadSound();
    mediafix::removeTree(folder);
}

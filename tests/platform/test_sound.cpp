// Whole-file sounds: loading, playing from the start, position while playing, stop, failures.
#include "media_fixtures.h"
#include "ofSoundPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <thread>

namespace {
using Clock = std::chrono::steady_clock;

// Plays generated tones through ofSoundPlayer and checks its position, playing state and output.
// The files are made once, on the first call to sounds(), and shared by the tests that load
// something. An empty dir marks a failed generation, so those tests check it before they use a
// path. Positions are fractions of the whole sound: 0.1 of a 2 s tone is 0.2 s. Since playback
// runs in real time, the tests poll with waitUntil and compare against ranges.
struct Sounds {
    std::string dir;   // scratch folder
    std::string wav;   // 2 s sine
    std::string ogg;   // 2 s sine
    std::string blip;  // 0.3 s sine
    std::string clip;  // a clip without sound
};

// Kept apart from Sounds::dir, which is emptied on failure and could then no longer name the
// folder to remove.
std::string scratchMade;  // the scratch folder once made, removed when the tests end

// Removes the generated files after the last test.
class RemoveScratch : public ::testing::Environment {
public:
    void TearDown() override { mediafix::removeTree(scratchMade); }
};
// GoogleTest owns the registered object and deletes it. The constant is there so that registration
// runs during static initialization, before the tests start.
const ::testing::Environment* const removeScratch = ::testing::AddGlobalTestEnvironment(new RemoveScratch);

// The static's initializer runs once, so a failed generation is not tried again: later callers get
// the same empty dir.
const Sounds& sounds() {
    static Sounds made = [] {
        Sounds s;
        s.dir = mediafix::makeScratchDir("sound");
        s.wav = s.dir + "/tone.wav";
        s.ogg = s.dir + "/tone.ogg";
        s.blip = s.dir + "/blip.wav";
        s.clip = s.dir + "/silent.avi";
        bool ok = mediafix::writeSound(s.wav, 2.0) && mediafix::writeSound(s.ogg, 2.0, 660.0) &&
                  mediafix::writeSound(s.blip, 0.3) && mediafix::writeSolidClip(s.clip, 32, 32, 5, 25, 1, 2, 3);
        // Recorded before dir may be cleared, so a half-filled folder is removed too.
        scratchMade = s.dir;
        if (!ok) s.dir.clear();
        return s;
    }();
    return made;
}

// Polls about every 10 ms and returns as soon as the condition holds. The condition runs many
// times, so it must bear repeating.
bool waitUntil(const std::function<bool()>& condition, double seconds) {
    auto end = Clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
    while (Clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // A last look after the deadline counts a condition that came true during the final sleep, and
    // gives a wait of 0 seconds one check.
    return condition();
}

class SoundPlayer : public ::testing::TestWithParam<const char*> {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so file() is not used with
    // empty paths.
    void SetUp() override { ASSERT_FALSE(sounds().dir.empty()) << "could not generate the test sounds"; }
    // Wrapping the parameter in std::string compares text; two const char* would compare
    // addresses. Any value other than "wav" selects the ogg.
    std::string file() const { return std::string(GetParam()) == "wav" ? sounds().wav : sounds().ogg; }
};
}  // namespace

TEST_P(SoundPlayer, LoadsAndPlaysFromTheStart) {
    ofSoundPlayer player;
    std::string output = mediafix::capturedStdout([&] { EXPECT_TRUE(player.loadSound(file())); });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(player.isLoaded());
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
    player.play();
    // The very first reading after play is already above 0 (a row restarts on exactly 0).
    EXPECT_GT(player.getPosition(), 0.0f);
    EXPECT_TRUE(player.getIsPlaying());
    EXPECT_TRUE(waitUntil([&] { return player.getPosition() > 0.1f; }, 30.0)) << player.getPosition();
    EXPECT_LT(player.getPosition(), 0.9f);
    player.stop();
    // Stopping goes back to 0 but keeps the sound loaded, so the next play needs no new load.
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_TRUE(player.isLoaded());
    player.play();
    EXPECT_LT(player.getPosition(), 0.1f);
    EXPECT_GT(player.getPosition(), 0.0f);
}

TEST_P(SoundPlayer, SetPositionActsOnlyWhilePlaying) {
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(file()));
    // Set on a stopped player, the position is dropped, not remembered: the play below starts
    // under 0.2, not at 0.7.
    player.setPosition(0.7f);
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
    player.play();
    EXPECT_LT(player.getPosition(), 0.2f);
    player.setPosition(0.6f);
    // One reading is held in p so that both bounds judge the same moment. The range leaves room
    // for landing a little before 0.6 and for playback moving on.
    EXPECT_TRUE(waitUntil([&] { float p = player.getPosition(); return p >= 0.55f && p < 0.9f; }, 3.0))
        << player.getPosition();
}

INSTANTIATE_TEST_SUITE_P(Formats, SoundPlayer, ::testing::Values("wav", "ogg"));

TEST(Sound, PositionReadsZeroOnceTheSoundHasEnded) {
    ASSERT_FALSE(sounds().dir.empty());
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(sounds().blip));
    player.play();
    EXPECT_GT(player.getPosition(), 0.0f);
    EXPECT_TRUE(waitUntil([&] { return !player.getIsPlaying(); }, 30.0));
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
    // It can be played again from the start: no reading near the end is left over.
    player.play();
    EXPECT_TRUE(player.getIsPlaying());
    EXPECT_GT(player.getPosition(), 0.0f);
    EXPECT_LT(player.getPosition(), 0.5f);
}

TEST(Sound, PlayWhilePlayingStartsAgainFromTheBeginning) {
    ASSERT_FALSE(sounds().dir.empty());
    ofSoundPlayer player;
    ASSERT_TRUE(player.loadSound(sounds().wav));
    player.play();
    // Waiting until 0.4, 0.8 s into the tone, means a reading below 0.2 after the second play
    // cannot belong to the first run.
    ASSERT_TRUE(waitUntil([&] { return player.getPosition() > 0.4f; }, 30.0)) << player.getPosition();
    player.play();
    float restarted = player.getPosition();
    EXPECT_GT(restarted, 0.0f);
    EXPECT_LT(restarted, 0.2f);
    // A reading taken a moment later stays near the start too (no stale position from before).
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // 50 ms of a 2 s tone is 0.025, so a true restart stays far below 0.3.
    EXPECT_LT(player.getPosition(), 0.3f);
}

TEST(Sound, SeveralPlayersSoundAtOnce) {
    ASSERT_FALSE(sounds().dir.empty());
    ofSoundPlayer players[3];
    ASSERT_TRUE(players[0].loadSound(sounds().wav));
    ASSERT_TRUE(players[1].loadSound(sounds().ogg));
    ASSERT_TRUE(players[2].loadSound(sounds().wav));
    for (auto& player : players) player.play();
    // All three must be past 0.1 in the same poll. That leaves up to 1.8 s of each tone for the
    // playing check that follows.
    EXPECT_TRUE(waitUntil([&] {
        for (auto& player : players)
            if (player.getPosition() < 0.1f) return false;
        return true;
    }, 30.0));
    for (auto& player : players) EXPECT_TRUE(player.getIsPlaying());
}

TEST(Sound, VolumeAndPanAreClampedAndKept) {
    ofSoundPlayer player;
    EXPECT_FLOAT_EQ(player.volume, 1.0f);
    EXPECT_FLOAT_EQ(player.pan, 0.5f);
    player.setVolume(3.0f);
    EXPECT_FLOAT_EQ(player.volume, 1.0f);
    player.setVolume(0.25f);
    player.setPan(-2.0f);
    EXPECT_FLOAT_EQ(player.pan, 0.0f);
    ASSERT_FALSE(sounds().dir.empty());
    ASSERT_TRUE(player.loadSound(sounds().wav));
    // The volume was set while nothing was loaded, and loading must not reset it.
    EXPECT_FLOAT_EQ(player.volume, 0.25f);
    player.setPan(1.0f);
    player.play();
    EXPECT_GT(player.getPosition(), 0.0f);
}

struct BadSound {
    const char* name;                             // what is wrong
    // A function, because the parameter list is built before the tests run: the path, and the
    // files behind it, are made only when the test calls it.
    std::function<std::string()> make;            // the path handed to loadSound
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the object's
// raw bytes.
void PrintTo(const BadSound& c, std::ostream* out) { *out << c.name; }

class UnloadableSound : public ::testing::TestWithParam<BadSound> {};

TEST_P(UnloadableSound, GivesTheLineAndHoldsNoSound) {
    ASSERT_FALSE(sounds().dir.empty());
    std::string path = GetParam().make();
    ofSoundPlayer player;
    // A good sound is playing first, so the failed load has something to drop: the player must end
    // up empty, not holding the earlier sound.
    ASSERT_TRUE(player.loadSound(sounds().wav));
    player.play();
    std::string output = mediafix::capturedStdout([&] { EXPECT_FALSE(player.loadSound(path)); });
    EXPECT_EQ(output, "OF_ERROR: ofSoundPlayer: Could not load sound file " + path + "\n");
    EXPECT_FALSE(player.isLoaded());
    player.play();
    player.setPosition(0.5f);
    player.stop();
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnloadableSound,
    ::testing::Values(BadSound{"missing", [] { return sounds().dir + "/no such sound.wav"; }},
                      BadSound{"text",
                               [] {
                                   std::string p = sounds().dir + "/words.ogg";
                                   mediafix::writeText(p, "not a sound\n");
                                   return p;
                               }},
                      BadSound{"truncated",
                               [] {
                                   std::string p = sounds().dir + "/cut.ogg";
                                   mediafix::writeTruncatedCopy(sounds().ogg, p, 40);
                                   return p;
                               }},
                      BadSound{"clip without sound", [] { return sounds().clip; }},
                      BadSound{"folder", [] { return sounds().dir; }}),
    [](const ::testing::TestParamInfo<BadSound>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in parameter names, so "clip
        // without sound" becomes clip_without_sound.
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(Sound, EmptyPlayerDoesNothing) {
    ofSoundPlayer player;
    std::string output = mediafix::capturedStdout([&] {
        player.play();
        player.stop();
        player.setPosition(0.3f);
        player.setSpeed(2.0f);
        player.unloadSound();
    });
    EXPECT_EQ(output, "");
    EXPECT_FALSE(player.getIsPlaying());
    EXPECT_FLOAT_EQ(player.getPosition(), 0.0f);
    // Runs while the player is still in scope, so its destructor comes after the shutdown.
    ofSoundShutdown();
}

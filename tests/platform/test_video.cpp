// The clip player: first frame, seeking, rates, pauses, loop states, odd widths, broken files.
#include "gl_test_context.h"
#include "late_release.h"
#include "media_fixtures.h"
#include "ofGraphics.h"
#include "ofUtils.h"
#include "ofVideoPlayer.h"
#include "wait_until.h"

#include <gst/gst.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {
using Clock = std::chrono::steady_clock;

// Clips every test of this file shares, made once per process.
struct Clips {
    // Doubles as the success flag: clips() empties it when a clip could not be written, and the
    // fixtures test for that before a test body runs.
    std::string dir;        // scratch folder holding them
    std::string red;        // 64 x 48, 10 frames, flat (230, 20, 20)
    std::string ramp;       // 160 x 120, 50 frames at 25 fps: frame i is rampRed(i)
    std::string longRamp;   // 160 x 120, 100 frames at 25 fps (4 s)
    std::string shortRamp;  // 96 x 64, 20 frames at 25 fps (0.8 s)
    std::string split;      // 318 x 240, left half red, right half blue
    std::string gray;       // 64 x 48 flat (200, 200, 200)
};

// Kept apart from Clips::dir, which is emptied on failure. The folder exists even then and still
// has to be removed.
std::string scratchMade;  // the scratch folder once made, removed when the tests end

// Removes the generated files after the last test.
class RemoveScratch : public ::testing::Environment {
public:
    void TearDown() override { mediafix::removeTree(scratchMade); }
};
// The variable exists so that the registration runs during static initialisation, before the tests
// start. GoogleTest takes ownership of the environment and deletes it, so nothing here may.
const ::testing::Environment* const removeScratch = ::testing::AddGlobalTestEnvironment(new RemoveScratch);

const Clips& clips() {
    // The lambda runs on the first call, and later calls return the same object. The clips are
    // therefore written when the first test asks for them, not when the program is loaded.
    static Clips made = [] {
        Clips c;
        c.dir = mediafix::makeScratchDir("video");
        c.red = c.dir + "/red.avi";
        c.ramp = c.dir + "/ramp.avi";
        c.longRamp = c.dir + "/long ramp.avi";
        c.shortRamp = c.dir + "/short.avi";
        c.split = c.dir + "/split.avi";
        c.gray = c.dir + "/gray.avi";
        // The chain stops at the first clip that fails, so after a failure the later files may not
        // exist. No path may be used unless dir is filled.
        bool ok = mediafix::writeSolidClip(c.red, 64, 48, 10, 25, 230, 20, 20) &&
                  mediafix::writeRampClip(c.ramp, 160, 120, 50, 25) &&
                  mediafix::writeRampClip(c.longRamp, 160, 120, 100, 25) &&
                  mediafix::writeRampClip(c.shortRamp, 96, 64, 20, 25) &&
                  mediafix::writeSplitClip(c.split, 318, 240, 5, 25) &&
                  mediafix::writeSolidClip(c.gray, 64, 48, 5, 25, 200, 200, 200);
        // Must come before dir is cleared, or a failed run would lose the name of the folder to
        // delete.
        scratchMade = c.dir;
        if (!ok) c.dir.clear();
        return c;
    }();
    return made;
}

// The red channel of the centre pixel of the player's newest frame, -1 without one.
int centreRed(ofVideoPlayer& player) {
    unsigned char* pixels = player.getPixels();
    if (pixels == nullptr) return -1;
    int w = player.getWidth(), h = player.getHeight();
    // Pixels are packed as three bytes, red first, with no padding between rows. For 160 x 120 the
    // centre is pixel 60 * 160 + 80 = 9680, so its red byte is at 29040.
    return pixels[((size_t)(h / 2) * w + w / 2) * 3];
}

// Idles the player (as a frame loop does) until the condition holds or the time is up.
bool idleUntil(ofVideoPlayer& player, const std::function<bool()>& condition, double seconds) {
    auto end = Clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
    while (Clock::now() < end) {
        // Idle first, then test: isFrameNew tells about the latest idle, so a condition using it
        // would otherwise judge the previous round. The condition runs once per round and may have
        // side effects, which some tests use.
        player.idleMovie();
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Idles the player for a while, as frames do.
void idleFor(ofVideoPlayer& player, double seconds) {
    // A condition that never holds makes the loop run for its full time, so the player keeps being
    // served instead of merely sleeping.
    idleUntil(player, [] { return false; }, seconds);
}

class VideoPlayer : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with paths to
    // clips that were never written.
    void SetUp() override { ASSERT_FALSE(clips().dir.empty()) << "could not generate the test clips"; }
};
}  // namespace

TEST_F(VideoPlayer, FirstFrameIsReadyAfterLoadWithoutIdling) {
    ofVideoPlayer player;
    // Success here means the open was accepted. The opening itself may still be under way, and the
    // calls that follow wait for it.
    ASSERT_TRUE(player.loadMovie(clips().red));
    EXPECT_TRUE(player.isLoaded());
    EXPECT_EQ(player.getWidth(), 64);
    EXPECT_EQ(player.getHeight(), 48);
    unsigned char* pixels = player.getPixels();
    ASSERT_NE(pixels, nullptr);
    EXPECT_NEAR(pixels[0], 230, 16);
    EXPECT_NEAR(pixels[1], 20, 16);
    EXPECT_NEAR(pixels[2], 20, 16);
    EXPECT_NEAR(player.getPosition(), 0.0f, 0.05f);
    // Ten frames at 25 frames per second last 0.4 seconds.
    EXPECT_NEAR(player.getDuration(), 0.4f, 0.05f);
}

TEST_F(VideoPlayer, OnlyArrivingFramesCountAsNew) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().ramp));
    // Waits for the open and takes the first frame, so its arrival cannot be counted as new by the
    // loop below.
    ASSERT_NE(player.getPixels(), nullptr);
    for (int i = 0; i < 3; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        player.idleMovie();
        EXPECT_FALSE(player.isFrameNew()) << "a paused clip delivers nothing new, idle " << i;
    }
    player.play();
    // Asking for red above 20 as well demands a frame further along, about 8 % into the ramp, so
    // the first frame delivered again would not satisfy it.
    EXPECT_TRUE(idleUntil(player, [&] { return player.isFrameNew() && centreRed(player) > 20; }, waiting::kPatientSeconds));
}

TEST_F(VideoPlayer, FirstFrameIsDrawnFromTheTexture) {
    REQUIRE_GL_CONTEXT();
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().red));
    gltest::beginDirectFrame(0, 0, 255);
    ofSetColor(255, 255, 255);
    // The rectangle covers x 1100 to 1300 and y 100 to 250. The first sample is its centre and the
    // second lies 50 pixels left of it, where the blue background must survive.
    player.draw(1100, 100, 200, 150);
    gltest::Pixel inside = gltest::readPixel(1200, 175);
    EXPECT_TRUE(gltest::isNear(inside, 230, 20, 20, 16)) << inside;
    gltest::Pixel outside = gltest::readPixel(1050, 175);
    EXPECT_TRUE(gltest::isNear(outside, 0, 0, 255)) << outside;
}

TEST_F(VideoPlayer, DrawIsTintedByTheCurrentColour) {
    REQUIRE_GL_CONTEXT();
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().gray));
    gltest::beginDirectFrame(0, 0, 0);
    // The colour multiplies the picture channel by channel: 200 * 255 / 255 = 200, 200 * 0 = 0 and
    // 200 * 128 / 255 is about 100.
    ofSetColor(255, 0, 128);
    // Without a size the clip is drawn at its own 64 x 48, so the sample at 1130, 120 lies 30
    // across and 20 down inside it.
    player.draw(1100, 100);
    // The current colour is shared drawing state. It goes back to white so that later drawing is
    // not tinted.
    ofSetColor(255, 255, 255);
    gltest::Pixel tinted = gltest::readPixel(1130, 120);
    EXPECT_TRUE(gltest::isNear(tinted, 200, 0, 100, 12)) << tinted;
}

TEST_F(VideoPlayer, SeekingShowsTheFrameAtThatFraction) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().ramp));
    EXPECT_NEAR(centreRed(player), 0, 12);
    // The order jumps forwards, backwards, near the end and back to the start, so a seek that
    // works in one direction alone is caught.
    for (float fraction : {0.5f, 0.25f, 0.9f, 0.0f}) {
        player.setPosition(fraction);
        // The ramp turns time into red: 0.5 expects 127, 0.25 expects 63 and 0.9 expects 229. One
        // of the 50 frames is worth about 5 steps, so the tolerance of 16 allows roughly three
        // frames.
        int expectedRed = (int)(fraction * 255);
        bool shown = idleUntil(player, [&] { return std::abs(centreRed(player) - expectedRed) <= 16; }, waiting::kPatientSeconds);
        EXPECT_TRUE(shown) << "fraction " << fraction << " shows red " << centreRed(player);
        EXPECT_NEAR(player.getPosition(), fraction, 0.05f) << "fraction " << fraction;
    }
}

TEST_F(VideoPlayer, PositionOutsideTheRangeIsClamped) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().ramp));
    player.setPosition(-3.0f);
    idleFor(player, 0.2);
    EXPECT_NEAR(player.getPosition(), 0.0f, 0.05f);
    player.setPosition(0.5f);
    // Two seeks with no idle between them: the later one must win. It is clamped to the end, where
    // the ramp is nearly full red.
    player.setPosition(7.0f);
    EXPECT_TRUE(idleUntil(player, [&] { return centreRed(player) > 220; }, waiting::kPatientSeconds)) << centreRed(player);
}

TEST_F(VideoPlayer, PlayAdvancesAndSpeedTwoMovesAboutTwiceAsFast) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    // Returns the advance in clip fractions per second. The clip lasts 4 seconds, so speed 1
    // should give about 0.25 and speed 2 about 0.5. Starting near 0.05, even the fast run stops
    // well before the end, where holding would spoil the figure.
    auto advanceOver = [&](float speed) {
        player.setSpeed(speed);
        player.setPosition(0.05f);
        player.play();
        // Let the clip settle after the seek before measuring.
        idleUntil(player, [&] { return player.getPosition() > 0.07f; }, waiting::kPatientSeconds);
        float start = player.getPosition();
        auto begin = Clock::now();
        idleFor(player, 0.8);
        float end = player.getPosition();
        // The measured time is used instead of the nominal 0.8, because sleeping and idling
        // overrun by an amount that depends on the machine.
        double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
        // Leaves the clip paused between the two runs, and is also the reason why the speed read
        // at the end of the test is 0.
        player.setSpeed(0);
        player.idleMovie();
        return (end - start) / seconds;
    };
    double normal = advanceOver(1.0f);
    double fast = advanceOver(2.0f);
    EXPECT_GT(normal, 0.05) << "a playing clip must advance";
    // The expected ratio is 2. The wide band from 1.4 to 3 absorbs timing noise but still rejects
    // a speed that is ignored.
    EXPECT_GT(fast, normal * 1.4) << "normal " << normal << " fast " << fast;
    EXPECT_LT(fast, normal * 3.0) << "normal " << normal << " fast " << fast;
    EXPECT_FLOAT_EQ(player.getSpeed(), 0.0f);
}

TEST_F(VideoPlayer, SpeedZeroPausesAndPlayOrANonZeroSpeedResumes) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.play();
    ASSERT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.05f; }, waiting::kPatientSeconds));
    // The compositor's play of a layer that is on, and a layer switched off and on again
    // (speed 0, then the layer's speed, with no play in between).
    const std::pair<const char*, std::function<void()>> resumes[] = {
        {"play", [&] { player.play(); }},
        {"speed 1", [&] { player.setSpeed(1.0f); }},
    };
    for (const auto& resume : resumes) {
        player.setSpeed(0);
        idleFor(player, 0.2);
        // Read after a short idle, so that the pause has taken hold before the reference is fixed.
        // The tolerance of 0.01 below is 0.04 seconds of this clip, one frame.
        float held = player.getPosition();
        idleFor(player, 0.5);
        EXPECT_NEAR(player.getPosition(), held, 0.01f) << resume.first;
        EXPECT_FLOAT_EQ(player.getSpeed(), 0.0f);
        resume.second();
        // The target is relative to the held place, so the second round works although the clip
        // has moved on since the first.
        EXPECT_TRUE(idleUntil(player, [&] { return player.getPosition() > held + 0.05f; }, waiting::kPatientSeconds))
            << resume.first << ": " << player.getPosition();
    }
    EXPECT_FLOAT_EQ(player.getSpeed(), 1.0f);
}

TEST_F(VideoPlayer, SpeedOnAClipNeverPlayedKeepsItPaused) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    // A speed alone must not start a clip that play was never called on. Half a second at speed 1
    // would move it by 0.125, far past the limit of 0.03.
    player.setSpeed(1.0f);
    player.setPosition(0.001f);
    idleFor(player, 0.5);
    EXPECT_LT(player.getPosition(), 0.03f);
}

TEST_F(VideoPlayer, SetPausedSurvivesSetSpeedAndSetPosition) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.play();
    ASSERT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.03f; }, waiting::kPatientSeconds));
    // The pause is a state of its own, separate from the speed: neither a non-zero speed nor a
    // seek may lift it.
    player.setPaused(true);
    player.setSpeed(1.0f);
    player.setPosition(0.3f);
    player.setSpeed(1.5f);
    // Paused or not, the sought frame must be shown: 0.3 * 255 is about 77. If the pause had been
    // lost, the following half second at speed 1.5 would carry the clip to about 0.49.
    EXPECT_TRUE(idleUntil(player, [&] { return std::abs(centreRed(player) - 77) <= 16; }, waiting::kPatientSeconds)) << centreRed(player);
    idleFor(player, 0.5);
    EXPECT_NEAR(player.getPosition(), 0.3f, 0.03f);
    // Lifting the pause is enough to move on, with no further call to play.
    player.setPaused(false);
    EXPECT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.4f; }, waiting::kPatientSeconds));
}

TEST_F(VideoPlayer, NegativeSpeedPlaysBackwards) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.setPosition(0.8f);
    player.play();
    player.setSpeed(-1.0f);
    player.idleMovie();
    EXPECT_FLOAT_EQ(player.getSpeed(), -1.0f);
    // The lower limit matters: getPosition answers -1 when it cannot read the place, and without
    // the check that would pass for having moved backwards.
    EXPECT_TRUE(idleUntil(player, [&] { return player.getPosition() < 0.6f && player.getPosition() >= 0; }, waiting::kPatientSeconds))
        << player.getPosition();
    // Red below 150 is about 0.59 of the ramp, which shows that the pictures run backwards too and
    // not just the reported position.
    EXPECT_TRUE(idleUntil(player, [&] { return centreRed(player) < 150; }, waiting::kPatientSeconds)) << centreRed(player);
}

TEST_F(VideoPlayer, ClipThatDoesNotLoopHoldsNearOneAndRestartsOnSeek) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().shortRamp));
    player.play();
    ASSERT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.99f; }, waiting::kPatientSeconds)) << player.getPosition();
    idleFor(player, 0.4);
    EXPECT_GT(player.getPosition(), 0.99f);
    EXPECT_GT(centreRed(player), 220);
    // A seek away from the end sets the clip going again without a call to play. The upper limit
    // of 0.95 below keeps the old end position from counting as progress.
    player.setPosition(0.001f);
    EXPECT_TRUE(idleUntil(player, [&] { float p = player.getPosition(); return p > 0.1f && p < 0.95f; }, waiting::kPatientSeconds))
        << player.getPosition();
}

TEST_F(VideoPlayer, LoopingClipWrapsToTheStart) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().shortRamp));
    player.setLoopState(OF_LOOP_NORMAL);
    player.play();
    // Two flags in sequence: a low position counts as a wrap only after a high one was seen, since
    // the clip also starts low. Checking them apart shows whether it failed to advance or failed
    // to loop.
    bool late = false, wrapped = false;
    idleUntil(player, [&] {
        float p = player.getPosition();
        if (p > 0.6f) late = true;
        if (late && p >= 0 && p < 0.3f) wrapped = true;
        return wrapped;
    }, waiting::kPatientSeconds);
    EXPECT_TRUE(late);
    EXPECT_TRUE(wrapped);
}

TEST_F(VideoPlayer, RepeatingTheSamePositionOnAPausedClipDoesNotSeekAgain) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.setPosition(0.5f);
    // Waits for the frame the seek itself brings. The idling after it lets any late frame arrive
    // before new ones are counted.
    ASSERT_TRUE(idleUntil(player, [&] { return player.isFrameNew() && player.getPosition() > 0.4f; }, waiting::kPatientSeconds));
    idleFor(player, 0.3);
    // The paused clip already shows that place: the same value again brings no new frame.
    bool anyNewFrame = false;
    for (int frame = 0; frame < 10; ++frame) {
        player.setPosition(0.5f);
        player.idleMovie();
        // The flag describes the latest idle alone, so it is gathered over the rounds or a frame
        // in the middle would be missed.
        anyNewFrame = anyNewFrame || player.isFrameNew();
        usleep(16000);
    }
    EXPECT_FALSE(anyNewFrame);
    EXPECT_NEAR(player.getPosition(), 0.5f, 0.05f);
}

TEST_F(VideoPlayer, TheSameFractionSetAgainLaterSeeksAgain) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    // A sequencer cell: sought to 0.001 when loaded, played a while, paused, then sought to 0.001 again.
    player.setPosition(0.001f);
    player.play();
    ASSERT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.3f; }, waiting::kPatientSeconds)) << player.getPosition();
    player.setPaused(true);
    player.idleMovie();
    // The value equals the last one asked for, but the clip has moved since. Ignoring it as a
    // repeat would leave the clip near 0.3, so the player must compare with more than the previous
    // request.
    player.setPosition(0.001f);
    player.setSpeed(1.0f);
    EXPECT_TRUE(idleUntil(player, [&] { return centreRed(player) < 16; }, waiting::kPatientSeconds)) << centreRed(player);
    EXPECT_LT(player.getPosition(), 0.05f);
    // Playing for 0.3 seconds would bring the clip to about 0.075, past the limit, so the check
    // notices a lost pause.
    idleFor(player, 0.3);
    EXPECT_LT(player.getPosition(), 0.05f) << "the pause survives the seek and the speed";
}

TEST_F(VideoPlayer, APlayingClipSoughtToTheSameFractionEveryFrameHoldsThere) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.play();
    // An input held still: the same fraction every frame keeps the clip at that place.
    for (int frame = 0; frame < 30; ++frame) {
        // Unlike on a paused clip, the repeated value has to seek again. Thirty rounds of 16 ms
        // are 0.48 seconds, so ignored repeats would let the clip drift to about 0.62.
        player.setPosition(0.5f);
        player.idleMovie();
        usleep(16000);
    }
    EXPECT_NEAR(player.getPosition(), 0.5f, 0.05f);
}

TEST_F(VideoPlayer, OddWidthFramesAreTightlyPackedWithoutSkew) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().split));
    ASSERT_EQ(player.getWidth(), 318);
    ASSERT_EQ(player.getHeight(), 240);
    unsigned char* pixels = player.getPixels();
    ASSERT_NE(pixels, nullptr);
    for (int row : {0, 60, 120, 239}) {
        // A row is 318 * 3 = 954 bytes, not a multiple of four. Were the usual two padding bytes
        // left in, row 239 would be off by 478 bytes, about 159 pixels or half the width, and the
        // colours would change sides.
        const unsigned char* line = pixels + (size_t)row * 318 * 3;
        // The columns lie close to the outer edges and 19 pixels either side of the border at 159,
        // clear of any blending between the two colours.
        for (int x : {2, 140}) {
            EXPECT_GT(line[x * 3], 200) << "row " << row << " x " << x;
            EXPECT_LT(line[x * 3 + 2], 60) << "row " << row << " x " << x;
        }
        for (int x : {178, 315}) {
            EXPECT_LT(line[x * 3], 60) << "row " << row << " x " << x;
            EXPECT_GT(line[x * 3 + 2], 200) << "row " << row << " x " << x;
        }
    }
}

TEST_F(VideoPlayer, NameWithSpaceHashPercentAndBangOpens) {
    // In a URI the hash would start a fragment and %41 would decode to A, so the name opens only
    // if the path is escaped before it is handed on.
    std::string odd = clips().dir + "/a b#c%41d!e.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(odd, 32, 32, 3, 25, 20, 200, 20));
    ofVideoPlayer player;
    std::string output = mediafix::capturedStdout([&] { player.loadMovie(odd); player.idleMovie(); });
    EXPECT_EQ(output.find("couldn't load"), std::string::npos) << output;
    ASSERT_NE(player.getPixels(), nullptr);
    EXPECT_NEAR(player.getPixels()[1], 200, 16);
}

TEST_F(VideoPlayer, RelativeNamesAreTakenFromTheDataFolder) {
    std::string work = mediafix::makeScratchDir("datapath");
    ASSERT_EQ(mkdir((work + "/data").c_str(), 0755), 0);
    ASSERT_TRUE(mediafix::writeSolidClip(work + "/data/clip.avi", 32, 32, 3, 25, 20, 20, 200));
    // The working directory belongs to the whole process, so it is saved here and restored before
    // the folder is removed. Other tests would otherwise run from a directory that no longer
    // exists.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(work.c_str()), 0);
    // Both names lead to the same file, since a path already starting with data/ is not prefixed
    // again. The width of 32 proves that the clip opened and was not merely queued.
    for (const char* name : {"clip.avi", "data/clip.avi"}) {
        ofVideoPlayer player;
        EXPECT_TRUE(player.loadMovie(name)) << name;
        EXPECT_EQ(player.getWidth(), 32) << name;
    }
    ASSERT_EQ(chdir(previous), 0);
    mediafix::removeTree(work);
}

TEST_F(VideoPlayer, LoadingAnotherClipReplacesTheFirst) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().red));
    // Loads over an open clip without closing it first. The width of 318 must come from the new
    // clip, not the old 64.
    ASSERT_TRUE(player.loadMovie(clips().split));
    EXPECT_EQ(player.getWidth(), 318);
    player.closeMovie();
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_EQ(player.getWidth(), 0);
}

TEST_F(VideoPlayer, PausingAndResumingWithinOneFrameKeepsPlaying) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().longRamp));
    player.play();
    ASSERT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.02f; }, waiting::kPatientSeconds));
    float start = player.getPosition();
    // The hovered browser cell: speed 0 for every cell, then play and speed 1 for the hovered one.
    EXPECT_TRUE(idleUntil(player, [&] {
        player.setSpeed(0);
        player.play();
        player.setSpeed(1);
        return player.getPosition() > start + 0.1f;
    }, waiting::kPatientSeconds)) << player.getPosition();
    EXPECT_FLOAT_EQ(player.getSpeed(), 1.0f);
}

TEST_F(VideoPlayer, BackwardsClipThatDoesNotLoopHoldsAtTheStart) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().shortRamp));
    player.setPosition(0.5f);
    // A speed given before play is kept, so play starts backwards straight away. From the middle
    // of the 0.8 second clip, speed -2 needs about 0.2 seconds to reach the start.
    player.setSpeed(-2.0f);
    player.play();
    EXPECT_TRUE(idleUntil(player, [&] { float p = player.getPosition(); return p >= 0 && p < 0.01f; }, waiting::kPatientSeconds))
        << player.getPosition();
    idleFor(player, 0.3);
    EXPECT_LT(player.getPosition(), 0.01f);
    EXPECT_GE(player.getPosition(), 0.0f);
    EXPECT_LT(centreRed(player), 40);
}

TEST_F(VideoPlayer, BackwardsLoopingClipWrapsToTheEnd) {
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().shortRamp));
    player.setLoopState(OF_LOOP_NORMAL);
    // The start at 0.4 lies between the two thresholds, so neither flag can be set before the clip
    // has moved.
    player.setPosition(0.4f);
    player.setSpeed(-1.0f);
    player.play();
    bool early = false, wrapped = false;
    idleUntil(player, [&] {
        float p = player.getPosition();
        if (p >= 0 && p < 0.3f) early = true;
        if (early && p > 0.6f) wrapped = true;
        return wrapped;
    }, waiting::kPatientSeconds);
    EXPECT_TRUE(early);
    EXPECT_TRUE(wrapped);
}

TEST_F(VideoPlayer, ManyClipsOpenAtOnceAndEachShowsItsFirstFrame) {
    std::vector<std::unique_ptr<ofVideoPlayer>> players;
    for (int i = 0; i < 24; ++i) {
        players.emplace_back(new ofVideoPlayer);
        EXPECT_TRUE(players.back()->loadMovie(i % 2 ? clips().red : clips().split));
    }
    for (int i = 0; i < 24; ++i) {
        ASSERT_NE(players[i]->getPixels(), nullptr) << i;
        EXPECT_EQ(players[i]->getWidth(), i % 2 ? 64 : 318) << i;
        // One test fits both clips: red.avi is red all over and the left half of split.avi is red,
        // so the first byte is high in either.
        EXPECT_GT(players[i]->getPixels()[0], 200) << i;
    }
    // Closing players that are still opening is safe too.
    for (int i = 0; i < 24; ++i) players[i]->loadMovie(clips().ramp);
    players.clear();
}

TEST_F(VideoPlayer, ClipWithSoundPlaysBackwardsToo) {
    std::string toned = clips().dir + "/toned ramp.avi";
    // The callback fills one RGB frame with the ramp's red and a constant green. The final
    // argument adds the sound track, which has to run backwards along with the picture.
    ASSERT_TRUE(mediafix::writeClip(toned, 64, 48, 50, 25, [](int frame, int count, unsigned char* rgb, int w, int h) {
        for (int i = 0; i < w * h; ++i) {
            rgb[3 * i] = (unsigned char)mediafix::rampRed(frame, count);
            rgb[3 * i + 1] = 128;
            rgb[3 * i + 2] = 0;
        }
    }, true));
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(toned));
    player.setPosition(0.9f);
    player.setSpeed(-1.0f);
    player.play();
    std::string output;
    bool moved = false;
    output = mediafix::capturedStdout([&] {
        moved = idleUntil(player, [&] { float p = player.getPosition(); return p >= 0 && p < 0.7f; }, waiting::kPatientSeconds);
    });
    EXPECT_TRUE(moved) << player.getPosition();
    // Nothing may be printed: a complaint about the sound while playing backwards fails the test
    // even if the picture moves.
    EXPECT_EQ(output, "");
}

// The volume keeps its fraction (a grid at 1 under a master below 100 % must not fall silent) and is
// clamped to 0..10, before and while the clip plays; the clip plays through whatever was asked.
TEST_F(VideoPlayer, VolumeKeepsItsFractionClampedToZeroToTen) {
    std::string toned = clips().dir + "/toned.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(toned, 32, 32, 12, 25, 90, 90, 90, true));
    // Pairs of the value asked for and the value kept. Fractions pass unrounded, 10.5 and 99
    // become 10, negative values become 0, and so does NaN, which an ordinary pair of comparisons
    // could let through.
    const std::pair<float, float> askedAndKept[] = {
        {0.5f, 0.5f}, {0.01f, 0.01f}, {1.0f, 1.0f}, {2.75f, 2.75f}, {9.99f, 9.99f}, {10.0f, 10.0f},
        {10.5f, 10.0f}, {99.0f, 10.0f}, {-5.0f, 0.0f}, {-0.25f, 0.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f},
    };
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(toned));
    EXPECT_FLOAT_EQ(player.getVolume(), 1.0f) << "a new clip plays at unity";
    for (const auto& c : askedAndKept) {
        player.setVolume(c.first);
        EXPECT_FLOAT_EQ(player.getVolume(), c.second) << "asked " << c.first << " before playing";
    }
    player.play();
    // The same table again on a playing clip, where a change has to reach sound that is already
    // running.
    for (const auto& c : askedAndKept) {
        player.setVolume(c.first);
        player.idleMovie();
        EXPECT_FLOAT_EQ(player.getVolume(), c.second) << "asked " << c.first << " while playing";
    }
    player.setVolume(0.3f);
    EXPECT_TRUE(idleUntil(player, [&] { return player.getPosition() > 0.99f; }, waiting::kPatientSeconds)) << player.getPosition();
    EXPECT_FLOAT_EQ(player.getVolume(), 0.3f);
}

// Puts the opening workers back to their normal number when a test ends, whatever happened.
struct RestoreOpenWorkers {
    // A destructor also runs when a fatal assertion leaves the test early. The number of workers
    // is shared by all players, so a leftover 0 would keep the clips of later tests queued. Tests
    // declare it before their players, so it is destroyed after them.
    ~RestoreOpenWorkers() { ofVideoPlayer::setOpenWorkers(-1); }
};

TEST_F(VideoPlayer, AClipNeededNowGoesAheadOfClipsQueuedBeforeIt) {
    RestoreOpenWorkers restore;
    ofVideoPlayer::setOpenWorkers(0);  // every open stays queued until a worker is let go
    std::vector<std::unique_ptr<ofVideoPlayer>> ahead;
    for (int i = 0; i < 40; ++i) {
        ahead.emplace_back(new ofVideoPlayer);
        // loadMovie answers true although nothing can open yet: it reports that the clip was
        // queued, not that it opened.
        ASSERT_TRUE(ahead.back()->loadMovie(clips().red));
    }
    ofVideoPlayer needed;
    ASSERT_TRUE(needed.loadMovie(clips().split));
    ofVideoPlayer::setOpenWorkers(1);  // one worker: the queue moves one clip at a time
    // Asking for pixels waits for the clip and has to move it to the front. The empty output shows
    // that the wait ended with a frame and not by running out.
    std::string output = mediafix::capturedStdout([&] { ASSERT_NE(needed.getPixels(), nullptr); });
    EXPECT_EQ(output, "");
    EXPECT_EQ(needed.getWidth(), 318);
    int opened = 0;
    // A player has a pipeline once it is open, and asking for the handle does not wait. With
    // getPixels the count itself would open the clips and always reach 40.
    for (auto& player : ahead)
        if (player->pipelineHandle() != nullptr) ++opened;
    // Served first: nearly all the clips queued before it are still waiting.
    EXPECT_LT(opened, 10);
    ofVideoPlayer::setOpenWorkers(-1);
    for (auto& player : ahead) EXPECT_NE(player->getPixels(), nullptr);
}

TEST_F(VideoPlayer, AClipNoWorkerEverTakesUpEndsWithTheLine) {
    RestoreOpenWorkers restore;
    ofVideoPlayer::setOpenWorkers(0);
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().red));
    // The wait for pixels ends at the open's own time limit. The clip then counts as failed, and
    // the error line appears exactly once.
    std::string output = mediafix::capturedStdout([&] { EXPECT_EQ(player.getPixels(), nullptr); });
    EXPECT_EQ(output, "OF_ERROR: ofVideoPlayer couldn't load movie\n");
    EXPECT_FALSE(player.isLoaded());
}

TEST_F(VideoPlayer, IdlingAClipStillOpeningReturnsAtOnceWithoutAFrame) {
    RestoreOpenWorkers restore;
    ofVideoPlayer::setOpenWorkers(0);  // the open cannot progress: only a wait could end it
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().ramp));
    std::string output = mediafix::capturedStdout([&] {
        for (int frame = 0; frame < 20; ++frame) {
            player.idleMovie();
            EXPECT_FALSE(player.isFrameNew());
        }
    });
    EXPECT_EQ(output, "");  // no wait ran out its bound
    ofVideoPlayer::setOpenWorkers(-1);
    // Once open, an idle takes the first frame, and the clip stands paused on it.
    EXPECT_TRUE(idleUntil(player, [&] { return player.isFrameNew(); }, waiting::kPatientSeconds));
    EXPECT_NEAR(mediafix::rampFractionFromRed(centreRed(player)), 0.0, 0.05);
    // The clip must stand still after opening. Playing for 0.3 seconds of its 2 would bring it to
    // 0.15, past the limit.
    idleFor(player, 0.3);
    EXPECT_LT(player.getPosition(), 0.05f);
}

// While its open waits in the queue a clip is neither loaded nor failed yet: isLoaded waits for
// the outcome, so a clip that will fail never counts as loaded and one that opens does.
TEST_F(VideoPlayer, IsLoadedWaitsForTheOutcomeOfAnOpenStillQueued) {
    RestoreOpenWorkers restore;
    std::string broken = clips().dir + "/broken while queued.avi";
    ASSERT_TRUE(mediafix::writeText(broken, "not a clip"));
    ofVideoPlayer::setOpenWorkers(0);
    ofVideoPlayer good, bad;
    ASSERT_TRUE(good.loadMovie(clips().red));
    ASSERT_TRUE(bad.loadMovie(broken));
    // Both start with the opposite of the expected answer, so they cannot pass unless isLoaded has
    // really been asked.
    bool badLoaded = true, goodLoaded = false;
    std::string output = mediafix::capturedStdout([&] {
        // The workers are still at 0 here, so the good clip can answer true only if the queue is
        // released while isLoaded is waiting.
        LateRelease release;
        badLoaded = bad.isLoaded();
        goodLoaded = good.isLoaded();
    });
    EXPECT_FALSE(badLoaded);
    EXPECT_TRUE(goodLoaded);
    EXPECT_EQ(output, "OF_ERROR: ofVideoPlayer couldn't load movie\n");
    EXPECT_NE(good.getPixels(), nullptr);
}

// A wait with its own bound gives up at that bound and leaves the open pending, without the
// failure line; the open then goes on when the queue moves.
TEST_F(VideoPlayer, WaitingForAnOpenWithABoundLeavesItPendingAtTheBound) {
    RestoreOpenWorkers restore;
    ofVideoPlayer::setOpenWorkers(0);
    ofVideoPlayer player;
    ASSERT_TRUE(player.loadMovie(clips().red));
    std::string output = mediafix::capturedStdout([&] {
        // Both waits must end without an open, since no worker runs. Giving up is not failing: the
        // clip stays queued and opens further down without a second loadMovie.
        player.waitForOpen(50);
        player.waitForOpen(0);
    });
    EXPECT_EQ(output, "");  // a wait to the open's own bound would have ended with the line
    ofVideoPlayer::setOpenWorkers(-1);
    output = mediafix::capturedStdout([&] { player.waitForOpen(30000); });
    EXPECT_EQ(output, "");
    EXPECT_TRUE(player.isLoaded());
    EXPECT_NEAR(centreRed(player), 230, 16);
}

namespace {
// The names of the factories of the pipeline's own elements (not those inside the decoder).
std::vector<std::string> topElements(GstElement* pipeline) {
    std::vector<std::string> names;
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElementFactory* factory = gst_element_get_factory(GST_ELEMENT(g_value_get_object(&item)));
        names.push_back(factory != nullptr ? gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)) : "?");
        // Releases the reference held on the element and empties the value, which the next round
        // needs in order to fill it again.
        g_value_unset(&item);
    }
    gst_iterator_free(children);
    return names;
}

// The volume of the clip's sound branch, -1 without one.
double branchVolume(GstElement* pipeline) {
    GstIterator* children = gst_bin_iterate_elements(GST_BIN(pipeline));
    GValue item = G_VALUE_INIT;
    // Stays -1 if no volume element is found. It has to be a double, because g_object_get writes
    // the property through an unchecked variable argument and a float would be overrun.
    double volume = -1;
    while (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
        GstElement* element = GST_ELEMENT(g_value_get_object(&item));
        GstElementFactory* factory = gst_element_get_factory(element);
        // Matches the factory's name and not the element's own, which is generated or chosen
        // freely and says nothing reliable about its kind.
        if (factory != nullptr && std::string(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory))) == "volume")
            g_object_get(element, "volume", &volume, nullptr);
        g_value_unset(&item);
    }
    gst_iterator_free(children);
    return volume;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

// A clip with sound gets a sound branch with the volume asked for; one without sound gets none,
// and both play, seek and loop all the same.
TEST_F(VideoPlayer, OnlyAClipWithSoundGetsASoundBranch) {
    std::string toned = clips().dir + "/toned for branch.avi";
    ASSERT_TRUE(mediafix::writeSolidClip(toned, 64, 48, 25, 25, 90, 90, 90, true));
    struct Case {
        std::string file;  // the clip
        bool sound;        // it has a sound track
    } cases[] = {{toned, true}, {clips().shortRamp, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ofVideoPlayer player;
        player.setVolume(2.5f);  // before the open: kept for it
        ASSERT_TRUE(player.loadMovie(c.file));
        // Waits until the clip is open. Without this the pipeline could still be missing when its
        // elements are listed.
        ASSERT_NE(player.getPixels(), nullptr);
        std::vector<std::string> names = topElements(player.pipelineHandle());
        EXPECT_TRUE(has(names, "uridecodebin"));
        EXPECT_TRUE(has(names, "appsink"));
        EXPECT_EQ(has(names, "volume"), c.sound);
        EXPECT_EQ(has(names, "audioconvert"), c.sound);
        player.setVolume(3.75f);
        EXPECT_FLOAT_EQ(player.getVolume(), 3.75f);
        // The player remembers 3.75 for a silent clip as well, but there is no element to carry
        // it, so the branch reads -1.
        EXPECT_DOUBLE_EQ(branchVolume(player.pipelineHandle()), c.sound ? 3.75 : -1.0);
        player.setLoopState(OF_LOOP_NORMAL);
        player.setPosition(0.8f);
        player.play();
        float last = player.getPosition();
        bool wrapped = idleUntil(player, [&] {
            // A wrap is a drop of more than 0.3 between two polls, which forward play cannot
            // cause. A reading of -1 would look like such a drop and is excluded.
            float now = player.getPosition();
            bool back = now >= 0 && now < last - 0.3f;
            last = now;
            return back;
        }, waiting::kPatientSeconds);
        EXPECT_TRUE(wrapped);
    }
}

// The position line comes once per player and again only after the player's state changed.
TEST_F(VideoPlayer, UnreadablePositionIsSaidOncePerPlayerUntilItsStateChanges) {
    std::string broken = clips().dir + "/broken for position.avi";
    ASSERT_TRUE(mediafix::writeText(broken, "not a clip"));
    const std::string line = "OF_ERROR: GStreamer: cannot query position\n";
    // Two players, because the line is held back per player: the first output must contain it
    // twice, once for each, despite 40 rounds of asking.
    ofVideoPlayer player, other;
    std::string output = mediafix::capturedStdout([&] {
        player.loadMovie(broken);
        for (int frame = 0; frame < 40; ++frame) {
            player.idleMovie();
            EXPECT_FLOAT_EQ(player.getPosition(), -1.0f);
            other.getPosition();  // an empty player has its own line
        }
    });
    EXPECT_EQ(output, "OF_ERROR: ofVideoPlayer couldn't load movie\n" + line + line);
    // A good clip loaded reads its position; broken again, the line comes back once (closing
    // a player that is already empty changes nothing).
    output = mediafix::capturedStdout([&] {
        // The load that succeeds ends the silence, so the next failure is reported again. The
        // later closeMovie finds the player already empty and must not bring the line back a
        // second time.
        ASSERT_TRUE(player.loadMovie(clips().red));
        EXPECT_GE(player.getPosition(), 0.0f);
        player.loadMovie(broken);
        for (int frame = 0; frame < 40; ++frame) player.getPosition();
        player.closeMovie();
        for (int frame = 0; frame < 40; ++frame) player.getPosition();
    });
    EXPECT_EQ(output, "OF_ERROR: ofVideoPlayer couldn't load movie\n" + line);
}

// Every way a clip can be unusable: the line, an empty player, position -1.
struct BrokenCase {
    const char* name;                                     // what is wrong
    // Called inside the test and not when the cases are listed. The parameters are built before
    // the tests run, when the scratch folder does not exist yet.
    std::function<std::string(const std::string& dir)> make;  // makes the file, returns its path
};

// GoogleTest finds this by argument-dependent lookup and uses it in its messages. Without it the
// case would be shown as raw bytes.
void PrintTo(const BrokenCase& c, std::ostream* out) { *out << c.name; }

class BrokenClip : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenClip, GivesTheErrorLineAndAnEmptyPlayer) {
    // This fixture does not derive from VideoPlayer, so its check in SetUp does not run and has to
    // be repeated here.
    ASSERT_FALSE(clips().dir.empty());
    std::string path = GetParam().make(clips().dir);
    ofVideoPlayer player;
    float position = 0;
    std::string output = mediafix::capturedStdout([&] {
        player.loadMovie(path);
        player.idleMovie();
        position = player.getPosition();
    });
    // Searches for the lines instead of comparing the whole output, since a damaged file may cause
    // further messages that differ from case to case.
    EXPECT_NE(output.find("OF_ERROR: ofVideoPlayer couldn't load movie\n"), std::string::npos) << output;
    EXPECT_NE(output.find("OF_ERROR: GStreamer: cannot query position\n"), std::string::npos) << output;
    EXPECT_FLOAT_EQ(position, -1.0f);
    EXPECT_FALSE(player.isLoaded());
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_EQ(player.getWidth(), 0);
    // Calls on a player whose clip failed have to return without effect. Nothing is compared: a
    // crash or a hang would be the failure.
    player.play();
    player.setPosition(0.5f);
    player.draw(0, 0, 10, 10);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenClip,
    ::testing::Values(
        BrokenCase{"missing", [](const std::string& dir) { return dir + "/no such clip.avi"; }},
        BrokenCase{"truncated",
                   [](const std::string& dir) {
                       std::string path = dir + "/truncated.avi";
                       mediafix::writeTruncatedCopy(clips().ramp, path, 300);
                       return path;
                   }},
        BrokenCase{"text",
                   [](const std::string& dir) {
                       std::string path = dir + "/notes.avi";
                       mediafix::writeText(path, "this is not a clip at all\n");
                       return path;
                   }},
        BrokenCase{"empty",
                   [](const std::string& dir) {
                       std::string path = dir + "/empty.avi";
                       mediafix::writeText(path, "");
                       return path;
                   }},
        BrokenCase{"sound only",
                   [](const std::string& dir) {
                       std::string path = dir + "/tone.wav";
                       // The file itself can be decoded but has no picture, so the player has to
                       // treat the lack of a video track as a failed load.
                       mediafix::writeSound(path, 0.5);
                       return path;
                   }},
        BrokenCase{"folder", [](const std::string& dir) { return dir; }},
        BrokenCase{"fifo",
                   [](const std::string& dir) {
                       std::string path = dir + "/pipe.avi";
                       // Opening a FIFO for reading blocks until someone writes to it. The player
                       // has to turn it away before opening, or the test would hang.
                       mkfifo(path.c_str(), 0600);
                       return path;
                   }}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) {
        // Names of parameterised tests may hold just letters, digits and underscores, so "sound
        // only" becomes sound_only. They must also stay distinct within the suite.
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(EmptyVideoPlayer, AnswersEveryCallHarmlessly) {
    ofVideoPlayer player;
    std::string output = mediafix::capturedStdout([&] {
        player.setLoopState(OF_LOOP_NORMAL);
        player.idleMovie();
        player.play();
        player.setPaused(true);
        player.setSpeed(2.0f);
        player.setPosition(0.5f);
        player.setVolume(5);
        player.stop();
        player.draw(0, 0, 100, 100);
        player.draw(0, 0);
        // Closing twice shows that closing needs no open clip and that repeating it does no harm.
        player.closeMovie();
        player.closeMovie();
        EXPECT_FLOAT_EQ(player.getPosition(), -1.0f);
    });
    EXPECT_FALSE(player.isLoaded());
    EXPECT_FALSE(player.isFrameNew());
    EXPECT_EQ(player.getPixels(), nullptr);
    EXPECT_EQ(player.getWidth(), 0);
    EXPECT_EQ(player.getHeight(), 0);
    EXPECT_FLOAT_EQ(player.getDuration(), 0.0f);
    EXPECT_FALSE(player.getTextureReference().bAllocated());
    // The position query is the one call that speaks up. The exact comparison shows that the
    // others, including the closes, print nothing.
    EXPECT_EQ(output, "OF_ERROR: GStreamer: cannot query position\n");
}

TEST(EmptyVideoPlayer, ManyUnopenedPlayersCostNothing) {
    // The vector builds all 500 players at once, so the constructor must not open a pipeline or
    // start other work. Asking isLoaded on them has no open to wait for and answers false.
    std::vector<ofVideoPlayer> players(500);
    for (auto& player : players) EXPECT_FALSE(player.isLoaded());
}

// Closed players give their pipelines back: after many open/close cycles of clips and sounds,
// played or not, no pipeline of theirs is still alive, and each close asks for the freed memory
// to go back to the system.
#include "media_fixtures.h"
#include "ofMemory.h"
#include "ofSoundPlayer.h"
#include "ofVideoPlayer.h"

#include <gst/gst.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Files every case shares, made once per process.
struct Media {
    std::string dir;     // scratch folder
    std::string silent;  // a clip without sound
    std::string toned;   // a clip with a sound track
    std::string wav;     // a short sound
    std::string ogg;
};

std::string scratchMade;  // the scratch folder once made, removed when the tests end

class RemoveScratch : public ::testing::Environment {
public:
    void TearDown() override { mediafix::removeTree(scratchMade); }
};
const ::testing::Environment* const removeScratch = ::testing::AddGlobalTestEnvironment(new RemoveScratch);

const Media& media() {
    static Media made = [] {
        Media m;
        m.dir = mediafix::makeScratchDir("release");
        m.silent = m.dir + "/silent.avi";
        m.toned = m.dir + "/toned.avi";
        m.wav = m.dir + "/tone.wav";
        m.ogg = m.dir + "/tone.ogg";
        bool ok = mediafix::writeRampClip(m.silent, 64, 48, 10, 25) &&
                  mediafix::writeSolidClip(m.toned, 64, 48, 10, 25, 40, 80, 120, true) &&
                  mediafix::writeSound(m.wav, 0.5) && mediafix::writeSound(m.ogg, 0.5);
        scratchMade = m.dir;
        if (!ok) m.dir.clear();
        return m;
    }();
    return made;
}

// Weak references on pipelines: tells how many of them are still alive.
class PipelineWatch {
public:
    ~PipelineWatch() {
        for (auto& ref : refs) g_weak_ref_clear(ref.get());
    }
    void watch(GstElement* pipeline) {
        ASSERT_NE(pipeline, nullptr);
        refs.emplace_back(new GWeakRef);
        g_weak_ref_init(refs.back().get(), pipeline);
    }
    size_t watched() const { return refs.size(); }
    int alive() {
        int count = 0;
        for (auto& ref : refs) {
            gpointer object = g_weak_ref_get(ref.get());
            if (object != nullptr) {
                ++count;
                g_object_unref(object);
            }
        }
        return count;
    }
    // Pipelines may be let go by an opening worker a little after the player closed.
    int aliveAfterSettling(double seconds = 10.0) {
        auto end = Clock::now() + std::chrono::milliseconds((int)(seconds * 1000));
        while (alive() > 0 && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return alive();
    }

private:
    std::vector<std::unique_ptr<GWeakRef>> refs;  // one per pipeline seen
};

constexpr int Cycles = 12;  // open/close cycles per case

// One way of using a player between its opening and its closing.
struct ReleaseCase {
    const char* name;  // what the cycle does
    std::function<GstElement*(int cycle)> openUseAndClose;  // returns the pipeline it saw (before the close)
};

void PrintTo(const ReleaseCase& c, std::ostream* out) { *out << c.name; }

// Opens a clip, lets `use` act on it, and closes it; the pipeline is taken once a worker built it.
GstElement* cycleClip(const std::string& file, const std::function<void(ofVideoPlayer&)>& use) {
    ofVideoPlayer player;
    if (!player.loadMovie(file)) return nullptr;
    use(player);
    GstElement* pipeline = player.pipelineHandle();
    auto end = Clock::now() + std::chrono::seconds(10);
    while (pipeline == nullptr && Clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        pipeline = player.pipelineHandle();
    }
    return pipeline;  // the player closes as it goes out of scope
}

GstElement* cycleSound(const std::string& file, const std::function<void(ofSoundPlayer&)>& use) {
    ofSoundPlayer player;
    if (!player.loadSound(file)) return nullptr;
    use(player);
    GstElement* pipeline = player.pipelineHandle();
    player.unloadSound();
    return pipeline;
}

// Plays a clip for a few frames' worth of idles.
void playBriefly(ofVideoPlayer& player) {
    player.getPixels();
    player.play();
    for (int i = 0; i < 10; ++i) {
        player.idleMovie();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    player.getPosition();
}

class PlayerRelease : public ::testing::TestWithParam<ReleaseCase> {
protected:
    void SetUp() override { ASSERT_FALSE(media().dir.empty()) << "could not generate the test media"; }
};
}  // namespace

TEST_P(PlayerRelease, NoPipelineOutlivesItsPlayer) {
    PipelineWatch watch;
    const std::uint64_t requestsBefore = ofMemoryReturnRequests();
    for (int cycle = 0; cycle < Cycles; ++cycle) {
        GstElement* pipeline = GetParam().openUseAndClose(cycle);
        ASSERT_NE(pipeline, nullptr) << "cycle " << cycle;
        watch.watch(pipeline);
    }
    EXPECT_EQ(watch.watched(), (size_t)Cycles);
    EXPECT_EQ(watch.aliveAfterSettling(), 0) << "of " << Cycles << " pipelines";
    EXPECT_GE(ofMemoryReturnRequests() - requestsBefore, (std::uint64_t)Cycles) << "closes that asked for no memory return";
}

INSTANTIATE_TEST_SUITE_P(
    Players, PlayerRelease,
    ::testing::Values(
        ReleaseCase{"clip opened to its first frame",
                    [](int) { return cycleClip(media().silent, [](ofVideoPlayer& p) { p.getPixels(); }); }},
        ReleaseCase{"clip with sound played", [](int) { return cycleClip(media().toned, playBriefly); }},
        ReleaseCase{"clip played to its end and looped",
                    [](int) {
                        return cycleClip(media().silent, [](ofVideoPlayer& p) {
                            p.setLoopState(OF_LOOP_NORMAL);
                            p.setPosition(0.9f);
                            playBriefly(p);
                        });
                    }},
        ReleaseCase{"clip closed while opening", [](int) { return cycleClip(media().silent, [](ofVideoPlayer&) {}); }},
        ReleaseCase{"wav loaded", [](int) { return cycleSound(media().wav, [](ofSoundPlayer&) {}); }},
        ReleaseCase{"ogg played and stopped",
                    [](int) {
                        return cycleSound(media().ogg, [](ofSoundPlayer& p) {
                            p.play();
                            std::this_thread::sleep_for(std::chrono::milliseconds(30));
                            p.getPosition();
                            p.stop();
                        });
                    }},
        ReleaseCase{"sound played to its end",
                    [](int) {
                        return cycleSound(media().wav, [](ofSoundPlayer& p) {
                            p.play();
                            p.setPosition(0.95f);
                            auto end = Clock::now() + std::chrono::seconds(5);
                            while (p.getIsPlaying() && Clock::now() < end)
                                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                        });
                    }}),
    [](const ::testing::TestParamInfo<ReleaseCase>& info) {
        std::string name = info.param.name;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

#include "ofSoundPlayer.h"

#include "gst_support.h"
#include "ofConstants.h"
#include "ofMemory.h"
#include "ofUtils.h"

#include <algorithm>
#include <cmath>

namespace {
// How long loading may wait for the file to be opened and decoded to its first samples.
constexpr int LoadTimeoutMs = 5000;
// Smallest position reported while a sound plays (a playing sound never reads exactly 0).
constexpr float PlayingFloor = 1e-4f;

GstBusSyncReply keepErrorsAndEnd(GstBus*, GstMessage* message, gpointer) {
    return gstsupport::keepOnlyErrorsAndEnd(message);
}
}  // namespace

struct ofSoundPlayer::Impl {
    GstElement* pipeline = nullptr;  // playbin for the file
    GstElement* panorama = nullptr;  // the audiopanorama inside the audio filter
    GstElement* gain = nullptr;      // the volume element inside the audio filter
    gint64 duration = -1;            // nanoseconds, -1 when unknown
    bool playing = false;            // started and not yet stopped or ended
    float estimateBase = 0;          // fraction at the last play or seek
    gint64 estimateStart = 0;        // monotonic microseconds of that moment

    ~Impl() {
        if (pipeline != nullptr) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (panorama != nullptr) gst_object_unref(panorama);
        if (gain != nullptr) gst_object_unref(gain);
    }

    // The fraction reached, from the clock since the last play or seek.
    float estimate() const {
        if (duration <= 0) return estimateBase;
        // Microseconds become nanoseconds to match duration. For a 4-second sound marked at 0.25,
        // one second later gives 1e9 / 4e9 = 0.25 more, so 0.5. The sum is not capped here;
        // getPosition does that.
        double elapsed = (double)(gstsupport::nowMicros() - estimateStart) * 1000.0;
        return estimateBase + (float)(elapsed / (double)duration);
    }

    void markEstimate(float fraction) {
        estimateBase = fraction;
        estimateStart = gstsupport::nowMicros();
    }
};

ofSoundPlayer::ofSoundPlayer() = default;

ofSoundPlayer::~ofSoundPlayer() { unloadSound(); }

bool ofSoundPlayer::loadSound(const std::string& fileName, bool) {
    unloadSound();
    std::string path = ofToDataPath(fileName);
    std::string uri = ofIsReadableRegularFile(path) ? gstsupport::fileUri(path) : "";
    GstElement* pipeline = nullptr;
    if (!uri.empty() && gstsupport::ensureInit()) pipeline = gst_element_factory_make("playbin", nullptr);
    if (pipeline == nullptr) {
        ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", fileName.c_str());
        return false;
    }
    auto sound = std::make_unique<Impl>();
    sound->pipeline = pipeline;
    // Sound only, and no software volume of playbin's own: that one is never freed with the pipeline.
    constexpr guint PlayAudio = 0x2;
    g_object_set(pipeline, "uri", uri.c_str(), "flags", PlayAudio, nullptr);
    GstElement* audioSink = gstsupport::makeAudioSink();
    if (audioSink != nullptr) g_object_set(pipeline, "audio-sink", audioSink, nullptr);
    // Volume and pan: a fixed filter chain (no names from outside go into this description).
    GError* error = nullptr;
    GstElement* filter = gst_parse_bin_from_description(
        "audioconvert ! volume name=gain ! audiopanorama name=pan ! audioconvert", TRUE, &error);
    if (error != nullptr) g_error_free(error);
    if (filter != nullptr) {
        sound->gain = gst_bin_get_by_name(GST_BIN(filter), "gain");
        sound->panorama = gst_bin_get_by_name(GST_BIN(filter), "pan");
        g_object_set(pipeline, "audio-filter", filter, nullptr);
    }
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &keepErrorsAndEnd, nullptr, nullptr);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_PAUSED);
    GstStateChangeReturn result = gstsupport::waitForState(pipeline, LoadTimeoutMs);
    bool ok = result == GST_STATE_CHANGE_SUCCESS && gstsupport::pendingError(pipeline).empty();
    gint audioStreams = 0;
    if (ok) g_object_get(pipeline, "n-audio", &audioStreams, nullptr);
    if (!ok || audioStreams <= 0) {
        ofLog(OF_LOG_ERROR, "ofSoundPlayer: Could not load sound file %s", fileName.c_str());
        return false;
    }
    gint64 duration = -1;
    if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &duration) && duration > 0) sound->duration = duration;
    impl = std::move(sound);
    setVolume(volume);
    setPan(pan);
    return true;
}

void ofSoundPlayer::unloadSound() {
    if (!impl) return;
    impl.reset();
    ofRequestMemoryReturn();  // the decoder's buffers were freed mid-heap
}

bool ofSoundPlayer::isLoaded() const { return impl != nullptr; }

GstElement* ofSoundPlayer::pipelineHandle() const { return impl ? impl->pipeline : nullptr; }

void ofSoundPlayer::play() {
    if (!impl) return;
    gst_element_seek_simple(impl->pipeline, GST_FORMAT_TIME, (GstSeekFlags)(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE), 0);
    // The end of a run that nobody looked at may still wait on the bus; read later, it would
    // stop this new run at once. An error stays: a broken sound does not start.
    if (!dropEndsOfEarlierRuns()) {
        impl->playing = false;
        gst_element_set_state(impl->pipeline, GST_STATE_PAUSED);
        return;
    }
    gst_element_set_state(impl->pipeline, GST_STATE_PLAYING);
    impl->playing = true;
    impl->markEstimate(0.0f);
}

bool ofSoundPlayer::dropEndsOfEarlierRuns() {
    GstBus* bus = gst_element_get_bus(impl->pipeline);
    bool healthy = true;
    GstMessage* message;
    while ((message = gst_bus_pop(bus)) != nullptr) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) healthy = false;
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return healthy;
}

// Pauses without rewinding; the return to the start happens in play.
void ofSoundPlayer::stop() {
    if (!impl || !impl->playing) return;
    gst_element_set_state(impl->pipeline, GST_STATE_PAUSED);
    impl->playing = false;
}

bool ofSoundPlayer::getIsPlaying() {
    if (!impl) return false;
    GstBus* bus = gst_element_get_bus(impl->pipeline);
    GstMessage* message;
    while ((message = gst_bus_pop(bus)) != nullptr) {
        // The type is read before the message is released, since the message may be freed by the
        // unref.
        GstMessageType type = GST_MESSAGE_TYPE(message);
        gst_message_unref(message);
        if (type == GST_MESSAGE_EOS && loop && impl->playing) {
            play();
        } else if (type == GST_MESSAGE_EOS || type == GST_MESSAGE_ERROR) {
            impl->playing = false;
            gst_element_set_state(impl->pipeline, GST_STATE_PAUSED);
        }
    }
    gst_object_unref(bus);
    return impl->playing;
}

void ofSoundPlayer::setPosition(float fraction) {
    // getIsPlaying comes first because it also proves that impl is not null. NaN is refused since
    // clamping would not remove it reliably and it has no integer value.
    if (!getIsPlaying() || impl->duration <= 0 || std::isnan(fraction)) return;
    fraction = std::min(1.0f, std::max(0.0f, fraction));
    gint64 target = (gint64)((double)fraction * (double)impl->duration);
    gst_element_seek_simple(impl->pipeline, GST_FORMAT_TIME, (GstSeekFlags)(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                            target);
    impl->markEstimate(fraction);
}

float ofSoundPlayer::getPosition() {
    if (!getIsPlaying()) return 0.0f;
    float fraction = -1.0f;
    gint64 position = 0;
    if (impl->duration > 0 && gst_element_query_position(impl->pipeline, GST_FORMAT_TIME, &position) && position > 0)
        fraction = (float)((double)position / (double)impl->duration);
    // Right after play or a seek the sink may still answer 0: the clock since then stands in.
    if (fraction <= 0.0f) fraction = impl->estimate();
    // The floor keeps a playing sound apart from the 0 that means not playing; the cap holds back
    // an estimate that has run past the end.
    return std::min(1.0f, std::max(PlayingFloor, fraction));
}

void ofSoundPlayer::setVolume(float newVolume) {
    if (std::isnan(newVolume)) return;
    volume = std::min(1.0f, std::max(0.0f, newVolume));
    if (impl && impl->gain != nullptr) g_object_set(impl->gain, "volume", (double)volume, nullptr);
}

void ofSoundPlayer::setPan(float newPan) {
    if (std::isnan(newPan)) return;
    pan = std::min(1.0f, std::max(0.0f, newPan));
    // Maps 0..1 to the element's -1..1: 0.25 becomes -0.5 and the centre, 0.5, becomes 0.
    if (impl && impl->panorama != nullptr) g_object_set(impl->panorama, "panorama", pan * 2.0f - 1.0f, nullptr);
}

void ofSoundPlayer::setLoop(bool shouldLoop) { loop = shouldLoop; }

void ofSoundPlayer::setSpeed(float speed) {
    // Written as a negated comparison so that NaN is turned away together with zero and negative
    // speeds.
    if (!impl || !(speed > 0.0f)) return;
    gint64 position = 0;
    if (!gst_element_query_position(impl->pipeline, GST_FORMAT_TIME, &position)) position = 0;
    // The rate can only change through a seek, so this one goes to the current position, with no
    // stop position, and playback carries on to the end.
    gst_element_seek(impl->pipeline, speed, GST_FORMAT_TIME, (GstSeekFlags)(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE),
                     GST_SEEK_TYPE_SET, position, GST_SEEK_TYPE_SET, (gint64)GST_CLOCK_TIME_NONE);
}

void ofSoundShutdown() {
    // Each player releases its own pipeline; GStreamer itself stays up until the process ends.
}

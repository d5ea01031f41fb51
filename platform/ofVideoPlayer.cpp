#include "ofVideoPlayer.h"

#include "gst_support.h"
#include "ofBackgroundWork.h"
#include "ofMemory.h"
#include "ofUtils.h"

#include <gst/app/gstappsink.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// How long a clip may take to open once a worker took it up (the first frame decoded).
constexpr int OpenBoundMs = 10000;
// How long the first use may wait for a worker to take the clip up once it stands first in the
// queue: clips queued ahead of it never count against it, a pool that takes nothing up does.
constexpr int WorkerTimeoutMs = 10000;
// How long a worker stays with one clip before it takes the next: it only paces the opens.
constexpr int WorkerPaceMs = 500;
// The step of a bounded wait for a first frame: errors on the bus are looked at between steps.
constexpr int WaitStepMs = 20;
// A wait that only the open's own bounds end.
constexpr int64_t NoCallerBound = INT64_MAX;
}  // namespace

// The opening of a clip, run on a worker so that many clips open at once and loadMovie costs
// next to nothing. Shared by the player and the worker: whichever ends last frees it. It also
// outlives every streaming thread of its pipeline (its destructor stops them), so the decoder's
// callbacks may use it.
struct OpenJob {
    std::mutex mutex;                 // held while the worker builds and starts; guards the fields below
    std::condition_variable changed;  // signalled when the worker has run
    std::string uri;                  // the clip
    ofVideoPlayer::Impl* owner = nullptr;  // receives the frames (valid until cancelled)
    GstElement* pipeline = nullptr;   // built by the worker; this job holds its reference
    void* queued = nullptr;           // the task in the pool's queue, null once a worker took it
    bool started = false;             // the worker has run (pipeline built and asked for PAUSED, or failed)
    bool cancelled = false;           // the player closed first: the worker must not start anything
    gint64 startedAt = 0;             // monotonic microseconds when the worker took the clip up
    GstStateChangeReturn result = GST_STATE_CHANGE_FAILURE;  // what the state change answered

    // Written by the decoder's streaming thread while the clip opens.
    GstElement* videoIn = nullptr;    // the converter the decoded video goes into (owned by the pipeline)
    std::atomic<bool> hasVideo{false};   // a video stream was linked to the frames
    std::atomic<bool> noVideo{false};    // the decoder exposed all its streams and none was video
    std::atomic<GstElement*> gain{nullptr};  // the sound branch's volume (a reference), null without sound

    ~OpenJob() {
        if (pipeline != nullptr) {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
        if (GstElement* volume = gain.load()) gst_object_unref(volume);
    }
};

// One queued open.
struct OpenTask {
    std::shared_ptr<OpenJob> job;  // shared with the player
};

GstElement* buildClipPipeline(OpenJob& job);

// Workers that start prerolls and wait for each to finish, so that a bounded number of clips
// decode their first frames at the same moment (beyond that they only contend for locks).
void runOpenTask(gpointer data, gpointer) {
    OpenTask* task = static_cast<OpenTask*>(data);
    OpenJob& job = *task->job;
    bool begun = false;
    {
        std::lock_guard<std::mutex> lock(job.mutex);
        job.queued = nullptr;
        job.startedAt = gstsupport::nowMicros();
        if (!job.cancelled) {
            job.pipeline = buildClipPipeline(job);
            if (job.pipeline != nullptr) {
                job.result = gst_element_set_state(job.pipeline, GST_STATE_PAUSED);
                begun = true;
            }
        }
        job.started = true;
    }
    job.changed.notify_all();
    // The job (held by the task) keeps the pipeline alive while the worker waits.
    if (begun) gstsupport::waitForState(job.pipeline, WorkerPaceMs);
    delete task;
}

// Prerolls wait on each other more than on the processor: twice the cores, at most 32.
int defaultOpenWorkers() { return (int)std::max(8u, std::min(32u, 2 * std::thread::hardware_concurrency())); }

GThreadPool* openPool() {
    static GThreadPool* pool = g_thread_pool_new(&runOpenTask, nullptr, defaultOpenWorkers(), FALSE, nullptr);
    return pool;
}

struct ofVideoPlayer::Impl {
    GstElement* pipeline = nullptr;   // the clip's pipeline (owned by the job), null until the open is seen through
    bool opening = true;              // the pipeline has not been seen prerolled yet
    std::shared_ptr<OpenJob> job;     // the worker's opening of the clip
    GstElement* gain = nullptr;       // the sound branch's volume (owned by the job), null without sound

    // Written by the streaming threads, read by idleMovie, both under the mutex.
    std::mutex mutex;                 // guards the incoming frame
    std::vector<unsigned char> incoming;  // newest decoded frame, tightly packed RGB
    int incomingWidth = 0;            // size of the incoming frame
    int incomingHeight = 0;
    bool incomingNew = false;         // a frame arrived since idleMovie last took one

    // GLUT-thread state.
    std::vector<unsigned char> pixels;  // the frame last taken, tightly packed RGB
    int width = 0;                    // size of that frame
    int height = 0;
    bool frameNew = false;            // the last idleMovie took a new frame
    gint64 duration = -1;             // nanoseconds, -1 while unknown

    bool running = false;             // play was called (and stop was not)
    bool userPaused = false;          // paused with setPaused(true)
    bool speedZero = false;           // the last setSpeed was exactly 0
    float speed = 1.0f;               // the rate last set (getSpeed)
    float rate = 1.0f;                // the last non-zero rate: the one the clip plays at
    float appliedRate = 1.0f;         // the rate the pipeline's segment runs at
    bool appliedPlaying = false;      // the pipeline was last set to PLAYING
    bool atEdge = false;              // a clip that does not loop ran out; holds edgePosition
    float edgePosition = 1.0f;        // 1 after playing forwards to the end, 0 after playing backwards
    float lastSeekFraction = -2.0f;   // where the clip was last sought while it has stayed paused since; -2 once it moved
    bool seekPending = false;         // a seek was issued and no position has been read since
    float seekTarget = 0.0f;          // where that seek goes
    float appliedVolume = 1.0f;       // the volume given to the gain element (1 = unity, its default)
    float wantedVolume = 1.0f;        // the volume last asked for

    ~Impl() {
        GstElement* built = nullptr;
        if (job) {
            // After this the worker can no longer start the pipeline behind our back.
            std::lock_guard<std::mutex> lock(job->mutex);
            job->cancelled = true;
            built = job->pipeline;
        }
        // Joins the streaming threads before the buffers they write into go away.
        if (built != nullptr) gst_element_set_state(built, GST_STATE_NULL);
    }

    // Streaming thread: copies the frame (stride removed) under the mutex.
    void store(GstSample* sample) {
        if (sample == nullptr) return;
        std::lock_guard<std::mutex> lock(mutex);
        int w = 0, h = 0;
        if (gstsupport::copyRgbSample(sample, incoming, w, h)) {
            incomingWidth = w;
            incomingHeight = h;
            incomingNew = true;
        }
    }

    static GstFlowReturn onPreroll(GstAppSink* sink, gpointer self) {
        GstSample* sample = gst_app_sink_pull_preroll(sink);
        static_cast<Impl*>(self)->store(sample);
        if (sample != nullptr) gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    static GstFlowReturn onSample(GstAppSink* sink, gpointer self) {
        GstSample* sample = gst_app_sink_pull_sample(sink);
        static_cast<Impl*>(self)->store(sample);
        if (sample != nullptr) gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    // Only errors and the end of the stream matter; dropping the rest keeps an idle bus empty.
    static GstBusSyncReply filterBus(GstBus*, GstMessage* message, gpointer) {
        return gstsupport::keepOnlyErrorsAndEnd(message);
    }
};

namespace {
// The media type of a decoded stream ("video/x-raw", "audio/x-raw", ...), "" when unknown.
std::string streamType(GstPad* pad) {
    GstCaps* caps = gst_pad_get_current_caps(pad);
    if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
    if (caps == nullptr) return "";
    std::string type = gst_caps_get_size(caps) > 0 ? gst_structure_get_name(gst_caps_get_structure(caps, 0)) : "";
    gst_caps_unref(caps);
    return type;
}

// The sound branch of a clip that has sound: convert, resample, volume, the audio sink. Added to
// the pipeline (and started) only once the decoder shows a sound stream. Returns its first
// element's sink pad (a reference), null when it could not be made.
GstPad* addSoundBranch(GstBin* pipeline, OpenJob& job) {
    GstElement* convert = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resample = gst_element_factory_make("audioresample", nullptr);
    GstElement* volume = gst_element_factory_make("volume", nullptr);
    GstElement* sink = gstsupport::makeAudioSink();
    if (convert == nullptr || resample == nullptr || volume == nullptr || sink == nullptr) {
        for (GstElement* e : {convert, resample, volume, sink})
            if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    gst_bin_add_many(pipeline, convert, resample, volume, sink, nullptr);
    if (!gst_element_link_many(convert, resample, volume, sink, nullptr)) return nullptr;
    for (GstElement* e : {sink, volume, resample, convert}) gst_element_sync_state_with_parent(e);
    job.gain.store(GST_ELEMENT(gst_object_ref(volume)));
    return gst_element_get_static_pad(convert, "sink");
}

// Links a stream the decoder exposes: the first video stream to the frames, the first sound
// stream to a new sound branch; any other stream stays unused.
void linkDecodedStream(GstElement* decoder, GstPad* pad, gpointer data) {
    OpenJob& job = *static_cast<OpenJob*>(data);
    std::string type = streamType(pad);
    GstPad* target = nullptr;
    if (type == "video/x-raw" && !job.hasVideo) {
        target = gst_element_get_static_pad(job.videoIn, "sink");
        if (target != nullptr && gst_pad_link(pad, target) == GST_PAD_LINK_OK) job.hasVideo = true;
    } else if (type == "audio/x-raw" && job.gain.load() == nullptr) {
        target = addSoundBranch(GST_BIN(GST_OBJECT_PARENT(decoder)), job);
        if (target != nullptr) gst_pad_link(pad, target);
    }
    if (target != nullptr) gst_object_unref(target);
}

// The decoder has shown every stream: a file without a video stream can never give a first frame.
void checkForVideo(GstElement*, gpointer data) {
    OpenJob& job = *static_cast<OpenJob*>(data);
    if (!job.hasVideo) job.noVideo = true;
}
}  // namespace

ofVideoPlayer::ofVideoPlayer() = default;

ofVideoPlayer::~ofVideoPlayer() { closeMovie(); }

// The clip's pipeline: the decoder bin, the converter into the RGB frame sink, and a sound
// branch added later only when the clip has sound.
GstElement* buildClipPipeline(OpenJob& job) {
    GstElement* decoder = gst_element_factory_make("uridecodebin", nullptr);
    GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
    GstElement* sink = gst_element_factory_make("appsink", nullptr);
    GstElement* pipeline = gst_pipeline_new(nullptr);
    if (decoder == nullptr || convert == nullptr || sink == nullptr || pipeline == nullptr) {
        for (GstElement* e : {decoder, convert, sink, pipeline})
            if (e != nullptr) gst_object_unref(gst_object_ref_sink(e));
        return nullptr;
    }
    GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", nullptr);
    g_object_set(sink, "caps", caps, "max-buffers", 1, "drop", TRUE, "sync", TRUE, nullptr);
    gst_caps_unref(caps);
    GstAppSinkCallbacks callbacks = {};
    callbacks.new_preroll = &ofVideoPlayer::Impl::onPreroll;
    callbacks.new_sample = &ofVideoPlayer::Impl::onSample;
    gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, job.owner, nullptr);
    g_object_set(decoder, "uri", job.uri.c_str(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), decoder, convert, sink, nullptr);
    if (!gst_element_link(convert, sink)) {
        gst_object_unref(pipeline);
        return nullptr;
    }
    job.videoIn = convert;
    g_signal_connect(decoder, "pad-added", G_CALLBACK(linkDecodedStream), &job);
    g_signal_connect(decoder, "no-more-pads", G_CALLBACK(checkForVideo), &job);
    GstBus* bus = gst_element_get_bus(pipeline);
    gst_bus_set_sync_handler(bus, &ofVideoPlayer::Impl::filterBus, nullptr, nullptr);
    gst_object_unref(bus);
    return pipeline;
}

bool ofVideoPlayer::loadMovie(const std::string& fileName) {
    closeMovie();
    std::string path = ofToDataPath(fileName);
    std::string uri = ofIsReadableRegularFile(path) ? gstsupport::fileUri(path) : "";
    if (uri.empty() || !gstsupport::ensureInit()) {
        ofLog(OF_LOG_ERROR, "ofVideoPlayer couldn't load movie");
        return false;
    }
    impl = std::make_unique<Impl>();
    impl->job = std::make_shared<OpenJob>();
    impl->job->uri = uri;
    impl->job->owner = impl.get();
    // Opening continues on a worker; idleMovie looks in on it, a call that needs the clip waits.
    OpenTask* task = new OpenTask{impl->job};
    impl->job->queued = task;
    g_thread_pool_push(openPool(), task, nullptr);
    positionErrorSaid = false;
    return true;
}

ofVideoPlayer::OpenProgress ofVideoPlayer::followOpen(int64_t waitUntil) {
    const bool wait = waitUntil > 0;
    OpenJob& job = *impl->job;
    GstStateChangeReturn result;
    gint64 startedAt;
    {
        std::unique_lock<std::mutex> lock(job.mutex, std::defer_lock);
        if (wait) {
            lock.lock();
            // Needed now: it goes ahead of every clip still queued, so only a pool that takes
            // nothing up can run out its bound.
            if (job.queued != nullptr) g_thread_pool_move_to_front(openPool(), job.queued);
            gint64 now = gstsupport::nowMicros();
            gint64 workerDeadline = now + (gint64)WorkerTimeoutMs * 1000;
            gint64 until = std::min<gint64>(workerDeadline, waitUntil);
            if (!job.changed.wait_for(lock, std::chrono::microseconds(std::max<gint64>(0, until - now)),
                                      [&] { return job.started; }))
                return waitUntil < workerDeadline ? OpenProgress::Pending : OpenProgress::Failed;
        } else if (!lock.try_lock() || !job.started) {
            return OpenProgress::Pending;  // queued, or a worker is building it right now
        }
        result = job.result;
        startedAt = job.startedAt;
        impl->pipeline = job.pipeline;
    }
    if (impl->pipeline == nullptr || result == GST_STATE_CHANGE_FAILURE) return OpenProgress::Failed;
    gint64 deadline = startedAt + (gint64)OpenBoundMs * 1000;
    for (;;) {
        if (job.noVideo) return OpenProgress::Failed;
        gint64 now = gstsupport::nowMicros();
        gint64 left = deadline - now;
        gint64 callerLeft = waitUntil - now;
        int stepMs = wait ? (int)std::max<gint64>(0, std::min<gint64>(WaitStepMs, std::min(left, callerLeft) / 1000)) : 0;
        result = gstsupport::waitForState(impl->pipeline, stepMs);
        if (result == GST_STATE_CHANGE_SUCCESS) break;
        if (result == GST_STATE_CHANGE_FAILURE || !gstsupport::pendingError(impl->pipeline).empty() || left <= 0)
            return OpenProgress::Failed;
        if (!wait || callerLeft <= 0) return OpenProgress::Pending;
    }
    if (!gstsupport::pendingError(impl->pipeline).empty() || !job.hasVideo) return OpenProgress::Failed;
    std::lock_guard<std::mutex> lock(impl->mutex);
    return impl->incomingNew ? OpenProgress::Opened : OpenProgress::Failed;
}

bool ofVideoPlayer::settleOpen(int64_t waitUntil) {
    if (!impl) return false;
    if (!impl->opening) return true;
    OpenProgress progress = followOpen(waitUntil);
    if (progress == OpenProgress::Pending) return false;
    if (progress == OpenProgress::Failed) {
        impl.reset();
        texture.clear();
        ofLog(OF_LOG_ERROR, "ofVideoPlayer couldn't load movie");
        return false;
    }
    impl->opening = false;
    impl->gain = impl->job->gain.load();
    gint64 duration = -1;
    if (gst_element_query_duration(impl->pipeline, GST_FORMAT_TIME, &duration) && duration > 0) impl->duration = duration;
    takeFrame();
    applyVolume();
    return true;
}

bool ofVideoPlayer::ready() { return settleOpen(NoCallerBound); }

bool ofVideoPlayer::opened() { return settleOpen(0); }

void ofVideoPlayer::waitForOpen(int timeoutMs) {
    settleOpen(timeoutMs > 0 ? gstsupport::nowMicros() + (gint64)timeoutMs * 1000 : 0);
}

void ofVideoPlayer::closeMovie() {
    if (!impl) return;
    // A clip that failed while nobody looked at it still owes its line.
    if (impl->opening && followOpen(0) == OpenProgress::Failed) ofLog(OF_LOG_ERROR, "ofVideoPlayer couldn't load movie");
    impl.reset();
    texture.clear();
    positionErrorSaid = false;
    ofRequestMemoryReturn();  // the pipeline's buffers and the frames were freed mid-heap
}

bool ofVideoPlayer::isLoaded() const { return const_cast<ofVideoPlayer*>(this)->ready(); }

void ofVideoPlayer::setLoopState(int state) { loopState = state; }

void ofVideoPlayer::takeFrame() {
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (!impl->incomingNew) {
            impl->frameNew = false;
            return;
        }
        // The streaming thread refills the other buffer; no copy on this thread.
        impl->pixels.swap(impl->incoming);
        impl->width = impl->incomingWidth;
        impl->height = impl->incomingHeight;
        impl->incomingNew = false;
    }
    impl->frameNew = true;
    texture.loadData(impl->pixels.data(), impl->width, impl->height, GL_RGB);
}

void ofVideoPlayer::seekTo(float fraction, float rate) {
    Impl& p = *impl;
    if (p.duration <= 0) {
        gint64 duration = -1;
        if (!gst_element_query_duration(p.pipeline, GST_FORMAT_TIME, &duration) || duration <= 0) return;
        p.duration = duration;
    }
    gint64 target = (gint64)((double)fraction * (double)p.duration);
    // The very end holds no frame; the last one starts just before it.
    if (target > p.duration - GST_MSECOND) target = std::max<gint64>(0, p.duration - GST_MSECOND);
    GstSeekFlags flags = (GstSeekFlags)(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
    gboolean ok;
    if (rate > 0) {
        ok = gst_element_seek(p.pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, target,
                              GST_SEEK_TYPE_SET, (gint64)GST_CLOCK_TIME_NONE);
    } else {
        // Backwards: the segment runs from its stop (the current place) down to 0.
        ok = gst_element_seek(p.pipeline, rate, GST_FORMAT_TIME, flags, GST_SEEK_TYPE_SET, 0, GST_SEEK_TYPE_SET, target);
    }
    if (!ok) return;
    p.appliedRate = rate;
    p.atEdge = false;
    p.seekPending = true;
    p.seekTarget = fraction;
}

void ofVideoPlayer::sync() {
    Impl& p = *impl;
    GstBus* bus = gst_element_get_bus(p.pipeline);
    GstMessage* message;
    bool failed = false;
    while (bus != nullptr && (message = gst_bus_pop(bus)) != nullptr) {
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_EOS) {
            p.lastSeekFraction = -2.0f;
            if (loopState == OF_LOOP_NORMAL) {
                seekTo(p.appliedRate > 0 ? 0.0f : 1.0f, p.appliedRate);
            } else if (loopState == OF_LOOP_PALINDROME) {
                p.rate = -p.appliedRate;
                if (!p.speedZero) p.speed = p.rate;
                seekTo(p.appliedRate > 0 ? 1.0f : 0.0f, p.rate);
            } else {
                p.atEdge = true;
                p.edgePosition = p.appliedRate > 0 ? 1.0f : 0.0f;
            }
        } else if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            ofLog(OF_LOG_ERROR, "ofVideoPlayer: playback stopped: %s", error != nullptr ? error->message : "error");
            if (error != nullptr) g_error_free(error);
            failed = true;
        }
        gst_message_unref(message);
    }
    if (bus != nullptr) gst_object_unref(bus);
    if (failed) {
        // A clip that breaks while playing keeps its last frame but no longer plays.
        gst_element_set_state(p.pipeline, GST_STATE_PAUSED);
        p.running = false;
        p.appliedPlaying = false;
        p.atEdge = true;
        return;
    }
    if (p.rate != p.appliedRate) {
        float from;
        if (p.atEdge) {
            from = p.edgePosition;
        } else {
            gint64 position = 0;
            from = (p.duration > 0 && gst_element_query_position(p.pipeline, GST_FORMAT_TIME, &position))
                       ? (float)((double)position / (double)p.duration)
                       : (p.seekPending ? p.seekTarget : 0.0f);
        }
        seekTo(std::min(1.0f, std::max(0.0f, from)), p.rate);
    }
    bool wantPlaying = p.running && !p.userPaused && !p.speedZero;
    if (wantPlaying != p.appliedPlaying) {
        gst_element_set_state(p.pipeline, wantPlaying ? GST_STATE_PLAYING : GST_STATE_PAUSED);
        p.appliedPlaying = wantPlaying;
        if (wantPlaying) p.lastSeekFraction = -2.0f;  // the clip moves on from where it was sought
    }
}

void ofVideoPlayer::idleMovie() {
    bool wasOpening = impl && impl->opening;
    if (!opened()) {
        if (impl) impl->frameNew = false;  // still opening: no frame yet, and no waiting for one
        return;
    }
    sync();
    if (!wasOpening) takeFrame();  // an open seen through just now took its first frame already
}

bool ofVideoPlayer::isFrameNew() const { return impl && impl->frameNew; }

void ofVideoPlayer::play() {
    if (!impl) return;
    impl->running = true;
    impl->userPaused = false;
    impl->speedZero = false;
}

void ofVideoPlayer::stop() {
    if (!impl) return;
    impl->running = false;
}

void ofVideoPlayer::setPaused(bool paused) {
    if (!impl) return;
    impl->userPaused = paused;
}

void ofVideoPlayer::setSpeed(float speed) {
    if (!impl || std::isnan(speed)) return;
    // Only recorded here: the pipeline follows at the next idle, so a frame that sets
    // 0 and then 1 again costs no state change.
    impl->speed = speed;
    if (speed == 0.0f) {
        impl->speedZero = true;
    } else {
        impl->speedZero = false;
        impl->rate = speed;
    }
}

float ofVideoPlayer::getSpeed() const { return impl ? impl->speed : 0.0f; }

void ofVideoPlayer::setPosition(float fraction) {
    if (!ready()) return;
    if (std::isnan(fraction)) fraction = 0.0f;
    fraction = std::min(1.0f, std::max(0.0f, fraction));
    sync();
    // A paused clip already stands where the same value put it: an input holding its value frame
    // after frame costs nothing then. A playing clip is sought every time, so a held value holds the frame.
    if (fraction == impl->lastSeekFraction && !impl->appliedPlaying && !impl->atEdge) return;
    impl->lastSeekFraction = fraction;
    seekTo(fraction, impl->rate);
    sync();
}

void ofVideoPlayer::sayPositionUnreadable() {
    if (positionErrorSaid) return;
    positionErrorSaid = true;
    ofLog(OF_LOG_ERROR, "GStreamer: cannot query position");
}

float ofVideoPlayer::getPosition() {
    if (!ready()) {
        sayPositionUnreadable();
        return -1.0f;
    }
    sync();
    Impl& p = *impl;
    if (p.atEdge) return p.edgePosition;
    if (p.duration <= 0) {
        gint64 duration = -1;
        if (gst_element_query_duration(p.pipeline, GST_FORMAT_TIME, &duration) && duration > 0) p.duration = duration;
    }
    gint64 position = 0;
    if (p.duration > 0 && gst_element_query_position(p.pipeline, GST_FORMAT_TIME, &position) && position >= 0) {
        p.seekPending = false;
        positionErrorSaid = false;
        return std::min(1.0f, std::max(0.0f, (float)((double)position / (double)p.duration)));
    }
    if (p.seekPending) return p.seekTarget;
    sayPositionUnreadable();
    return -1.0f;
}

float ofVideoPlayer::getDuration() {
    if (!ready() || impl->duration <= 0) return 0.0f;
    return (float)((double)impl->duration / (double)GST_SECOND);
}

void ofVideoPlayer::setVolume(float volume) {
    if (!impl) return;
    impl->wantedVolume = std::isnan(volume) ? 0.0f : std::min(10.0f, std::max(0.0f, volume));
    if (!impl->opening) applyVolume();
}

void ofVideoPlayer::applyVolume() {
    Impl& p = *impl;
    if (p.gain == nullptr || p.wantedVolume == p.appliedVolume) return;  // a clip without sound has no volume
    p.appliedVolume = p.wantedVolume;
    g_object_set(p.gain, "volume", (double)p.wantedVolume, nullptr);
}

float ofVideoPlayer::getVolume() const {
    return impl ? impl->wantedVolume : 1.0f;
}

void ofVideoPlayer::draw(float x, float y, float w, float h) {
    if (!ready() || !texture.bAllocated()) return;  // drawing asks for the first frame: waits for it
    texture.draw(x, y, w, h);
}

void ofVideoPlayer::draw(float x, float y) {
    if (!ready()) return;
    draw(x, y, (float)impl->width, (float)impl->height);
}

unsigned char* ofVideoPlayer::getPixels() {
    if (!ready() || impl->pixels.empty()) return nullptr;
    return impl->pixels.data();
}

int ofVideoPlayer::getWidth() const {
    if (!const_cast<ofVideoPlayer*>(this)->ready()) return 0;
    return impl->width;
}

int ofVideoPlayer::getHeight() const {
    if (!const_cast<ofVideoPlayer*>(this)->ready()) return 0;
    return impl->height;
}

void ofVideoPlayer::startLibraryInBackground() {
    ofQueueBackgroundJob([] { gstsupport::ensureInit(); });
}

void ofVideoPlayer::setOpenWorkers(int workers) {
    GThreadPool* pool = openPool();
    g_thread_pool_set_max_threads(pool, workers < 0 ? defaultOpenWorkers() : workers, nullptr);
    // Idle workers leave a shrunk pool within half a second; until then they would still take opens.
    gint64 deadline = gstsupport::nowMicros() + 3 * G_USEC_PER_SEC;
    while (workers >= 0 && (int)g_thread_pool_get_num_threads(pool) > workers && gstsupport::nowMicros() < deadline)
        g_usleep(10000);
}

int ofVideoPlayer::queuedOpens() { return (int)g_thread_pool_unprocessed(openPool()); }

GstElement* ofVideoPlayer::pipelineHandle() const {
    if (!impl) return nullptr;
    std::lock_guard<std::mutex> lock(impl->job->mutex);
    return impl->job->pipeline;
}

ofTexture& ofVideoPlayer::getTextureReference() {
    ready();
    return texture;
}

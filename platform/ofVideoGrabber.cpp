/*
 * Runs a GStreamer camera pipeline and passes its newest frame from the streaming thread to the
 * thread that owns the grabber. Opening picks a source, builds and starts the chain, then polls
 * for a first frame to learn the size. From then on the sink's callback overwrites one shared
 * frame under a mutex, and each grab swaps that frame out and may upload it to the texture.
 * Pixels, size and drawing reflect the last grab, not the camera's latest frame, so grabFrame has
 * to be called regularly. Closing stops the pipeline before the buffers it writes into are freed.
 */
#include "ofVideoGrabber.h"

#include "gst_support.h"
#include "ofUtils.h"

#include <gst/app/gstappsink.h>
#include <libudev.h>

#include <cstdlib>
#include <mutex>
#include <vector>

namespace {
// Longest wait for the camera pipeline to start, and then for its first frame.
constexpr int StartTimeoutMs = 5000;
// The two waits follow one another, so their bounds add up to 8000 ms for a camera that starts
// slowly and then stays silent.
constexpr int FirstFrameTimeoutMs = 3000;

// A capture device found by the udev probe.
struct CaptureDevice {
    std::string node;  // /dev/videoN
    std::string name;  // product name, may be empty
};

// The position in the returned list is the device id, and the list is scanned afresh on each call,
// so an id can name another camera after one is plugged in or removed. If udev is unavailable the
// list is empty.
std::vector<CaptureDevice> captureDevices() {
    std::vector<CaptureDevice> devices;
    struct udev* context = udev_new();
    if (context == nullptr) return devices;
    struct udev_enumerate* enumerate = udev_enumerate_new(context);
    if (enumerate != nullptr) {
        udev_enumerate_add_match_subsystem(enumerate, "video4linux");
        udev_enumerate_scan_devices(enumerate);
        struct udev_list_entry* entry;
        udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate)) {
            struct udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry));
            // A device can vanish between the scan and this lookup; it is skipped and takes no
            // index.
            if (device == nullptr) continue;
            const char* node = udev_device_get_devnode(device);
            if (node != nullptr) {
                const char* product = udev_device_get_property_value(device, "ID_V4L_PRODUCT");
                // Falls back to the driver's sysfs name when the udev database has no product
                // name.
                if (product == nullptr) product = udev_device_get_sysattr_value(device, "name");
                // The strings are copied here because udev owns them and frees them with the
                // device below.
                devices.push_back({node, product != nullptr ? product : ""});
            }
            udev_device_unref(device);
        }
        udev_enumerate_unref(enumerate);
    }
    udev_unref(context);
    return devices;
}

// True when the element's source pad can give raw video (no decoder needed).
bool offersRawVideo(GstElement* source) {
    // A source without a static "src" pad, or without caps to read, counts as raw and is linked
    // straight to the converter.
    GstPad* pad = gst_element_get_static_pad(source, "src");
    if (pad == nullptr) return true;
    GstCaps* caps = gst_pad_query_caps(pad, nullptr);
    gst_object_unref(pad);
    if (caps == nullptr) return true;
    // ANY caps hold no structures, so the loop would find nothing in them; they are accepted here.
    // A camera listing image/jpeg and video/x-raw gives true, one listing only image/jpeg gives
    // false and gets a decoder.
    bool raw = gst_caps_is_any(caps);
    for (guint i = 0; i < gst_caps_get_size(caps) && !raw; ++i)
        raw = gst_structure_has_name(gst_caps_get_structure(caps, i), "video/x-raw");
    gst_caps_unref(caps);
    return raw;
}

// decodebin's pads appear late: the video one is linked to the converter when it shows up.
void linkDecodedPad(GstElement*, GstPad* pad, gpointer converter) {
    GstPad* sinkPad = gst_element_get_static_pad(static_cast<GstElement*>(converter), "sink");
    // The first pad that links wins: later pads find the converter taken and stay unlinked.
    if (sinkPad != nullptr && !gst_pad_is_linked(sinkPad)) gst_pad_link(pad, sinkPad);
    if (sinkPad != nullptr) gst_object_unref(sinkPad);
}
}  // namespace

// The incoming fields are shared with the streaming thread and need the mutex; the others belong
// to the caller's thread and are used without it.
struct ofVideoGrabber::Impl {
    GstElement* pipeline = nullptr;      // source ! (decodebin) ! videoconvert ! videoscale ! caps ! appsink
    std::mutex mutex;                    // guards the incoming frame
    std::vector<unsigned char> incoming; // newest frame from the streaming thread
    int incomingWidth = 0;               // its size
    int incomingHeight = 0;
    bool incomingNew = false;            // arrived since the last grabFrame
    std::vector<unsigned char> pixels;   // the frame last grabbed
    int width = 0;                       // size actually delivered
    int height = 0;
    bool frameNew = false;               // the last grabFrame took a new frame
    bool failed = false;                 // the pipeline reported an error; no more frames

    ~Impl() {
        if (pipeline != nullptr) {
            // Going to NULL stops the streaming thread, so no callback can touch the mutex or the
            // buffers when the members are destroyed after this body.
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        }
    }

    static GstFlowReturn onSample(GstAppSink* sink, gpointer self) {
        Impl* grabber = static_cast<Impl*>(self);
        GstSample* sample = gst_app_sink_pull_sample(sink);
        // Returning OK even without a sample, or after a failed copy, keeps the stream running;
        // the previous incoming frame then stays in place.
        if (sample == nullptr) return GST_FLOW_OK;
        {
            std::lock_guard<std::mutex> lock(grabber->mutex);
            int w = 0, h = 0;
            if (gstsupport::copyRgbSample(sample, grabber->incoming, w, h)) {
                grabber->incomingWidth = w;
                grabber->incomingHeight = h;
                grabber->incomingNew = true;
            }
        }
        gst_sample_unref(sample);
        return GST_FLOW_OK;
    }

    // Builds the capture chain after the source; false when an element is missing.
    bool build(GstElement* source, int w, int h) {
        GstElement* convert = gst_element_factory_make("videoconvert", nullptr);
        GstElement* scale = gst_element_factory_make("videoscale", nullptr);
        GstElement* filter = gst_element_factory_make("capsfilter", nullptr);
        GstElement* sink = gst_element_factory_make("appsink", nullptr);
        if (convert == nullptr || scale == nullptr || filter == nullptr || sink == nullptr) {
            // No pipeline owns the elements yet, so each one that was made is released by hand.
            for (GstElement* e : {convert, scale, filter, sink})
                if (e != nullptr) gst_object_unref(e);
            gst_object_unref(source);
            return false;
        }
        // Fixes format and size but not frame rate: a 1280 x 720 camera asked for 640 x 480 is
        // scaled by videoscale and converted to RGB before the sink.
        GstCaps* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGB", "width", G_TYPE_INT, w,
                                            "height", G_TYPE_INT, h, nullptr);
        g_object_set(filter, "caps", caps, nullptr);
        gst_caps_unref(caps);
        // Keeps one buffer and drops older ones, so a slow reader sees a recent frame instead of a
        // growing backlog; without sync, frames are delivered on arrival rather than at their
        // clock time.
        g_object_set(sink, "max-buffers", 1, "drop", TRUE, "sync", FALSE, nullptr);
        GstAppSinkCallbacks callbacks = {};
        callbacks.new_sample = &Impl::onSample;
        // The callback holds this raw address, so the Impl must stay where it is while the
        // pipeline lives; the owning unique_ptr keeps it on the heap.
        gst_app_sink_set_callbacks(GST_APP_SINK(sink), &callbacks, this, nullptr);
        pipeline = gst_pipeline_new("camera");
        // The pipeline now owns the elements, so later failures can simply return.
        gst_bin_add_many(GST_BIN(pipeline), source, convert, scale, filter, sink, nullptr);
        bool linked = gst_element_link_many(convert, scale, filter, sink, nullptr);
        // In READY the source has opened its device, so the caps query below reports what this
        // camera offers instead of all the element could ever offer.
        gst_element_set_state(source, GST_STATE_READY);
        if (offersRawVideo(source)) {
            linked = linked && gst_element_link(source, convert);
        } else {
            GstElement* decode = gst_element_factory_make("decodebin", nullptr);
            if (decode == nullptr) return false;
            gst_bin_add(GST_BIN(pipeline), decode);
            // decodebin has no output pad until it has seen data, so the link to the converter is
            // left to the signal.
            g_signal_connect(decode, "pad-added", G_CALLBACK(linkDecodedPad), convert);
            linked = linked && gst_element_link(source, decode);
        }
        return linked;
    }
};

// Defined here, where Impl is complete, because unique_ptr needs the full type to destroy it.
ofVideoGrabber::ofVideoGrabber() = default;

ofVideoGrabber::~ofVideoGrabber() { close(); }

// The number printed for each device is the one setDeviceID expects.
void ofVideoGrabber::listDevices() {
    std::vector<CaptureDevice> devices = captureDevices();
    ofLogPlain("ofVideoGrabber: listing capture devices");
    if (devices.empty()) ofLogPlain("no capture devices found");
    for (size_t i = 0; i < devices.size(); ++i)
        ofLogPlain("device %d: %s%s%s", (int)i, devices[i].node.c_str(), devices[i].name.empty() ? "" : " ",
                   devices[i].name.c_str());
}

// Takes effect at the next initGrabber; a running camera is not switched.
void ofVideoGrabber::setDeviceID(int id) { deviceId = id; }

void ofVideoGrabber::setVerbose(bool beVerbose) { verbose = beVerbose; }

bool ofVideoGrabber::initGrabber(int w, int h, bool withTexture) {
    // The old pipeline has to let go of its device before the same one is opened again.
    close();
    useTexture = withTexture;
    if (w <= 0 || h <= 0 || !gstsupport::ensureInit()) {
        ofLog(OF_LOG_ERROR, "ofVideoGrabber: cannot start a camera at %d x %d", w, h);
        return false;
    }
    GstElement* source = nullptr;
    const char* description = std::getenv("ONDALUZ_CAMERA_SOURCE");
    if (description != nullptr && *description != '\0') {
        // A stand-in source named by the environment (tests, machines without a camera).
        GError* error = nullptr;
        // TRUE exposes the unlinked end of the description as the bin's "src" pad, the pad that
        // build looks up and links.
        source = gst_parse_bin_from_description(description, TRUE, &error);
        // The parser can report an error and still return a bin, so the error decides and the bin
        // is released.
        if (error != nullptr) {
            ofLog(OF_LOG_ERROR, "ofVideoGrabber: camera source not usable: %s", error->message);
            g_error_free(error);
            if (source != nullptr) gst_object_unref(source);
            return false;
        }
        // The device listing cannot show the stand-in, so the console names it here.
        ofLogPlain("ofVideoGrabber: using ONDALUZ_CAMERA_SOURCE %s in place of a capture device", description);
    } else {
        std::vector<CaptureDevice> devices = captureDevices();
        // With two devices only ids 0 and 1 pass; with none, every id is refused.
        if (deviceId < 0 || deviceId >= (int)devices.size()) {
            ofLog(OF_LOG_ERROR, "ofVideoGrabber: no capture device %d", deviceId);
            return false;
        }
        source = gst_element_factory_make("v4l2src", nullptr);
        if (source != nullptr) g_object_set(source, "device", devices[deviceId].node.c_str(), nullptr);
    }
    if (source == nullptr) {
        ofLog(OF_LOG_ERROR, "ofVideoGrabber: cannot make the camera source");
        return false;
    }
    impl = std::make_unique<Impl>();
    bool built = impl->build(source, w, h);
    if (built && gst_element_set_state(impl->pipeline, GST_STATE_PLAYING) != GST_STATE_CHANGE_FAILURE)
        built = gstsupport::waitForState(impl->pipeline, StartTimeoutMs) != GST_STATE_CHANGE_FAILURE;
    // The message is copied out before the reset below destroys the pipeline and its bus.
    std::string error = impl->pipeline != nullptr ? gstsupport::pendingError(impl->pipeline) : "";
    if (!built || !error.empty()) {
        ofLog(OF_LOG_ERROR, "ofVideoGrabber: the camera did not start%s%s", error.empty() ? "" : ": ", error.c_str());
        impl.reset();
        return false;
    }
    // The first frame tells the size actually delivered.
    gint64 deadline = gstsupport::nowMicros() + (gint64)FirstFrameTimeoutMs * 1000;
    while (gstsupport::nowMicros() < deadline) {
        {
            std::lock_guard<std::mutex> lock(impl->mutex);
            // The flag is left set, so the first grabFrame still takes this frame as new.
            if (impl->incomingNew) {
                impl->width = impl->incomingWidth;
                impl->height = impl->incomingHeight;
                break;
            }
        }
        if (!gstsupport::pendingError(impl->pipeline).empty()) {
            ofLog(OF_LOG_ERROR, "ofVideoGrabber: the camera stopped");
            impl.reset();
            return false;
        }
        g_usleep(5000);
    }
    // Width is still 0 only if the deadline passed without a frame. The camera stays open and
    // reports the requested size, and frames that arrive later are picked up by grabFrame.
    if (impl->width == 0) {
        ofLog(OF_LOG_ERROR, "ofVideoGrabber: the camera sends no frames");
        impl->width = w;
        impl->height = h;
    }
    return true;
}

void ofVideoGrabber::grabFrame() {
    if (!impl) return;
    // Cleared before the early returns, so a grab that takes nothing never reports an old frame as
    // new.
    impl->frameNew = false;
    if (impl->failed) return;
    if (!gstsupport::pendingError(impl->pipeline).empty()) {
        ofLog(OF_LOG_ERROR, "ofVideoGrabber: the camera stopped");
        // Latches the failure so it is logged once. The last pixels, size and texture remain until
        // close or a new initGrabber.
        impl->failed = true;
        gst_element_set_state(impl->pipeline, GST_STATE_NULL);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(impl->mutex);
        if (!impl->incomingNew) return;
        // Swapping avoids a copy under the lock and hands the older buffer back to the streaming
        // thread for refilling.
        impl->pixels.swap(impl->incoming);
        impl->width = impl->incomingWidth;
        impl->height = impl->incomingHeight;
        impl->incomingNew = false;
    }
    impl->frameNew = true;
    // The upload runs after the lock is released, so it does not hold up the streaming thread.
    if (useTexture) texture.loadData(impl->pixels.data(), impl->width, impl->height, GL_RGB);
}

bool ofVideoGrabber::isFrameNew() const { return impl && impl->frameNew; }

// The pointer is good only until the next grabFrame or close: after a swap the same memory belongs
// to the streaming thread.
unsigned char* ofVideoGrabber::getPixels() {
    if (!impl || impl->pixels.empty()) return nullptr;
    return impl->pixels.data();
}

void ofVideoGrabber::draw(float x, float y, float w, float h) {
    // With useTexture off the texture is never filled, so nothing is drawn even while frames
    // arrive.
    if (!impl || !texture.bAllocated()) return;
    texture.draw(x, y, w, h);
}

void ofVideoGrabber::draw(float x, float y) {
    if (!impl) return;
    draw(x, y, (float)impl->width, (float)impl->height);
}

void ofVideoGrabber::close() {
    // The pipeline stops here, before the texture is dropped. With no camera open the reset does
    // nothing, so repeated calls are fine.
    impl.reset();
    texture.clear();
}

void ofVideoGrabber::videoSettings() {}

// Changes only in initGrabber, grabFrame and close, so it matches the buffer from getPixels once a
// frame has been grabbed.
int ofVideoGrabber::getWidth() const { return impl ? impl->width : 0; }

int ofVideoGrabber::getHeight() const { return impl ? impl->height : 0; }

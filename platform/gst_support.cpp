/*
 * Wraps the GStreamer calls that media players need: start-up, file URIs, the choice of audio
 * sink, frame copying and bus handling. Results of one-time work, the initialisation outcome and
 * the audio sink's factory name, sit in function statics guarded by call_once, so threads may ask
 * at the same moment. ensureInit has to succeed before elements are made. Failures come back as
 * false, null or an empty string, and GStreamer's error objects are freed here.
 */
#include "gst_support.h"

#include <gst/video/video.h>

#include <cstring>
#include <mutex>

namespace gstsupport {

bool ensureInit() {
    static std::once_flag once;
    static bool ok = false;
    // Later callers get the first outcome; a failed start is not tried again.
    std::call_once(once, [] {
        GError* error = nullptr;
        ok = gst_init_check(nullptr, nullptr, &error);
        if (error != nullptr) g_error_free(error);
    });
    return ok;
}

std::string fileUri(const std::string& fileName) {
    if (fileName.empty()) return "";
    GError* error = nullptr;
    gchar* uri = gst_filename_to_uri(fileName.c_str(), &error);
    if (error != nullptr) g_error_free(error);
    if (uri == nullptr) return "";
    std::string result(uri);
    g_free(uri);
    return result;
}

namespace {
// The factory autoaudiosink settles on here, found once: probing per player costs milliseconds each.
std::string probedAudioSinkFactory() {
    static std::once_flag once;
    static std::string factory;
    std::call_once(once, [] {
        GstElement* probe = gst_element_factory_make("autoaudiosink", nullptr);
        if (probe == nullptr) return;
        // autoaudiosink picks its real sink on the way to READY, so the child can be read only
        // after this change. If any step fails, factory stays empty and makeAudioSink uses its
        // fallback.
        if (gst_element_set_state(probe, GST_STATE_READY) != GST_STATE_CHANGE_FAILURE) {
            GstIterator* children = gst_bin_iterate_elements(GST_BIN(probe));
            GValue item = G_VALUE_INIT;
            if (gst_iterator_next(children, &item) == GST_ITERATOR_OK) {
                GstElement* child = GST_ELEMENT(g_value_get_object(&item));
                GstElementFactory* childFactory = gst_element_get_factory(child);
                if (childFactory != nullptr) factory = gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(childFactory));
                g_value_unset(&item);
            }
            gst_iterator_free(children);
        }
        // An element must be back in NULL before its last reference is dropped.
        gst_element_set_state(probe, GST_STATE_NULL);
        gst_object_unref(probe);
    });
    return factory;
}
}  // namespace

GstElement* makeAudioSink() {
    std::string factory = probedAudioSinkFactory();
    GstElement* sink = nullptr;
    // A probe that settled on fakesink is treated like no result, so that the sink is built below
    // with sync turned on. Without sync, fakesink would swallow the sound as fast as it arrives.
    if (!factory.empty() && factory != "fakesink") sink = gst_element_factory_make(factory.c_str(), nullptr);
    if (sink != nullptr) return sink;
    // No audio output on this machine: sound is consumed in step with the clock.
    sink = gst_element_factory_make("fakesink", nullptr);
    if (sink != nullptr) g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

// The caller keeps its reference to the sample; caps and buffer are only borrowed from it. On
// false, out, width and height are left as they were.
bool copyRgbSample(GstSample* sample, std::vector<unsigned char>& out, int& width, int& height) {
    GstCaps* caps = gst_sample_get_caps(sample);
    GstBuffer* buffer = gst_sample_get_buffer(sample);
    if (caps == nullptr || buffer == nullptr) return false;
    GstVideoInfo info;
    if (!gst_video_info_from_caps(&info, caps)) return false;
    if (GST_VIDEO_INFO_FORMAT(&info) != GST_VIDEO_FORMAT_RGB) return false;
    int w = GST_VIDEO_INFO_WIDTH(&info);
    int h = GST_VIDEO_INFO_HEIGHT(&info);
    if (w <= 0 || h <= 0) return false;
    GstVideoFrame frame;
    if (!gst_video_frame_map(&frame, &info, buffer, GST_MAP_READ)) return false;
    const guint8* source = static_cast<const guint8*>(GST_VIDEO_FRAME_PLANE_DATA(&frame, 0));
    int stride = GST_VIDEO_FRAME_PLANE_STRIDE(&frame, 0);
    size_t rowBytes = (size_t)w * 3;
    out.resize(rowBytes * h);
    // Rows are copied singly because the stride may exceed the pixel bytes: a frame 5 pixels wide
    // has 15 bytes per row but commonly a stride of 16. Copying the plane in one block would shift
    // every row after the first.
    for (int row = 0; row < h; ++row) std::memcpy(out.data() + row * rowBytes, source + (size_t)row * stride, rowBytes);
    gst_video_frame_unmap(&frame);
    width = w;
    height = h;
    return true;
}

// The timeout is converted to nanoseconds. A change still running when it expires gives
// GST_STATE_CHANGE_ASYNC, which is not a failure.
GstStateChangeReturn waitForState(GstElement* element, int timeoutMs) {
    return gst_element_get_state(element, nullptr, nullptr, (GstClockTime)timeoutMs * GST_MSECOND);
}

std::string pendingError(GstElement* pipeline) {
    GstBus* bus = gst_element_get_bus(pipeline);
    if (bus == nullptr) return "";
    std::string text;
    GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
    if (message != nullptr) {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        // An error without text still yields a non-empty string, since callers read "" as no
        // error.
        text = (error != nullptr && error->message != nullptr) ? error->message : "error";
        if (error != nullptr) g_error_free(error);
        gst_message_unref(message);
    }
    gst_object_unref(bus);
    return text;
}

// On PASS the message's reference goes on to the bus, so it must not be released here; on DROP the
// handler has to release it itself.
GstBusSyncReply keepOnlyErrorsAndEnd(GstMessage* message) {
    GstMessageType type = GST_MESSAGE_TYPE(message);
    if (type == GST_MESSAGE_ERROR || type == GST_MESSAGE_EOS) return GST_BUS_PASS;
    gst_message_unref(message);
    return GST_BUS_DROP;
}

// Meant for measuring intervals: the zero point is arbitrary, and changes to the system's wall
// clock do not affect it.
gint64 nowMicros() { return g_get_monotonic_time(); }

}  // namespace gstsupport

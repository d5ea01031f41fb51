#pragma once
// A camera over GStreamer (v4l2src, or the source named by ONDALUZ_CAMERA_SOURCE), devices found with libudev.
#include "ofConstants.h"
#include "ofTexture.h"
#include <memory>
#include <string>

class ofVideoGrabber {
public:
    ofVideoGrabber();
    ~ofVideoGrabber();
    ofVideoGrabber(const ofVideoGrabber&) = delete;
    ofVideoGrabber& operator=(const ofVideoGrabber&) = delete;

    void listDevices();               // prints the capture devices, unprefixed
    void setDeviceID(int id);
    void setVerbose(bool verbose);
    bool initGrabber(int w, int h, bool useTexture = true);  // false without a device; never hangs
    void grabFrame();                 // takes the newest frame in
    bool isFrameNew() const;          // the last grabFrame took a new frame
    unsigned char* getPixels();       // RGB, rows top first, width x height; null without frames
    void draw(float x, float y, float w, float h);
    void draw(float x, float y);
    void close();
    void videoSettings();             // no effect on this platform
    int getWidth() const;             // the size actually delivered; 0 without a camera
    int getHeight() const;

    int deviceId = 0;                 // index into the udev listing
    bool useTexture = true;           // grabFrame also fills the texture
    ofTexture texture;                // the newest frame, for draw
    bool verbose = false;             // print pipeline details
    struct Impl;
    std::unique_ptr<Impl> impl;       // the capture pipeline; null while closed
};

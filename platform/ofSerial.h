#pragma once
// A serial port opened 8N1, non-blocking, without becoming the controlling terminal.
#include <string>

class ofSerial {
public:
    ofSerial() = default;
    ~ofSerial();
    ofSerial(const ofSerial&) = delete;
    ofSerial& operator=(const ofSerial&) = delete;

    void enumerateDevices();          // prints the serial devices, unprefixed
    bool setup(const std::string& device, int baud);  // false and "ofSerial: unable to open port" on failure
    void close();
    int readBytes(unsigned char* buffer, int length);   // bytes read, 0 when none, -1 once the port failed
    int writeBytes(const unsigned char* buffer, int length);
    bool isOpen() const { return fd >= 0; }

    int fd = -1;                      // the open port, -1 when closed
    bool failed = false;              // hang-up or I/O error seen; no more reads
};

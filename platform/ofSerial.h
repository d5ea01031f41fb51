#pragma once
// A serial port opened 8N1, non-blocking, without becoming the controlling terminal.
#include <string>
#include <vector>

class ofSerial {
public:
    ofSerial() = default;
    ~ofSerial();
    ofSerial(const ofSerial&) = delete;
    ofSerial& operator=(const ofSerial&) = delete;

    // Prints the serial devices, unprefixed; `named` (the device the board is pointed at) is listed too when it exists.
    void enumerateDevices(const std::string& named = "");
    // The serial ports in `folder` (ttyS, ttyUSB, ttyACM, ttyAMA with a unit number), sorted, then `named` when it exists.
    static std::vector<std::string> listSerialDevices(const std::string& folder, const std::string& named);
    bool setup(const std::string& device, int baud);  // false and "ofSerial: unable to open port" on failure
    void close();
    // Bytes read, 0 when none, -1 once the port failed (hang-up or I/O error: one console line says so).
    int readBytes(unsigned char* buffer, int length);
    int writeBytes(const unsigned char* buffer, int length);
    bool isOpen() const { return fd >= 0; }

    int fd = -1;                      // the open port, -1 when closed
    bool failed = false;              // hang-up or I/O error seen; no more reads
    std::string device;               // the port's path, for the console

private:
    void markLost(const char* reason);  // failed from now on, said once on the console
};

#pragma once
// A Firmata board on a serial port: analog inputs 0..5, parsed byte by byte.
#include "ofSerial.h"
#include <cstdint>
#include <ctime>
#include <string>

// The Firmata byte stream as a state machine; survives garbage and messages cut by a status byte.
class FirmataParser {
public:
    void feed(const unsigned char* bytes, int length);
    void feedByte(unsigned char byte);
    int getAnalog(int pin) const;     // 0..1023, -1 until a value arrived or for pins outside 0..5
    int majorVersion = 0;             // from the version report
    int minorVersion = 0;
    static constexpr int MaxSysex = 64;  // longer sysex messages are dropped
    int analog[6] = {-1, -1, -1, -1, -1, -1};  // newest value per pin
    int state = 0;                    // parser state: 0 between messages, 1 collecting data bytes, 2 in a sysex
    int expected = 0;                 // data bytes the message in progress needs
    unsigned char message[3] = {0, 0, 0};  // bytes of the message in progress
    int received = 0;                 // data bytes received of that message
    int sysexLength = 0;              // bytes of the sysex in progress
};

class ofArduino {
public:
    // Prints the serial listing, records the connect time, opens the port (ONDALUZ_SERIAL overrides the device).
    bool connect(const std::string& device, int baud = 57600);
    bool isArduinoReady();            // false until the whole-second clock passed connect + 4, then whether the port opened
    void update();                    // at most 512 bytes, never blocks
    int getAnalog(int pin) const;
    void sendAnalogPinReporting(int pin, int value);
    void disconnect();

    ofSerial serial;                  // the port
    FirmataParser parser;             // the byte stream's state
    time_t connectTime = 0;           // whole seconds at connect
    bool connected = false;           // the port opened
    static time_t (*clockSource)();   // the whole-second clock; tests may replace it
    static constexpr int MaxBytesPerUpdate = 512;  // read budget of one update
    static constexpr int ReadySeconds = 4;         // the clock must move more than this past the connect
};

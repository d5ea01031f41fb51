/*
 * Turns the byte stream of a Firmata board into the newest value per analog pin. Each update reads
 * one bounded chunk from the serial port and feeds it to the parser, whose state outlives the
 * call, so a message split between two reads is still completed. Readers get the stored values
 * without touching the port. Connecting starts with a fresh parser, and while the port is not
 * open, updates and report requests do nothing.
 */
#include "ofArduino.h"

#include <algorithm>
#include <cstdlib>

namespace {
time_t wholeSeconds() { return time(nullptr); }

// Firmata commands (the channel nibble is stripped from the first three).
constexpr unsigned char AnalogMessage = 0xE0;
constexpr unsigned char DigitalMessage = 0x90;
constexpr unsigned char ReportAnalog = 0xC0;
constexpr unsigned char ReportDigital = 0xD0;
constexpr unsigned char SetPinMode = 0xF4;
constexpr unsigned char SetDigitalPin = 0xF5;
constexpr unsigned char StartSysex = 0xF0;
constexpr unsigned char EndSysex = 0xF7;
constexpr unsigned char ReportVersion = 0xF9;

enum ParserState { Between = 0, Collecting = 1, InSysex = 2 };
}  // namespace

time_t (*ofArduino::clockSource)() = &wholeSeconds;

void FirmataParser::feed(const unsigned char* bytes, int length) {
    for (int i = 0; i < length; ++i) feedByte(bytes[i]);
}

void FirmataParser::feedByte(unsigned char byte) {
    if (byte & 0x80) {
        // A status byte ends whatever was in progress (a complete sysex, or a cut message that is dropped).
        if (state == InSysex && byte == EndSysex) {
            state = Between;
            return;
        }
        received = 0;
        message[0] = byte;
        // Below 0xF0 the low nibble is a channel, so 0xE3 becomes 0xE0; from 0xF0 up the whole
        // byte is the command.
        unsigned char command = byte < 0xF0 ? (unsigned char)(byte & 0xF0) : byte;
        switch (command) {
        case AnalogMessage: case DigitalMessage: case ReportVersion: case SetPinMode: case SetDigitalPin:
            state = Collecting;
            expected = 2;
            break;
        case ReportAnalog: case ReportDigital:
            state = Collecting;
            expected = 1;
            break;
        case StartSysex:
            state = InSysex;
            sysexLength = 0;
            break;
        default:
            state = Between;
            break;
        }
        return;
    }
    if (state == InSysex) {
        // Sysex content is not used; one longer than the cap is abandoned and the rest skipped as garbage.
        if (++sysexLength > MaxSysex) state = Between;
        return;
    }
    if (state != Collecting) return;  // data bytes outside a message are garbage
    // At most two data bytes are expected, so the index stays within the three-byte message.
    message[1 + received] = byte;
    if (++received < expected) return;
    state = Between;
    unsigned char command = message[0] < 0xF0 ? (unsigned char)(message[0] & 0xF0) : message[0];
    if (command == AnalogMessage) {
        int pin = message[0] & 0x0F;
        // Data bytes carry 7 bits, low part first: 127 then 7 gives 7 * 128 + 127 = 1023. Larger
        // sums are clamped.
        int value = std::min(1023, message[2] * 128 + message[1]);
        // The nibble can reach 15 but only six values are kept; other channels are dropped.
        if (pin < 6) analog[pin] = value;
    } else if (command == ReportVersion) {
        majorVersion = message[1];
        minorVersion = message[2];
    }
}

int FirmataParser::getAnalog(int pin) const {
    if (pin < 0 || pin > 5) return -1;
    return analog[pin];
}

bool ofArduino::connect(const std::string& device, int baud) {
    const char* override = std::getenv("ONDALUZ_SERIAL");
    // An override that is set but empty counts as unset.
    std::string chosen = (override != nullptr && *override != '\0') ? std::string(override) : device;
    serial.enumerateDevices(chosen);
    connectTime = clockSource();
    parser = FirmataParser();
    connected = serial.setup(chosen, baud);
    return connected;
}

bool ofArduino::isArduinoReady() {
    // Connected at second 100, this still fails at 104 and passes from 105.
    if (clockSource() - connectTime <= ReadySeconds) return false;
    return connected;
}

void ofArduino::update() {
    if (!connected) return;
    unsigned char buffer[MaxBytesPerUpdate];
    int count = serial.readBytes(buffer, MaxBytesPerUpdate);
    if (count > 0) parser.feed(buffer, count);
}

int ofArduino::getAnalog(int pin) const { return parser.getAnalog(pin); }

void ofArduino::sendAnalogPinReporting(int pin, int value) {
    if (!connected) return;
    // Pin 3 with value 1 sends 0xC3, 0x01; the mask keeps the data byte's top bit clear, which
    // would mark a status byte.
    unsigned char bytes[2] = {(unsigned char)(ReportAnalog | (pin & 0x0F)), (unsigned char)(value & 0x7F)};
    serial.writeBytes(bytes, 2);
}

void ofArduino::disconnect() {
    serial.close();
    // The parser is left alone, so the last analog values stay readable until the next connect.
    connected = false;
}

// The Firmata link: the byte parser on its own, and a scripted board on a pseudo-terminal.
#include "ofArduino.h"
#include "ofSerial.h"
#include "wait_until.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <ostream>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <string>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

// One byte sequence and the analog values (pins 0..5) and version it must leave.
struct ParseCase {
    const char* name;  // what the sequence exercises
    Bytes input;       // bytes from the board
    // -1 stands for a pin that has had no complete report yet.
    int analog[6];     // expected getAnalog(0..5)
    int major;         // expected version report
    int minor;
};

// Builds a sysex message of 301 data bytes, more than the parser keeps. Once it gives up, the end
// byte and the two data bytes after it belong to nothing; the report that follows must be read
// normally as 0x10 + 2 * 128 = 0x110 on pin 2.
Bytes longSysex() {
    Bytes bytes = {0xF0, 0x79};
    for (int i = 0; i < 300; ++i) bytes.push_back((unsigned char)(i & 0x7F));
    bytes.push_back(0xF7);
    // Data bytes right after the abandoned sysex must not be taken as an analog value.
    bytes.insert(bytes.end(), {0x05, 0x01, 0xE2, 0x10, 0x02});
    return bytes;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ParseCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* out) { *out << c.name; }

class FirmataParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FirmataParsing, LeavesTheExpectedValues) {
    const ParseCase& c = GetParam();
    FirmataParser parser;
    parser.feed(c.input.data(), (int)c.input.size());
    for (int pin = 0; pin < 6; ++pin) EXPECT_EQ(parser.getAnalog(pin), c.analog[pin]) << c.name << " pin " << pin;
    EXPECT_EQ(parser.majorVersion, c.major) << c.name;
    EXPECT_EQ(parser.minorVersion, c.minor) << c.name;
    // The same bytes fed one at a time give the same result.
    FirmataParser single;
    // A fresh parser is needed so that no values carry over from the first run. Feeding single
    // bytes shows that a half-read message survives between calls, as it must when a read ends in
    // the middle of one.
    for (unsigned char byte : c.input) single.feedByte(byte);
    for (int pin = 0; pin < 6; ++pin) EXPECT_EQ(single.getAnalog(pin), c.analog[pin]) << c.name << " pin " << pin;
}

// An analog report is 0xE0 plus the pin, then the low seven bits, then the high bits: 0x7F, 0x07
// is 127 + 7 * 128 = 1023, and 20, 1 is 148. Two full data bytes would make 16383 and are clamped
// to 1023. A status byte inside a message discards the unfinished one and starts its own.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FirmataParsing,
    ::testing::Values(
        ParseCase{"nothing", {}, {-1, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"version", {0xF9, 2, 3}, {-1, -1, -1, -1, -1, -1}, 2, 3},
        ParseCase{"analog values", {0xE0, 0x7F, 0x07, 0xE3, 0x00, 0x04, 0xE5, 0x01, 0x00},
                  {1023, -1, -1, 512, -1, 1}, 0, 0},
        ParseCase{"newest value wins", {0xE1, 10, 0, 0xE1, 20, 1}, {-1, 148, -1, -1, -1, -1}, 0, 0},
        ParseCase{"value above ten bits is clamped", {0xE2, 0x7F, 0x7F}, {-1, -1, 1023, -1, -1, -1}, 0, 0},
        ParseCase{"pins above 5 are ignored", {0xE6, 1, 1, 0xEF, 2, 2}, {-1, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"leading garbage and data bytes", {0x01, 0x55, 0x7F, 0x00, 0xE0, 5, 0}, {5, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"message cut by a status byte", {0xE0, 0x10, 0xE1, 0x11, 0x00}, {-1, 17, -1, -1, -1, -1}, 0, 0},
        ParseCase{"cut by a version report", {0xE4, 0x10, 0xF9, 2, 5}, {-1, -1, -1, -1, -1, -1}, 2, 5},
        ParseCase{"digital messages are skipped", {0x90, 0x7F, 0x01, 0xE0, 3, 0}, {3, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"short sysex is skipped", {0xF0, 0x79, 2, 3, 'a', 0, 0xF7, 0xE1, 9, 0}, {-1, 9, -1, -1, -1, -1}, 0, 0},
        ParseCase{"over-long sysex is abandoned", longSysex(), {-1, -1, 0x110, -1, -1, -1}, 0, 0},
        ParseCase{"sysex cut by a status byte", {0xF0, 1, 2, 0xE0, 0x20, 0x00}, {32, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"stray end of sysex", {0xF7, 0xE0, 1, 0}, {1, -1, -1, -1, -1, -1}, 0, 0},
        ParseCase{"unknown status bytes", {0xF1, 0x10, 0xFE, 0xE0, 7, 0}, {7, -1, -1, -1, -1, -1}, 0, 0}),
    [](const ::testing::TestParamInfo<ParseCase>& info) {
        // Test names may hold only letters, digits and underscores, so the rest is replaced. Case
        // names must therefore still differ from each other after the replacement.
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum((unsigned char)ch)) ch = '_';
        return name;
    });

TEST(FirmataParser, PinsOutsideTheRangeAnswerMinusOne) {
    FirmataParser parser;
    unsigned char bytes[] = {0xE0, 1, 0};
    // Pin 0 gets a real value first, so the -1 answers come from the range check and not from an
    // empty parser.
    parser.feed(bytes, 3);
    EXPECT_EQ(parser.getAnalog(-1), -1);
    EXPECT_EQ(parser.getAnalog(6), -1);
    EXPECT_EQ(parser.getAnalog(1000), -1);
}

// A fake whole-second clock the link reads instead of time().
time_t fakeNow = 1000;
// A plain function reading a global, because the link takes its clock as a function address that
// cannot carry state.
time_t fakeClock() { return fakeNow; }

// A pseudo-terminal pair: the test plays the board on the master side.
class ScriptedBoard : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        slaveName = ttyname(slave);
        fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
        fakeNow = 1000;
        ofArduino::clockSource = &fakeClock;
        unsetenv("ONDALUZ_SERIAL");
    }
    void TearDown() override {
        if (master >= 0) close(master);
        if (slave >= 0) close(slave);
        unsetenv("ONDALUZ_SERIAL");
    }
    // What connect prints (listing and errors).
    std::string connect(ofArduino& board, const std::string& device) {
        std::fflush(stdout);
        testing::internal::CaptureStdout();
        board.connect(device, 57600);
        std::fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
    void send(const Bytes& bytes) { ASSERT_EQ(write(master, bytes.data(), bytes.size()), (ssize_t)bytes.size()); }
    // Updates until the condition holds (bounded).
    bool updateUntil(ofArduino& board, const std::function<bool()>& condition) {
        return waiting::waitUntil(condition, waiting::kPatientSeconds, [&] { board.update(); });
    }
    // Bytes the link wrote to the board, waited for (bounded) until `wanted` of them came.
    Bytes received(size_t wanted) {
        Bytes bytes;
        waiting::waitUntil([&] {
            struct pollfd request = {master, POLLIN, 0};
            if (poll(&request, 1, 10) > 0 && (request.revents & POLLIN)) {
                unsigned char buffer[64];
                ssize_t count = read(master, buffer, sizeof buffer);
                if (count > 0) bytes.insert(bytes.end(), buffer, buffer + count);
            }
            return bytes.size() >= wanted;
        }, waiting::kPatientSeconds, {}, 0);
        return bytes;
    }
    int master = -1;        // the board's end
    int slave = -1;         // kept open so the terminal exists
    std::string slaveName;  // the device the link opens
};
}  // namespace

TEST_F(ScriptedBoard, ReadsVersionAndAnalogValues) {
    ofArduino board;
    connect(board, slaveName);
    ASSERT_TRUE(board.connected);
    EXPECT_EQ(board.getAnalog(0), -1);
    send({0xF9, 2, 3, 0xE0, 0x00, 0x04, 0xE5, 0x7F, 0x07});
    // Pin 5 is last in the sequence, so once its value is there the version and pin 0 have been
    // parsed as well.
    EXPECT_TRUE(updateUntil(board, [&] { return board.getAnalog(5) == 1023; }));
    EXPECT_EQ(board.getAnalog(0), 512);
    EXPECT_EQ(board.getAnalog(1), -1);
    EXPECT_EQ(board.parser.majorVersion, 2);
    EXPECT_EQ(board.parser.minorVersion, 3);
}

TEST_F(ScriptedBoard, ConnectListsTheSerialDevicesAndTheNamedOneWithoutPrefix) {
    setenv("ONDALUZ_SERIAL", slaveName.c_str(), 1);
    ofArduino board;
    std::string output = connect(board, "/dev/cu.usbserial-A6008lUz");
    EXPECT_EQ(output.find("ofSerial: listing devices\n"), 0u) << output;
    // The pseudo-terminal the board is pointed at is listed, though its name is no serial port's.
    EXPECT_NE(output.find("\n" + slaveName + "\n"), std::string::npos) << output;
    // The virtual consoles and the controlling terminal are not serial devices.
    for (const char* console : {"/dev/tty\n", "/dev/tty0\n", "/dev/tty1\n", "/dev/tty63\n"}) {
        EXPECT_EQ(output.find(std::string("\n") + console), std::string::npos) << console << " listed:\n" << output;
    }
    EXPECT_EQ(output.find("OF_"), std::string::npos) << output;
}

// Only serial ports of a device folder are listed: a fake /dev with consoles, ports and look-alikes.
TEST(SerialListing, NamesOnlySerialPortsThenTheNamedDevice) {
    char folder[] = "/tmp/ondaluz_dev_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string dev = folder;
    std::vector<std::string> entries = {"tty", "console", "ttyprintk", "ttyUSB", "ttyACMx", "ttySx", "ptmx", "null",
                                        "ttyS0", "ttyS12", "ttyUSB0", "ttyACM3", "ttyAMA0"};
    for (int i = 0; i < 64; ++i) entries.push_back("tty" + std::to_string(i));
    for (const std::string& name : entries) std::fclose(std::fopen((dev + "/" + name).c_str(), "w"));
    const std::vector<std::string> ports = {dev + "/ttyACM3", dev + "/ttyAMA0", dev + "/ttyS0", dev + "/ttyS12", dev + "/ttyUSB0"};
    EXPECT_EQ(ofSerial::listSerialDevices(dev, ""), ports);
    // The named device comes last when it exists, once, and not at all when it does not.
    std::vector<std::string> withNamed = ports;
    withNamed.push_back(dev + "/tty7");
    EXPECT_EQ(ofSerial::listSerialDevices(dev, dev + "/tty7"), withNamed);
    EXPECT_EQ(ofSerial::listSerialDevices(dev, dev + "/ttyUSB0"), ports);
    EXPECT_EQ(ofSerial::listSerialDevices(dev, "/dev/cu.usbserial-A6008lUz"), ports);
    EXPECT_TRUE(ofSerial::listSerialDevices(dev + "/missing", "").empty());
    std::system(("rm -rf '" + dev + "'").c_str());
}

TEST_F(ScriptedBoard, ReportingRequestBytesAreRight) {
    ofArduino board;
    connect(board, slaveName);
    for (int pin = 0; pin < 6; ++pin) board.sendAnalogPinReporting(pin, 2);
    // Each request is two bytes: 0xC0 plus the pin, then the mode as passed.
    Bytes expected = {0xC0, 2, 0xC1, 2, 0xC2, 2, 0xC3, 2, 0xC4, 2, 0xC5, 2};
    EXPECT_EQ(received(expected.size()), expected);
}

TEST_F(ScriptedBoard, ReadinessNeedsMoreThanFourWholeSeconds) {
    ofArduino board;
    connect(board, slaveName);
    // connect took its time at 1000 from the fake clock. Exactly 4 s is still too early; 5 s is
    // the first whole second that passes.
    for (time_t later : {0, 1, 4}) {
        fakeNow = 1000 + later;
        EXPECT_FALSE(board.isArduinoReady()) << later << " s";
    }
    fakeNow = 1005;
    EXPECT_TRUE(board.isArduinoReady());
}

TEST_F(ScriptedBoard, ServiceNamesTheDeviceThroughTheEnvironment) {
    setenv("ONDALUZ_SERIAL", slaveName.c_str(), 1);
    ofArduino board;
    // The device passed in does not lead to the pseudo-terminal; the connection succeeds only
    // because the variable names it.
    std::string output = connect(board, "/dev/cu.usbserial-A6008lUz");
    EXPECT_TRUE(board.connected);
    EXPECT_EQ(output.find("unable to open port"), std::string::npos) << output;
}

TEST_F(ScriptedBoard, MissingDeviceGivesTheLineAndNeverBecomesReady) {
    ofArduino board;
    std::string output = connect(board, "/dev/cu.usbserial-A6008lUz");
    EXPECT_NE(output.find("OF_ERROR: ofSerial: unable to open port\n"), std::string::npos) << output;
    EXPECT_FALSE(board.connected);
    // Far beyond the four-second wait, so only the missing connection can keep the board from
    // being ready. update and sending must also simply return without a port.
    fakeNow = 2000;
    EXPECT_FALSE(board.isArduinoReady());
    board.update();
    board.sendAnalogPinReporting(0, 2);
    EXPECT_EQ(board.getAnalog(0), -1);
}

TEST_F(ScriptedBoard, AFileThatIsNoTerminalIsRefused) {
    char name[] = "/tmp/ondaluz-serial-XXXXXX";
    // A file that exists and can be opened, so the refusal has to come from its not being a
    // terminal.
    int file = mkstemp(name);
    ASSERT_GE(file, 0);
    close(file);
    ofArduino board;
    std::string output = connect(board, name);
    unlink(name);
    EXPECT_FALSE(board.connected);
    EXPECT_NE(output.find("unable to open port"), std::string::npos);
}

TEST_F(ScriptedBoard, GarbageAndCutMessagesAreSurvived) {
    ofArduino board;
    connect(board, slaveName);
    Bytes noise;
    // The mask keeps every byte below 0x80, so the noise is all data without a status byte and
    // must change nothing.
    for (int i = 0; i < 2000; ++i) noise.push_back((unsigned char)((i * 37 + 11) & 0x7F));
    send(noise);
    // The first report for pin 2 is cut by the second, which gives 5 + 128 = 133. The final 0xF0
    // opens a sysex that the next 2100 noise bytes overrun.
    send({0xE2, 0x33, 0xE2, 0x05, 0x01, 0xF0});
    for (int i = 0; i < 100; ++i) noise.push_back(0x11);
    send(noise);
    send({0xF7, 0xE3, 0x01, 0x00});
    EXPECT_TRUE(updateUntil(board, [&] { return board.getAnalog(3) == 1; }));
    EXPECT_EQ(board.getAnalog(2), 133);
}

TEST_F(ScriptedBoard, OneUpdateReadsAtMost512Bytes) {
    ofArduino board;
    connect(board, slaveName);
    // 512 bytes of a 3-byte message pattern end inside message 171; its value arrives with the next update.
    Bytes bytes;
    for (int i = 0; i < 200; ++i) bytes.insert(bytes.end(), {0xE0, (unsigned char)(i & 0x7F), (unsigned char)(i >> 7)});
    send(bytes);
    // The terminal passes the bytes on when it gets to it: wait (bounded) until all can be read.
    ASSERT_TRUE(waiting::waitUntil([&] {
        int readable = 0;
        return ioctl(slave, FIONREAD, &readable) == 0 && readable >= (int)bytes.size();
    })) << "the terminal never passed the bytes on";
    board.update();
    EXPECT_EQ(board.getAnalog(0), 169);  // the last complete message in the first 512 bytes (index 169)
    EXPECT_TRUE(updateUntil(board, [&] { return board.getAnalog(0) == 199; }));
}

TEST_F(ScriptedBoard, HangUpKeepsTheValuesAndStopsReading) {
    ofArduino board;
    connect(board, slaveName);
    send({0xE1, 0x08, 0x00});
    // The value has to be read before the terminal is closed, since the test then checks that it
    // is kept.
    ASSERT_TRUE(updateUntil(board, [&] { return board.getAnalog(1) == 8; }));
    close(master);
    master = -1;
    close(slave);
    slave = -1;
    // The reads now fail. Repeated updates must leave the link marked as failed without clearing
    // the values already parsed.
    for (int i = 0; i < 50; ++i) board.update();
    EXPECT_TRUE(board.serial.failed);
    EXPECT_EQ(board.getAnalog(1), 8);
    board.sendAnalogPinReporting(1, 2);
    EXPECT_TRUE(board.isArduinoReady() || fakeNow - board.connectTime <= 4);
}

TEST_F(ScriptedBoard, APortLostMidShowIsSaidOnceAndTheValuesStay) {
    ofArduino board;
    connect(board, slaveName);
    send({0xE1, 0x08, 0x00, 0xE4, 0x7F, 0x07});
    ASSERT_TRUE(updateUntil(board, [&] { return board.getAnalog(4) == 1023; }));
    std::fflush(stdout);
    testing::internal::CaptureStdout();
    close(master);  // the board's end goes away; the link still holds its own descriptor
    master = -1;
    ASSERT_TRUE(updateUntil(board, [&] { return board.serial.failed; }));
    for (int frame = 0; frame < 100; ++frame) board.update();
    std::fflush(stdout);
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.rfind("OF_ERROR: ofSerial: lost port " + slaveName + " (", 0), 0u) << output;
    EXPECT_EQ(board.getAnalog(1), 8);
    EXPECT_EQ(board.getAnalog(4), 1023);
}

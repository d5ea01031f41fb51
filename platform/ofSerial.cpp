#include "ofSerial.h"

#include "ofUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {
// A rate that is not listed becomes 57600 and is not reported as an error.
speed_t baudConstant(int baud) {
    switch (baud) {
    case 300: return B300;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    default: return B57600;
    }
}
}  // namespace

ofSerial::~ofSerial() { close(); }

namespace {
// Whether a /dev entry is a serial port: a UART, USB serial adapter, USB modem (most boards) or
// ARM UART, by its name followed by a unit number. Virtual consoles (tty0..tty63) and the
// controlling terminal (tty) are not serial ports.
bool isSerialPortName(const std::string& name) {
    for (const char* prefix : {"ttyS", "ttyUSB", "ttyACM", "ttyAMA"}) {
        const size_t length = std::char_traits<char>::length(prefix);
        if (name.size() <= length || name.compare(0, length, prefix) != 0) continue;
        bool digits = true;
        for (size_t i = length; i < name.size(); ++i) digits = digits && name[i] >= '0' && name[i] <= '9';
        if (digits) return true;
    }
    return false;
}
}  // namespace

std::vector<std::string> ofSerial::listSerialDevices(const std::string& folder, const std::string& named) {
    std::vector<std::string> names;
    if (DIR* dev = opendir(folder.c_str())) {
        while (struct dirent* entry = readdir(dev)) {
            std::string name = entry->d_name;
            if (isSerialPortName(name)) names.push_back(folder + "/" + name);
        }
        closedir(dev);
    }
    std::sort(names.begin(), names.end());
    // The device the board was pointed at (a pseudo-terminal, say) is listed whatever its name.
    if (!named.empty() && access(named.c_str(), F_OK) == 0 &&
        std::find(names.begin(), names.end(), named) == names.end()) {
        names.push_back(named);
    }
    return names;
}

void ofSerial::enumerateDevices(const std::string& named) {
    ofLogPlain("ofSerial: listing devices");
    for (const std::string& name : listSerialDevices("/dev", named)) ofLogPlain("%s", name.c_str());
}

bool ofSerial::setup(const std::string& device, int baud) {
    close();
    failed = false;
    int port = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    struct termios options;
    if (port < 0 || tcgetattr(port, &options) != 0) {
        if (port >= 0) ::close(port);
        ofLog(OF_LOG_ERROR, "ofSerial: unable to open port");
        return false;
    }
    cfmakeraw(&options);
    speed_t speed = baudConstant(baud);
    cfsetispeed(&options, speed);
    cfsetospeed(&options, speed);
    // 8 data bits, no parity, one stop bit; no modem control; reads return at once.
    options.c_cflag &= ~(PARENB | CSTOPB | CSIZE | CRTSCTS);
    options.c_cflag |= CS8 | CLOCAL | CREAD;
    options.c_cc[VMIN] = 0;
    options.c_cc[VTIME] = 0;
    tcsetattr(port, TCSANOW, &options);
    fd = port;
    this->device = device;
    return true;
}

void ofSerial::close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

int ofSerial::readBytes(unsigned char* buffer, int length) {
    if (fd < 0 || failed) return -1;
    if (length <= 0) return 0;
    struct pollfd request = {fd, POLLIN, 0};
    if (poll(&request, 1, 0) <= 0) return 0;
    if (request.revents & POLLIN) {
        ssize_t count = ::read(fd, buffer, (size_t)length);
        if (count > 0) return (int)count;
        if (count < 0 && (errno == EAGAIN || errno == EINTR)) return 0;
        // End of file or an I/O error: the device went away.
        markLost(count < 0 ? std::strerror(errno) : "hung up");
        return -1;
    }
    if (request.revents & (POLLHUP | POLLERR | POLLNVAL)) {
        markLost((request.revents & POLLHUP) ? "hung up" : "error on the port");
        return -1;
    }
    return 0;
}

void ofSerial::markLost(const char* reason) {
    failed = true;
    ofLog(OF_LOG_ERROR, "ofSerial: lost port %s (%s)", device.c_str(), reason);
}

// May send fewer bytes than asked, or 0 when the output buffer is full; the caller has to send the
// rest again.
int ofSerial::writeBytes(const unsigned char* buffer, int length) {
    if (fd < 0 || failed) return -1;
    if (length <= 0) return 0;
    ssize_t count = ::write(fd, buffer, (size_t)length);
    if (count < 0) return (errno == EAGAIN || errno == EINTR) ? 0 : -1;
    return (int)count;
}

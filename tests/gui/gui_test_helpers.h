#pragma once
// Shared pieces of the GUI tests: a listener that records every event, scratch folders
// for layout files, and a clean manager per test.
#include "gl_test_context.h"
#include "ofxGui.h"
#include "ofxGuiButton.h"
#include "ofxGuiColor.h"
#include "ofxGuiFiles.h"
#include "ofxGuiKnob.h"
#include "ofxGuiMatrix.h"
#include "ofxGuiPanel.h"
#include "ofxGuiPoints.h"
#include "ofxGuiRadar.h"
#include "ofxGuiScope.h"
#include "ofxGuiSlider.h"
#include "ofxGuiSwitch.h"
#include "ofxGuiXYPad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace guitest {

// One event as the listener saw it, with the payload copied during the call.
struct Event {
    int id = 0;
    int task = 0;
    int length = 0;
    void* data = nullptr;
    bool b = false;  // SetBool payload
    int i = 0;       // SetInt payload
    float f = 0;     // SetFloat payload
    GuiRGBA colour;  // SetColor payload
    ofxVec2f point;  // SetPoint payload
    int cell[2] = {0, 0};  // SetCell payload: pad index, pad flags
    std::string text;      // SetString payload
};

class RecordingListener : public ofxGuiListener {
public:
    void guiEvent(int parameterId, int task, void* data, int length) override {
        Event e;
        e.id = parameterId;
        e.task = task;
        e.length = length;
        e.data = data;
        if (task == SetBool) e.b = *static_cast<bool*>(data);
        if (task == SetInt) e.i = *static_cast<int*>(data);
        if (task == SetFloat) e.f = *static_cast<float*>(data);
        if (task == SetColor) e.colour = *static_cast<GuiRGBA*>(data);
        if (task == SetPoint) e.point = *static_cast<ofxVec2f*>(data);
        if (task == SetCell) std::memcpy(e.cell, data, sizeof e.cell);
        if (task == SetString) e.text = *static_cast<std::string*>(data);
        events.push_back(e);
        if (hook) hook(e);
    }
    std::vector<Event> events;           // every event in order
    std::function<void(const Event&)> hook;  // runs inside the call, after recording
};

inline RecordingListener& recorder() {
    static RecordingListener listener;
    return listener;
}

// A fresh folder under the system's temporary folder.
inline std::string makeScratchFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/ondaluz_gui_XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    char* made = mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string fixture(const std::string& name) { return std::string(ONDALUZ_SOURCE_DIR) + "/tests/gui/fixtures/" + name; }

// Every GUI test starts from a clean manager with the recording listener and a scratch folder.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        scratch = makeScratchFolder();
        ASSERT_FALSE(scratch.empty());
        recorder().events.clear();
        recorder().hook = nullptr;
        gui = ofxGui::resetForTesting(&recorder());
    }
    void TearDown() override { recorder().hook = nullptr; }

    // Writes a layout into the scratch folder and returns its absolute path.
    std::string layout(const std::string& fileName, const std::string& content) {
        std::string path = scratch + "/" + fileName;
        writeFile(path, content);
        return path;
    }
    std::vector<Event>& events() { return recorder().events; }

    std::string scratch;  // this test's own folder
    ofxGui* gui = nullptr;
};

// A GUI test with a GL context that runs in its scratch folder, whose data folder holds the
// style's default fonts (DejaVu Sans under the names "verdana.ttf" and "automat.ttf"), so
// names are taken relative to "data/" as the program takes them.
class DataFolderTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(gltest::ensureContext()) << "no X display: run under xvfb-run";
        ASSERT_EQ(mkdir((scratch + "/data").c_str(), 0755), 0);
        std::string font = readFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        if (!font.empty()) {
            writeFile(scratch + "/data/verdana.ttf", font);
            writeFile(scratch + "/data/automat.ttf", font);
        }
        hasFont = !font.empty();
        ASSERT_NE(getcwd(previousFolder, sizeof previousFolder), nullptr);
        ASSERT_EQ(chdir(scratch.c_str()), 0);
        gui = ofxGui::resetForTesting(&recorder());
    }
    void TearDown() override {
        if (chdir(previousFolder) != 0) ADD_FAILURE() << "cannot return to " << previousFolder;
        GuiTest::TearDown();
    }
    char previousFolder[4096] = {0};  // the working folder before the test
    bool hasFont = false;             // DejaVu Sans is installed and was copied
};

// A value placed at the very end of a readable page, right before an unreadable one: reading
// one byte past it crashes the test, so a payload read by its announced length is caught.
template <class T>
class GuardedPayload {
public:
    GuardedPayload() {
        page = (size_t)sysconf(_SC_PAGESIZE);
        void* mapped = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base = mapped == MAP_FAILED ? nullptr : static_cast<char*>(mapped);
        if (base) mprotect(base + page, page, PROT_NONE);
    }
    ~GuardedPayload() {
        if (base) munmap(base, 2 * page);
    }
    GuardedPayload(const GuardedPayload&) = delete;
    GuardedPayload& operator=(const GuardedPayload&) = delete;
    // The value's storage, sizeof(T) bytes ending at the guard page.
    T* get() { return base ? reinterpret_cast<T*>(base + page - sizeof(T)) : nullptr; }

private:
    size_t page = 0;        // the system's page size
    char* base = nullptr;   // two pages: readable, then guarded
};

template <class Widget>
Widget* widgetAt(ofxGui* gui, size_t panel, size_t index) {
    if (panel >= gui->panels.size() || index >= gui->panels[panel]->children.size()) return nullptr;
    return dynamic_cast<Widget*>(gui->panels[panel]->children[index]);
}

}  // namespace guitest

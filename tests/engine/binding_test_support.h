#pragma once
// Helpers for the tests of the GUI binding and the analog inputs: a scratch working folder
// with a data folder, small layout files written on the spot, and lookups of widget values.
#include "ofxGui.h"
#include "ofxGuiSlider.h"
#include "ofxGuiKnob.h"
#include "ofxGuiSwitch.h"
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace bindingtest {

// A fresh folder holding data/, made the working directory for the test's life.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/ondaluz_binding_XXXXXX";
        const char* made = mkdtemp(pattern);
        if (made) root = made;
        if (getcwd(previous, sizeof previous) == nullptr) previous[0] = 0;
        if (!root.empty()) {
            mkdirIn("data");
            if (chdir(root.c_str()) != 0) root.clear();
        }
    }
    ~ScratchFolder() {
        if (previous[0]) {
            if (chdir(previous) != 0) {}
        }
        if (!root.empty()) {
            const std::string command = "rm -rf '" + root + "'";
            if (std::system(command.c_str()) != 0) {}
        }
    }
    bool ok() const { return !root.empty(); }
    // Makes a folder below the scratch root (for example "data/_videos").
    void mkdirIn(const std::string& relative) {
        const std::string command = "mkdir -p '" + root + "/" + relative + "'";
        if (std::system(command.c_str()) != 0) {}
    }
    // Writes a text file below data/.
    void writeData(const std::string& name, const std::string& text) {
        std::ofstream out(root + "/data/" + name);
        out << text;
    }

    std::string root;           // the scratch folder
    char previous[4096] = {};   // working directory before the test
};

// One widget of a test layout.
struct Widget {
    int id;
    std::string type;  // "SLIDER", "KNOB" or "SWITCH" (or any other type to be skipped)
    float min;
    float max;
    float value;
};

inline Widget slider(int id, float min, float max, float value) { return {id, "SLIDER", min, max, value}; }
inline Widget switchWidget(int id, int min, int max, int value) {
    return {id, "SWITCH", (float)min, (float)max, (float)value};
}

// A layout with one panel holding the widgets in order, active, values passed by id.
inline std::string layoutText(const std::vector<Widget>& widgets) {
    std::ostringstream out;
    out << "<UI>\n<ISACTIVE>1</ISACTIVE>\n<DOUPDATE>1</DOUPDATE>\n";
    out << "<OBJECT><ID>1</ID><TYPE>PANEL</TYPE><NAME>test</NAME><LEFT>400</LEFT><TOP>40</TOP>"
           "<BORDER>4</BORDER><SPACING>2</SPACING>\n";
    for (const Widget& w : widgets) {
        out << "<OBJECT><ID>" << w.id << "</ID><TYPE>" << w.type << "</TYPE><NAME>w" << w.id
            << "</NAME><WIDTH>100</WIDTH><HEIGHT>10</HEIGHT><DISPLAY>2</DISPLAY><MIN>" << w.min
            << "</MIN><MAX>" << w.max << "</MAX><VALUE>" << w.value << "</VALUE></OBJECT>\n";
    }
    out << "</OBJECT>\n</UI>\n";
    return out.str();
}

// The first widget of the loaded panels with that id (the one a value set by id reaches).
inline ofxGuiObject* findWidget(ofxGui* gui, int id) {
    if (!gui) return nullptr;
    for (ofxGuiPanel* panel : gui->panels) {
        for (ofxGuiObject* child : panel->children) {
            if (child->parameterId == id) return child;
        }
    }
    return nullptr;
}

// The value of a slider, knob or switch; NaN when no such widget is loaded.
inline double widgetValue(ofxGui* gui, int id) {
    ofxGuiObject* widget = findWidget(gui, id);
    if (auto* s = dynamic_cast<ofxGuiSlider*>(widget)) return s->value;
    if (auto* k = dynamic_cast<ofxGuiKnob*>(widget)) return k->value;
    if (auto* w = dynamic_cast<ofxGuiSwitch*>(widget)) return w->value;
    return std::nan("");
}

}  // namespace bindingtest

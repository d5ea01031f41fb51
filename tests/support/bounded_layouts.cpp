#include "bounded_layouts.h"

#include "ofxGuiTypes.h"

namespace boundedlayouts {

namespace {
std::string key(const char* name, long long value) {
    return std::string("<") + name + ">" + std::to_string(value) + "</" + name + ">";
}
}  // namespace

std::string matrixElement(int id, int scale) {
    std::string text = "<OBJECT>" + key("ID", id) + "<TYPE>MATRIX</TYPE><NAME>pads</NAME>" + key("WIDTH", 256) +
                       key("HEIGHT", 256) + key("XGRID", (long long)kGuiMaxGridSide * scale) +
                       key("YGRID", (long long)kGuiMaxGridSide * scale);
    for (long long i = 0; i < (long long)kGuiMaxPads * scale; ++i)
        text += "<PAD>" + key("INDEX", i) + key("VALUE", 1) + "</PAD>";
    return text + "</OBJECT>";
}

std::string scopeElement(int id, int scale) {
    return "<OBJECT>" + key("ID", id) + "<TYPE>SCOPE</TYPE><NAME>wave</NAME>" + key("WIDTH", 256) +
           key("HEIGHT", 100) + key("LENGTH", (long long)kGuiMaxSamples * scale) + "</OBJECT>";
}

std::string pointsElement(int id, int scale) {
    const long long count = (long long)kGuiMaxPoints * scale;
    std::string text = "<OBJECT>" + key("ID", id) + "<TYPE>POINTS</TYPE><NAME>curve</NAME>" + key("WIDTH", 256) +
                       key("HEIGHT", 100) + key("MAX_X", count) + "<MAX_Y>1</MAX_Y>";
    // The points within the limit lie at y 0.25, those beyond it at 0.75.
    for (long long i = 0; i < count; ++i)
        text += "<POINT>" + key("X", i) + (i < kGuiMaxPoints ? "<Y>0.25</Y>" : "<Y>0.75</Y>") + "</POINT>";
    return text + "</OBJECT>";
}

std::string panelLayout(const std::string& widgets, int left, int top) {
    return "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>" + key("LEFT", left) + key("TOP", top) + widgets +
           "</OBJECT></UI>";
}

std::string largestBoundedLayout() { return panelLayout(matrixElement(70) + scopeElement(80) + pointsElement(90)); }

std::string nestedLayout(int depth) {
    // UI and the panel are two levels; the slider's own element is a third.
    std::string slider = "<OBJECT><ID>7</ID><TYPE>SLIDER</TYPE><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT><MAX>1</MAX>";
    const int extra = depth - 3;  // levels below the slider's element
    std::string open, close;
    for (int i = 0; i < extra; ++i) {
        open += "<G>";
        close += "</G>";
    }
    return "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>" + slider + open + close + "</OBJECT></OBJECT></UI>";
}

}  // namespace boundedlayouts

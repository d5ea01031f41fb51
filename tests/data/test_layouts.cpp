// The seven layout files of data/, loaded with the real GUI: every engine id bound on the
// screen whose pushes expect it, with the widget its task needs; both languages alike; panels
// inside their layer's band and clear of every engine region and drawn item; sensible ranges
// and start values.
#include "gl_test_context.h"
#include "ofxGui.h"
#include "ofxGuiColor.h"
#include "ofxGuiContext.h"
#include "ofxGuiKnob.h"
#include "ofxGuiObject.h"
#include "ofxGuiPanel.h"
#include "ofxGuiSlider.h"
#include "ofxGuiSwitch.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---------------------------------------------------------------------------
// What the engine expects of the layouts.

enum class Screen { None, Main, Tramova, Preferences };

// A row of the engine's event table: the ids it gives a meaning to and how they are set.
struct EngineRow {
    int first;      // first id of the row
    int last;       // last id of the row
    int stride;     // 1, or 2 for the position ids of the Tramova cells
    int task;       // SetFloat, SetInt or SetColor
    Screen screen;  // the layouts that must bind it
};

const std::vector<EngineRow>& engineRows() {
    static const std::vector<EngineRow> rows = {
        {8, 11, 1, SetFloat, Screen::Main},    {16, 23, 1, SetFloat, Screen::Main},
        {24, 27, 1, SetFloat, Screen::Main},   {36, 39, 1, SetColor, Screen::Main},
        {40, 43, 1, SetFloat, Screen::Main},   {48, 51, 1, SetFloat, Screen::Main},
        {52, 55, 1, SetColor, Screen::Main},   {56, 83, 1, SetFloat, Screen::Main},
        {84, 90, 1, SetInt, Screen::Main},     {93, 131, 2, SetFloat, Screen::Tramova},
        {133, 151, 2, SetFloat, Screen::Tramova}, {153, 161, 2, SetFloat, Screen::Tramova},
        {163, 171, 2, SetFloat, Screen::Tramova}, {173, 175, 1, SetFloat, Screen::Tramova},
        {177, 179, 1, SetFloat, Screen::Tramova}, {180, 180, 1, SetInt, Screen::Tramova},
        {182, 183, 1, SetFloat, Screen::Tramova}, {185, 186, 1, SetFloat, Screen::Tramova},
        {188, 188, 1, SetFloat, Screen::Tramova}, {190, 190, 1, SetFloat, Screen::Tramova},
        {192, 193, 1, SetFloat, Screen::Main},  {195, 197, 1, SetInt, Screen::Preferences},
        {199, 202, 1, SetFloat, Screen::Main},
    };
    return rows;
}

// The row of an id, or null for an id that changes nothing.
const EngineRow* rowOf(int id) {
    for (const EngineRow& row : engineRows())
        if (id >= row.first && id <= row.last && (id - row.first) % row.stride == 0) return &row;
    return nullptr;
}

std::set<int> idsOfScreen(Screen screen) {
    std::set<int> ids;
    for (int id = 8; id <= 202; ++id)
        if (const EngineRow* row = rowOf(id))
            if (row->screen == screen) ids.insert(id);
    return ids;
}

// The layer (1..8) a main-screen id serves; 0 for the master fader, which serves all.
int layerOfMainId(int id) {
    struct Span {
        int first, last;  // ids
        int layer;        // layer of the first id
        bool perLayer;    // consecutive ids serve consecutive layers (else all serve `layer`)
    };
    static const Span spans[] = {
        {8, 11, 1, true},    {16, 23, 1, true},   {24, 27, 1, true},   {36, 39, 1, true},
        {40, 43, 1, true},   {48, 51, 1, true},   {52, 55, 5, true},   {56, 63, 1, true},
        {64, 67, 1, true},   {68, 72, 1, true},   {73, 73, 6, false},  {74, 74, 7, false},
        {75, 75, 8, false},  {76, 80, 1, true},   {81, 81, 6, false},  {82, 82, 7, false},
        {83, 83, 8, false},  {84, 88, 1, true},   {89, 89, 6, false},  {90, 90, 7, false},
        {193, 193, 8, false}, {199, 202, 5, false},
    };
    for (const Span& s : spans)
        if (id >= s.first && id <= s.last) return s.perLayer ? s.layer + id - s.first : s.layer;
    return 0;
}

// An inclusive screen rectangle x0..x1, y0..y1.
struct Box {
    int x0, y0, x1, y1;
    const char* what;
};

bool overlaps(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

bool contains(const Box& outer, const Box& inner) {
    return inner.x0 >= outer.x0 && inner.x1 <= outer.x1 && inner.y0 >= outer.y0 && inner.y1 <= outer.y1;
}

// A region given as (x, y, w, h), covering x..x + w and y..y + h.
Box area(int x, int y, int w, int h, const char* what) { return Box{x, y, x + w, y + h, what}; }

// The band that selects layer n (1..8) on the main screen.
Box layerBand(int n) {
    int row = (n - 1) % 4;
    if (n <= 4) return Box{361, 192 * row, 803, 192 * row + 191, "band"};
    return Box{804, 192 * row, 1023, 192 * row + 191, "band"};
}

// Engine mouse regions and engine-drawn items of a screen that no panel may cover.
std::vector<Box> forbiddenAreas(Screen screen) {
    std::vector<Box> r = {
        Box{0, 716, 1023, 733, "page-button row"},
        Box{0, 0, 29, 39, "main-screen icon"},
        Box{38, 0, 58, 39, "Tramova icon"},
        Box{75, 0, 96, 39, "clip-folder icon"},
        Box{104, 0, 124, 39, "sound-folder icon"},
        Box{141, 0, 161, 39, "preferences icon"},
        // Folder lists, sound-file rows, browser cells, random-folder icon, preview area,
        // clock and status line: everything left of x 360 belongs to the media library.
        Box{0, 40, 359, 767, "browser and list area"},
    };
    if (screen == Screen::Main) {
        for (int L = 0; L < 4; ++L) {
            int y = 192 * L;
            r.push_back(Box{371, 7 + y, 389, 24 + y, "video-layer switch"});
            r.push_back(Box{372, 8 + y, 388, 24 + y, "video-layer LED"});
            r.push_back(Box{815, 7 + y, 834, 24 + y, "layer switch 5-8"});
            r.push_back(Box{817, 8 + y, 833, 24 + y, "layer LED 5-8"});
            r.push_back(Box{394, 9 + y, 667, 56 + y, "bank switch"});
            for (int b = 0; b < 4; ++b) {
                r.push_back(area(395 + 70 * b, 10 + y, 64, 48, "slot thumbnail"));
                r.push_back(area(395 + 70 * b, 58 + y, 64, 6, "bank bar"));
            }
        }
        r.push_back(Box{813, 29, 833, 48, "light-painting icon"});
        r.push_back(Box{837, 29, 856, 48, "feedback icon"});
        r.push_back(Box{861, 29, 881, 48, "mirror icon"});
        r.push_back(area(823, 414, 64, 48, "image thumbnail"));
        r.push_back(Box{819, 467, 841, 490, "previous picture"});
        r.push_back(Box{855, 467, 877, 490, "next picture"});
        r.push_back(Box{816, 604, 839, 626, "text-entry box"});
        r.push_back(Box{850, 604, 873, 626, "font box"});
        r.push_back(area(815, 728, 200, 25, "text box"));
        r.push_back(Box{331, 691, 350, 710, "random-folder icon"});
        r.push_back(area(191, 61, 160, 120, "preview area"));
    } else if (screen == Screen::Tramova) {
        static const int markX[5] = {502, 608, 716, 822, 930};
        static const int markY[4] = {64, 138, 213, 288};
        for (int c = 0; c < 5; ++c) {
            int x = 513 + 107 * c;
            for (int row = 0; row < 4; ++row) {
                r.push_back(area(x, 52 + 74 * row, 64, 48, "gridA cell"));
                r.push_back(area(x, 52 + 76 * row, 64, 48, "gridA thumbnail"));
                r.push_back(area(x, 51 + 76 * row, 65, 49, "gridA focus"));
                r.push_back(area(x - 2, 44 + 74 * row, 68, 7, "gridA cue strip"));
                r.push_back(area(markX[c], markY[row], 10, 28, "next-row mark"));
                r.push_back(area(509 + 107 * c - 4, 77 + 75 * row - 4, 8, 8, "fixed-row dot"));
            }
            for (int row = 0; row < 2; ++row) {
                r.push_back(area(x, 389 + 74 * row, 64, 48, "gridB cell"));
                r.push_back(area(x, 388 + 74 * row, 65, 49, "gridB focus"));
                r.push_back(area(x - 2, 380 + 74 * row, 68, 8, "gridB cue strip"));
            }
            r.push_back(area(x, 572, 64, 50, "row-1 sound"));
            r.push_back(area(x, 573, 65, 49, "row-1 focus"));
            r.push_back(area(x - 2, 564, 68, 7, "row-1 cue strip"));
            r.push_back(area(x, 684, 65, 49, "row-2 sound"));
            r.push_back(area(x - 2, 676, 68, 8, "row-2 cue strip"));
        }
        r.push_back(area(191, 61, 160, 120, "preview area"));
    } else if (screen == Screen::Preferences) {
        r.push_back(Box{1001, 0, 1023, 19, "close box"});
    }
    return r;
}

// ---------------------------------------------------------------------------
// A layout as the GUI built it.

struct WidgetInfo {
    int id = 0;
    int type = 0;
    std::string name;
    int display = 0;
    Box box{0, 0, 0, 0, ""};       // screen rectangle of the whole widget
    Box control{0, 0, 0, 0, ""};   // screen rectangle of its control
    float min = 0, max = 0;        // slider, knob, switch bounds
    std::vector<std::string> labels;  // switch labels
};

struct PanelInfo {
    std::string name;
    Box box{0, 0, 0, 0, ""};  // screen rectangle the panel takes presses in (edges included)
    std::vector<WidgetInfo> widgets;
};

// One value a widget announced during the load.
struct Announcement {
    int id;
    int task;
    float number;   // SetFloat value or SetInt value
    GuiRGBA colour; // SetColor value
};

struct LoadedLayout {
    bool loaded = false;
    bool active = false;
    std::vector<PanelInfo> panels;
    std::vector<Announcement> announcements;

    std::vector<const WidgetInfo*> widgets() const {
        std::vector<const WidgetInfo*> all;
        for (const PanelInfo& p : panels)
            for (const WidgetInfo& w : p.widgets) all.push_back(&w);
        return all;
    }
    const WidgetInfo* widget(int id) const {
        for (const WidgetInfo* w : widgets())
            if (w->id == id) return w;
        return nullptr;
    }
    const PanelInfo* panelOf(int id) const {
        for (const PanelInfo& p : panels)
            for (const WidgetInfo& w : p.widgets)
                if (w.id == id) return &p;
        return nullptr;
    }
    const Announcement* announced(int id) const {
        for (const Announcement& a : announcements)
            if (a.id == id) return &a;
        return nullptr;
    }
};

// Records what every widget announces.
class RecordingListener : public ofxGuiListener {
public:
    void guiEvent(int parameterId, int task, void* data, int length) override {
        (void)length;
        Announcement a{parameterId, task, 0.0f, GuiRGBA()};
        if (task == SetFloat) a.number = *static_cast<float*>(data);
        if (task == SetInt) a.number = (float)*static_cast<int*>(data);
        if (task == SetColor) a.colour = *static_cast<GuiRGBA*>(data);
        events.push_back(a);
    }
    std::vector<Announcement> events;
};

RecordingListener& listener() {
    static RecordingListener* one = new RecordingListener();
    return *one;
}

std::string sourceData(const std::string& name) { return std::string(ONDALUZ_SOURCE_DIR) + "/data/" + name; }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    std::ofstream out(to, std::ios::binary);
    if (!in || !out) return false;
    out << in.rdbuf();
    return (bool)out;
}

const std::vector<std::string>& layoutNames() {
    static const std::vector<std::string> names = {"ofxGui.xml",      "gui_OZ_Port.xml",   "gui_OZ_Eng.xml",
                                                   "gui_TR_Port.xml", "gui_TR_Eng.xml",    "gui_Pref_Port.xml",
                                                   "gui_Pref_Eng.xml"};
    return names;
}

// The scratch working directory: data/ holds the layouts and the two GUI fonts.
class ScratchData {
public:
    static bool prepare() {
        static bool ready = make();
        return ready;
    }

private:
    static std::string& folder() {
        static std::string path;  // the scratch folder, removed at exit
        return path;
    }
    static void removeFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(folder(), ignored);
    }
    static bool make() {
        char pattern[] = "/tmp/ondaluz_layouts_XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (!dir) return false;
        folder() = dir;
        std::atexit(removeFolder);
        std::string data = std::string(dir) + "/data";
        if (mkdir(data.c_str(), 0755) != 0) return false;
        const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        if (!copyFile(font, data + "/verdana.ttf") || !copyFile(font, data + "/automat.ttf")) return false;
        for (const std::string& name : layoutNames())
            if (!copyFile(sourceData(name), data + "/" + name)) return false;
        return chdir(dir) == 0;
    }
};

Box screenBox(float x, float y, float w, float h, const char* what) {
    return Box{(int)std::floor(x), (int)std::floor(y), (int)std::ceil(x + w), (int)std::ceil(y + h), what};
}

WidgetInfo describe(ofxGuiObject* object, float panelX, float panelY) {
    WidgetInfo w;
    w.id = object->parameterId;
    w.type = object->type;
    w.name = object->name;
    w.display = object->display;
    w.box = screenBox(panelX + object->objX, panelY + object->objY, object->objWidth, object->objHeight, "widget");
    w.control = screenBox(panelX + object->objX + object->ctrlX, panelY + object->objY + object->ctrlY,
                          object->ctrlWidth, object->ctrlHeight, "control");
    if (object->type == kGuiTypeSlider) {
        auto* s = static_cast<ofxGuiSlider*>(object);
        w.min = s->min;
        w.max = s->max;
    } else if (object->type == kGuiTypeKnob) {
        auto* k = static_cast<ofxGuiKnob*>(object);
        w.min = k->min;
        w.max = k->max;
    } else if (object->type == kGuiTypeSwitch) {
        auto* s = static_cast<ofxGuiSwitch*>(object);
        w.min = (float)s->min;
        w.max = (float)s->max;
        w.labels = s->labels;
    }
    return w;
}

// Loads a layout with the GUI (once per file and process) and keeps what it built.
const LoadedLayout& load(const std::string& name) {
    static std::map<std::string, LoadedLayout> cache;
    auto found = cache.find(name);
    if (found != cache.end()) return found->second;
    LoadedLayout& layout = cache[name];
    if (!ScratchData::prepare() || !gltest::ensureContext()) return layout;
    ofxGui* gui = ofxGui::getInstance(&listener());
    listener().events.clear();
    layout.loaded = gui->loadLayout(name);
    layout.active = gui->isActive;
    layout.announcements = listener().events;
    for (ofxGuiPanel* panel : gui->panels) {
        PanelInfo p;
        p.name = panel->name;
        p.box = screenBox(panel->objX, panel->objY, panel->objWidth, panel->objHeight, "panel");
        for (ofxGuiObject* child : panel->children) p.widgets.push_back(describe(child, panel->objX, panel->objY));
        layout.panels.push_back(p);
    }
    return layout;
}

// A value as a slider with DISPLAY 1, 2 or 3 shows it.
std::string decimalText(int display, float value) {
    char text[64];
    if (display == 1) std::snprintf(text, sizeof text, "%d", (int)value);
    else std::snprintf(text, sizeof text, "%.*f", display == 2 ? 2 : 4, value);
    return text;
}

std::string describeBox(const Box& b) {
    std::ostringstream text;
    text << "(" << b.x0 << ", " << b.y0 << ") .. (" << b.x1 << ", " << b.y1 << ")";
    return text.str();
}

// ---------------------------------------------------------------------------
// One screen's pair of files.

struct ScreenFiles {
    Screen screen;
    const char* port;
    const char* eng;
};

const ScreenFiles kScreens[] = {
    {Screen::Main, "gui_OZ_Port.xml", "gui_OZ_Eng.xml"},
    {Screen::Tramova, "gui_TR_Port.xml", "gui_TR_Eng.xml"},
    {Screen::Preferences, "gui_Pref_Port.xml", "gui_Pref_Eng.xml"},
};

void PrintTo(const ScreenFiles& files, std::ostream* out) { *out << files.port << " / " << files.eng; }

std::string screenName(Screen s) {
    switch (s) {
    case Screen::Main: return "main";
    case Screen::Tramova: return "Tramova";
    case Screen::Preferences: return "preferences";
    default: return "none";
    }
}

class ScreenLayoutTest : public ::testing::TestWithParam<ScreenFiles> {
protected:
    void SetUp() override {
        REQUIRE_GL_CONTEXT();
        ASSERT_TRUE(ScratchData::prepare());
    }
};

std::string paramName(const ::testing::TestParamInfo<ScreenFiles>& info) { return screenName(info.param.screen); }

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayoutTest, ::testing::ValuesIn(kScreens), paramName);

// Every file of the screen loads, is active and binds exactly the engine ids of that screen,
// each once, with the widget its task needs.
TEST_P(ScreenLayoutTest, BindsEveryIdOfItsScreenWithTheRightWidget) {
    const std::set<int> expected = idsOfScreen(GetParam().screen);
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        EXPECT_TRUE(layout.active);
        std::map<int, int> count;
        for (const WidgetInfo* w : layout.widgets()) {
            ++count[w->id];
            if (w->id < 8) continue;  // decoration
            const EngineRow* row = rowOf(w->id);
            ASSERT_NE(row, nullptr) << "id " << w->id << " changes nothing in the engine";
            EXPECT_EQ(row->screen, GetParam().screen) << "id " << w->id << " belongs to another screen";
            if (row->task == SetFloat) {
                EXPECT_TRUE(w->type == kGuiTypeSlider || w->type == kGuiTypeKnob) << "id " << w->id;
            }
            if (row->task == SetInt) {
                EXPECT_EQ(w->type, kGuiTypeSwitch) << "id " << w->id;
            }
            if (row->task == SetColor) {
                EXPECT_EQ(w->type, kGuiTypeColor) << "id " << w->id;
            }
        }
        for (int id : expected) EXPECT_EQ(count[id], 1) << "id " << id << " bound " << count[id] << " times";
        // One announcement per widget, each under the task of its row.
        EXPECT_EQ(layout.announcements.size(), layout.widgets().size());
        for (const Announcement& a : layout.announcements)
            if (const EngineRow* row = rowOf(a.id)) {
                EXPECT_EQ(a.task, row->task) << "id " << a.id;
            }
    }
}

// Both languages build the same panels and widgets at the same places with the same bounds;
// only the labels differ, and the Portuguese file really is translated.
TEST_P(ScreenLayoutTest, BothLanguagesMatchInEverythingButLabels) {
    const LoadedLayout& port = load(GetParam().port);
    const LoadedLayout& eng = load(GetParam().eng);
    ASSERT_TRUE(port.loaded);
    ASSERT_TRUE(eng.loaded);
    ASSERT_EQ(port.panels.size(), eng.panels.size());
    int differentNames = 0;
    for (size_t i = 0; i < port.panels.size(); ++i) {
        const PanelInfo& p = port.panels[i];
        const PanelInfo& e = eng.panels[i];
        EXPECT_EQ(describeBox(p.box), describeBox(e.box)) << "panel " << i;
        EXPECT_EQ(p.name.empty(), e.name.empty()) << "panel " << i;
        differentNames += p.name != e.name;
        ASSERT_EQ(p.widgets.size(), e.widgets.size()) << "panel " << i;
        for (size_t k = 0; k < p.widgets.size(); ++k) {
            const WidgetInfo& a = p.widgets[k];
            const WidgetInfo& b = e.widgets[k];
            SCOPED_TRACE("id " + std::to_string(a.id));
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.display, b.display);
            EXPECT_EQ(describeBox(a.box), describeBox(b.box));
            EXPECT_EQ(describeBox(a.control), describeBox(b.control));
            EXPECT_EQ(a.min, b.min);
            EXPECT_EQ(a.max, b.max);
            EXPECT_EQ(a.labels.size(), b.labels.size());
            EXPECT_EQ(a.name.empty(), b.name.empty());
            differentNames += a.name != b.name;
        }
    }
    EXPECT_GT(differentNames, 0) << "the two languages carry the same labels";
    // The start values are the same in both languages, except the language switch itself.
    ASSERT_EQ(port.announcements.size(), eng.announcements.size());
    for (size_t i = 0; i < port.announcements.size(); ++i) {
        if (port.announcements[i].id == 195) continue;
        EXPECT_EQ(port.announcements[i].id, eng.announcements[i].id);
        EXPECT_EQ(port.announcements[i].number, eng.announcements[i].number) << "id " << port.announcements[i].id;
    }
}

// No panel covers a button region or an item the engine draws, panels stay on the control
// screen and do not overlap each other.
TEST_P(ScreenLayoutTest, PanelsLeaveEngineRegionsFree) {
    const Box controlScreen{0, 0, 1023, 767, "control screen"};
    const std::vector<Box> forbidden = forbiddenAreas(GetParam().screen);
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        ASSERT_FALSE(layout.panels.empty());
        for (size_t i = 0; i < layout.panels.size(); ++i) {
            const Box& box = layout.panels[i].box;
            EXPECT_TRUE(contains(controlScreen, box)) << "panel " << i << " " << describeBox(box);
            for (const Box& region : forbidden)
                EXPECT_FALSE(overlaps(box, region))
                    << "panel " << i << " " << describeBox(box) << " covers the " << region.what << " "
                    << describeBox(region);
            for (size_t j = i + 1; j < layout.panels.size(); ++j)
                EXPECT_FALSE(overlaps(box, layout.panels[j].box))
                    << "panels " << i << " and " << j << " overlap: " << describeBox(box) << " and "
                    << describeBox(layout.panels[j].box);
            for (const WidgetInfo& w : layout.panels[i].widgets) {
                EXPECT_GT(w.control.x1, w.control.x0) << "id " << w.id;
                EXPECT_GT(w.control.y1, w.control.y0) << "id " << w.id;
                EXPECT_TRUE(contains(box, w.box)) << "id " << w.id << " sticks out of its panel";
            }
        }
    }
}

// Every value text is decimal: sliders and knobs show integers or fixed-point numbers.
TEST_P(ScreenLayoutTest, NoValueShowsInHexadecimal) {
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        for (const WidgetInfo* w : load(file).widgets())
            if (w->type == kGuiTypeSlider || w->type == kGuiTypeKnob) {
                EXPECT_TRUE(w->display == 1 || w->display == 2 || w->display == 3) << "id " << w->id;
            }
    }
}

// A named widget's label (name, ": " and its widest value text) fits above its control, so
// no label runs into a neighbouring panel.
TEST_P(ScreenLayoutTest, LabelsFitTheirWidgets) {
    ofxGuiContext* context = ofxGuiContext::getContext();
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        ASSERT_TRUE(context->paramFont.isLoaded());
        for (const WidgetInfo* w : layout.widgets()) {
            if (w->name.empty()) continue;
            std::vector<std::string> values;
            if (w->type == kGuiTypeSlider) {
                values.push_back(decimalText(w->display, w->max));
                values.push_back(decimalText(w->display, w->min));
            } else if (w->type == kGuiTypeSwitch) {
                values = w->labels;
            } else if (w->type == kGuiTypeColor) {
                values.push_back("FFFFFF");
            }
            for (const std::string& value : values) {
                float width = context->paramFont.stringWidth(w->name + ": " + value) + context->paramXOff;
                EXPECT_LE(width, (float)(w->box.x1 - w->box.x0)) << "label of id " << w->id << ": " << w->name << ": " << value;
            }
        }
    }
}

// Loads a layout into the GUI again (the cached description stays), for tests that use it.
ofxGui* activate(const std::string& name) {
    if (!ScratchData::prepare() || !gltest::ensureContext()) return nullptr;
    ofxGui* gui = ofxGui::getInstance(&listener());
    return gui->loadLayout(name) ? gui : nullptr;
}

// The first letter of text that the font draws outside a row rowHeight pixels high whose
// baseline lies baseline pixels below its top, as "'x' at rows a..b"; empty when all fit.
std::string letterOutsideRow(const ofTrueTypeFont& font, const std::string& text, int baseline, int rowHeight) {
    for (unsigned char c : text) {
        const ofTrueTypeFont::Glyph& glyph = font.glyphs[c];
        if (!glyph.present || glyph.height <= 0) continue;
        const float top = (float)baseline - glyph.top;
        const float bottom = top + glyph.height;  // first row below the letter
        if (top < 0 || bottom > (float)rowHeight)
            return "'" + std::string(1, (char)c) + "' at rows " + std::to_string((int)top) + ".." +
                   std::to_string((int)bottom - 1);
    }
    return "";
}

// Labels a performer reads in a dark room: at least 10 pixels high, and every letter of every
// label and panel title inside its own row, so no accent or descender runs into the control
// below it or out of the panel's title row.
TEST_P(ScreenLayoutTest, LabelsAreLargeAndFitTheirRows) {
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        ASSERT_NE(activate(file), nullptr);  // the context now holds this file's style and fonts
        const ofxGuiContext* context = ofxGuiContext::getContext();
        EXPECT_GE(context->paramSize, 10);
        EXPECT_GE(context->headSize, 10);
        ASSERT_TRUE(context->paramFont.isLoaded());
        ASSERT_TRUE(context->headFont.isLoaded());
        for (const PanelInfo& panel : layout.panels) {
            if (!panel.name.empty()) {
                EXPECT_EQ(letterOutsideRow(context->headFont, panel.name, context->headYOff, context->headHeight), "")
                    << "title " << panel.name;
            }
            for (const WidgetInfo& w : panel.widgets) {
                if (w.name.empty()) continue;
                std::vector<std::string> values = w.labels;
                if (w.type == kGuiTypeSlider) values = {decimalText(w.display, w.min), decimalText(w.display, w.max)};
                if (w.type == kGuiTypeColor) values = {"FFFFFF"};
                for (const std::string& value : values) {
                    const std::string text = w.name + ": " + value;
                    EXPECT_EQ(letterOutsideRow(context->paramFont, text, context->paramYOff, context->paramHeight), "")
                        << "label of id " << w.id << ": " << text;
                }
            }
        }
    }
}

// Every widget takes a press at its own place: no earlier panel stands in its way.
TEST_P(ScreenLayoutTest, EveryWidgetAnswersThePointer) {
    for (const char* file : {GetParam().port, GetParam().eng}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        ofxGui* gui = activate(file);
        ASSERT_NE(gui, nullptr);
        for (const WidgetInfo* w : layout.widgets()) {
            std::set<int> senders;
            int y = (w->control.y0 + w->control.y1) / 2;
            // One of the two ends of the control holds another value than the one shown.
            for (int x : {w->control.x0 + 1, w->control.x1 - 1}) {
                listener().events.clear();
                gui->mousePressed(x, y, 0);
                gui->mouseReleased(x, y, 0);
                for (const Announcement& a : listener().events) senders.insert(a.id);
            }
            EXPECT_EQ(senders, std::set<int>{w->id}) << "a press on id " << w->id << " at y " << y;
        }
    }
}

// ---------------------------------------------------------------------------
// The main screen.

// What the performer sees: the panels are drawn in the style's colours with each start value,
// and nothing is drawn over the slot thumbnails.
TEST(MainLayout, DrawsItsStartValuesAndLeavesTheThumbnailsBare) {
    REQUIRE_GL_CONTEXT();
    const LoadedLayout& layout = load("gui_OZ_Eng.xml");
    ASSERT_TRUE(layout.loaded);
    ofxGui* gui = activate("gui_OZ_Eng.xml");
    ASSERT_NE(gui, nullptr);
    gltest::beginDirectFrame(0, 0, 0);
    gui->draw();
    ofxGuiContext* context = ofxGuiContext::getContext();
    auto byte = [](float c) { return (int)(c * 255.0f + 0.5f); };
    const GuiRGBA bar = context->sliderColor;
    // Opacity 1.0 of layer 1: the bar fills the control.
    const WidgetInfo* opacity = layout.widget(16);
    ASSERT_NE(opacity, nullptr);
    int y = (opacity->control.y0 + opacity->control.y1) / 2;
    int x = opacity->control.x0 + (opacity->control.x1 - opacity->control.x0) * 9 / 10;
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(x, y), byte(bar.r), byte(bar.g), byte(bar.b), 3))
        << gltest::readPixel(x, y);
    // Speed 1.0 of 0..5: a fifth of the control is bar, the rest shows the cover.
    const WidgetInfo* speed = layout.widget(8);
    ASSERT_NE(speed, nullptr);
    y = (speed->control.y0 + speed->control.y1) / 2;
    int width = speed->control.x1 - speed->control.x0;
    EXPECT_TRUE(gltest::isNear(gltest::readPixel(speed->control.x0 + width / 10, y), byte(bar.r), byte(bar.g),
                               byte(bar.b), 3));
    gltest::Pixel cover = gltest::readPixel(speed->control.x0 + width / 2, y);
    EXPECT_FALSE(gltest::isNear(cover, byte(bar.r), byte(bar.g), byte(bar.b), 20)) << cover;
    EXPECT_LT(cover.r + cover.g + cover.b, 3 * 60) << cover;
    // The thumbnails and bank bars of every layer stay as the engine draws them (black here).
    for (int L = 0; L < 4; ++L)
        for (int b = 0; b < 4; ++b) {
            EXPECT_TRUE(gltest::isNear(gltest::readPixel(395 + 70 * b + 32, 10 + 192 * L + 24), 0, 0, 0, 0));
            EXPECT_TRUE(gltest::isNear(gltest::readPixel(395 + 70 * b + 32, 61 + 192 * L), 0, 0, 0, 0));
        }
}

// Each widget lies in the band of the layer it serves, so that touching it selects that layer.
TEST(MainLayout, WidgetsSitInTheirLayersBand) {
    REQUIRE_GL_CONTEXT();
    for (const char* file : {"gui_OZ_Port.xml", "gui_OZ_Eng.xml"}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        for (const PanelInfo& panel : layout.panels) {
            for (const WidgetInfo& w : panel.widgets) {
                int layer = layerOfMainId(w.id);
                if (layer == 0) {
                    // The master fader: anywhere in a band of the video layers.
                    EXPECT_TRUE(contains(layerBand(1), panel.box) || contains(layerBand(2), panel.box) ||
                                contains(layerBand(3), panel.box) || contains(layerBand(4), panel.box))
                        << "id " << w.id;
                    continue;
                }
                EXPECT_TRUE(contains(layerBand(layer), panel.box))
                    << "id " << w.id << " of layer " << layer << " in panel " << describeBox(panel.box)
                    << ", band " << describeBox(layerBand(layer));
            }
        }
    }
}

// Ranges hold every value the analog inputs and the keys push (in the widget's own unit).
struct RangeCase {
    int first, last;   // ids
    float lo, hi;      // values that must lie within MIN..MAX
    const char* what;
};

TEST(MainLayout, RangesHoldThePushedUnits) {
    REQUIRE_GL_CONTEXT();
    const RangeCase cases[] = {
        {8, 11, 0.0f, 5.0f, "speed"},         {16, 23, 0.0f, 1.0f, "opacity"},
        {24, 27, 0.0f, 1.0f, "playhead"},     {40, 43, 0.0f, 10.0f, "volume, 1 = unity"},
        {48, 82, 0.0f, 480.0f, "beats per minute"}, {83, 83, 0.0f, 100.0f, "percent"},
        {84, 90, 0.0f, 6.0f, "blend mode"},   {192, 193, 0.0f, 100.0f, "percent"},
        {199, 202, 0.0f, 1.0f, "light painting"},
    };
    for (const char* file : {"gui_OZ_Port.xml", "gui_OZ_Eng.xml"}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        for (const RangeCase& c : cases) {
            for (int id = c.first; id <= c.last; ++id) {
                const WidgetInfo* w = layout.widget(id);
                if (!w || w->type == kGuiTypeColor) continue;
                EXPECT_LE(w->min, c.lo) << "id " << id << " (" << c.what << ")";
                EXPECT_GE(w->max, c.hi) << "id " << id << " (" << c.what << ")";
            }
        }
        // The blend switches offer exactly the seven modes, each with a label.
        for (int id = 84; id <= 90; ++id) {
            const WidgetInfo* w = layout.widget(id);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->min, 0.0f);
            EXPECT_EQ(w->max, 6.0f);
            EXPECT_EQ(w->labels.size(), 7u) << "id " << id;
        }
        // Volumes run on the player's scale: at most 10, in whole steps.
        for (int id = 40; id <= 43; ++id) EXPECT_EQ(layout.widget(id)->max, 10.0f);
    }
}

// What each main-layout load sets: the values in the files are the state every return to the
// main screen restores.
TEST(MainLayout, StartValuesMatchTheSetUpState) {
    REQUIRE_GL_CONTEXT();
    struct StartCase { int first, last; float value; };
    const StartCase cases[] = {
        {8, 11, 1.0f},   {16, 23, 1.0f},   {24, 27, 0.0f}, {40, 43, 1.0f}, {48, 82, 0.0f},
        {83, 83, 1.5625f}, {84, 90, 0.0f}, {192, 192, 0.0f}, {193, 193, 62.5f}, {199, 202, 0.0f},
    };
    for (const char* file : {"gui_OZ_Port.xml", "gui_OZ_Eng.xml"}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        for (const StartCase& c : cases) {
            for (int id = c.first; id <= c.last; ++id) {
                if (rowOf(id)->task == SetColor) continue;
                const Announcement* a = layout.announced(id);
                ASSERT_NE(a, nullptr) << "id " << id;
                EXPECT_FLOAT_EQ(a->number, c.value) << "id " << id;
            }
        }
        // A volume of 1 must reach the player as the int 1 (unity), not 0.
        for (int id = 40; id <= 43; ++id) EXPECT_EQ((int)layout.announced(id)->number, 1);
        // Tints start white.
        for (int id : {36, 37, 38, 39, 52, 53, 54, 55}) {
            const Announcement* a = layout.announced(id);
            ASSERT_NE(a, nullptr) << "id " << id;
            EXPECT_EQ(a->colour.r, 1.0f);
            EXPECT_EQ(a->colour.g, 1.0f);
            EXPECT_EQ(a->colour.b, 1.0f);
        }
    }
}

// The fader of the main and the Tramova screen darkens the output towards black (0 shows the
// output, 100 is black): its label says so, in the words the README uses.
TEST(MainLayout, TheFaderSaysItFadesToBlack) {
    REQUIRE_GL_CONTEXT();
    struct Case { const char* file; int id; const char* label; };
    for (const Case& c : {Case{"gui_OZ_Port.xml", 192, "escurecer %"}, Case{"gui_OZ_Eng.xml", 192, "fade to black %"},
                          Case{"gui_TR_Port.xml", 190, "escurecer %"}, Case{"gui_TR_Eng.xml", 190, "fade to black %"}}) {
        SCOPED_TRACE(c.file);
        const LoadedLayout& layout = load(c.file);
        ASSERT_TRUE(layout.loaded);
        const WidgetInfo* fader = layout.widget(c.id);
        ASSERT_NE(fader, nullptr);
        EXPECT_EQ(fader->name, c.label);
    }
}

// ---------------------------------------------------------------------------
// The Tramova screen.

// Each position slider lies right under the thumbnail of its cell or the icon of its sound.
TEST(TramovaLayout, PositionSlidersSitUnderTheirCells) {
    REQUIRE_GL_CONTEXT();
    const LoadedLayout& layout = load("gui_TR_Eng.xml");
    ASSERT_TRUE(layout.loaded);
    struct Cell { int id; int x; int itemBottom; };
    std::vector<Cell> cells;
    for (int c = 0; c < 5; ++c) {
        for (int r = 0; r < 4; ++r) cells.push_back({93 + 2 * (c * 4 + r), 513 + 107 * c, 100 + 76 * r});
        for (int r = 0; r < 2; ++r) cells.push_back({133 + 2 * (c * 2 + r), 513 + 107 * c, 437 + 74 * r});
        cells.push_back({153 + 2 * c, 513 + 107 * c, 622});
        cells.push_back({163 + 2 * c, 513 + 107 * c, 733});
    }
    for (const Cell& cell : cells) {
        const PanelInfo* panel = layout.panelOf(cell.id);
        ASSERT_NE(panel, nullptr) << "id " << cell.id;
        EXPECT_GE(panel->box.x0, cell.x) << "id " << cell.id;
        EXPECT_LE(panel->box.x1, cell.x + 64) << "id " << cell.id;
        EXPECT_GT(panel->box.y0, cell.itemBottom) << "id " << cell.id;
        EXPECT_LE(panel->box.y0, cell.itemBottom + 3) << "id " << cell.id;
    }
}

TEST(TramovaLayout, RangesAndStartValues) {
    REQUIRE_GL_CONTEXT();
    struct Case { int id; float lo, hi, start; };
    std::vector<Case> cases = {
        {173, 0, 10, 1},   {177, 0, 10, 1},  {174, 0, 5, 1},      {178, 0, 5, 1},
        {175, 0, 1, 1},    {179, 0, 1, 1},   {180, 0, 6, 1},      {182, 0, 100, 100},
        {185, 0, 100, 100}, {183, 0, 1, 0.5f}, {186, 0, 1, 0.5f}, {188, 0, 100, 100},
        {190, 0, 100, 0},
    };
    for (int id = 93; id <= 171; id += 2)
        cases.push_back({id, 0, 1, 0});
    for (const char* file : {"gui_TR_Port.xml", "gui_TR_Eng.xml"}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        for (const Case& c : cases) {
            const WidgetInfo* w = layout.widget(c.id);
            ASSERT_NE(w, nullptr) << "id " << c.id;
            EXPECT_LE(w->min, c.lo) << "id " << c.id;
            EXPECT_GE(w->max, c.hi) << "id " << c.id;
            const Announcement* a = layout.announced(c.id);
            ASSERT_NE(a, nullptr);
            EXPECT_FLOAT_EQ(a->number, c.start) << "id " << c.id;
        }
        // The master volume re-applies every grid and row volume: it comes after them, so the
        // load ends with each player at its own start volume.
        auto order = [&](int id) {
            for (size_t i = 0; i < layout.announcements.size(); ++i)
                if (layout.announcements[i].id == id) return (int)i;
            return -1;
        };
        for (int id : {173, 177, 182, 185}) EXPECT_LT(order(id), order(188)) << "id " << id;
        EXPECT_EQ(layout.widget(173)->max, 10.0f);
        EXPECT_EQ(layout.widget(177)->max, 10.0f);
        EXPECT_EQ(layout.widget(180)->labels.size(), 7u);
    }
}

// ---------------------------------------------------------------------------
// The preferences screen.

TEST(PreferencesLayout, LanguageSwitchKeepsTheFilesLanguage) {
    REQUIRE_GL_CONTEXT();
    struct Case { const char* file; int language; };
    for (const Case& c : {Case{"gui_Pref_Port.xml", 0}, Case{"gui_Pref_Eng.xml", 1}}) {
        SCOPED_TRACE(c.file);
        const LoadedLayout& layout = load(c.file);
        ASSERT_TRUE(layout.loaded);
        const Announcement* a = layout.announced(195);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->task, SetInt);
        EXPECT_EQ((int)a->number, c.language);
        const WidgetInfo* w = layout.widget(195);
        EXPECT_EQ(w->min, 0.0f);
        EXPECT_EQ(w->max, 1.0f);
        EXPECT_EQ(w->labels.size(), 2u);
    }
}

TEST(PreferencesLayout, OutputSizeAndFullscreenSwitches) {
    REQUIRE_GL_CONTEXT();
    const std::vector<std::string> sizes = {"160 x 120", "240 x 180", "320 x 240", "480 x 360", "640 x 480",
                                            "800 x 600", "1024 x 768", "1280 x 720", "1600 x 600", "1920 x 1080",
                                            "2048 x 768", "1920 x 480", "2048 x 768", "1920 x 480", "2400 x 600",
                                            "3072 x 768"};
    for (const char* file : {"gui_Pref_Port.xml", "gui_Pref_Eng.xml"}) {
        SCOPED_TRACE(file);
        const LoadedLayout& layout = load(file);
        ASSERT_TRUE(layout.loaded);
        const WidgetInfo* output = layout.widget(196);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->min, 0.0f);
        EXPECT_EQ(output->max, 15.0f);
        EXPECT_EQ(output->labels, sizes);
        EXPECT_EQ((int)layout.announced(196)->number, 4);  // 640 x 480, the set-up size
        const WidgetInfo* fullscreen = layout.widget(197);
        ASSERT_NE(fullscreen, nullptr);
        EXPECT_EQ(fullscreen->min, 0.0f);
        EXPECT_EQ(fullscreen->max, 1.0f);
        EXPECT_EQ((int)layout.announced(197)->number, 0);
    }
}

// ---------------------------------------------------------------------------
// The set-up layout and what all seven files share.

TEST(SetUpLayout, BindsNothingAndStaysInactive) {
    REQUIRE_GL_CONTEXT();
    const LoadedLayout& layout = load("ofxGui.xml");
    ASSERT_TRUE(layout.loaded);
    EXPECT_FALSE(layout.active);
    EXPECT_TRUE(layout.panels.empty());
    EXPECT_TRUE(layout.announcements.empty());
}

// The style every file carries, as the GUI reads it.
TEST(AllLayouts, ShareOneLegibleStyle) {
    REQUIRE_GL_CONTEXT();
    ofxGuiContext* context = ofxGuiContext::getContext();
    for (const std::string& name : layoutNames()) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(load(name).loaded);
    }
    // After the loads the context holds the style of the last file; every file holds the same.
    EXPECT_EQ(context->paramFontFile, "automat.ttf");
    EXPECT_EQ(context->headFontFile, "verdana.ttf");
    EXPECT_GE(context->paramSize, 6);
    EXPECT_GE(context->paramHeight, context->paramSize + 2);
    EXPECT_GE(context->headHeight, context->headSize);
    // Light text on a dark, nearly opaque cover.
    auto luminance = [](const GuiRGBA& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    EXPECT_LT(luminance(context->coverColor), 0.2f);
    EXPECT_GT(context->coverColor.a, 0.7f);
    EXPECT_GT(luminance(context->textColor) - luminance(context->coverColor), 0.6f);
    EXPECT_GT(context->textColor.a, 0.9f);
}

// ---------------------------------------------------------------------------
// The files as text (TinyXML directly): structure the GUI does not keep.

std::string elementText(const TiXmlElement* e) {
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

TEST(LayoutFiles, OneUiOneStyleTheSameInAllSeven) {
    std::string firstStyle;
    for (const std::string& name : layoutNames()) {
        SCOPED_TRACE(name);
        TiXmlDocument doc;
        ASSERT_TRUE(doc.Parse(readFile(sourceData(name)).c_str()) != nullptr || !doc.Error()) << doc.ErrorDesc();
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
        int uis = 0;
        for (const TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) uis += e->ValueStr() == "UI";
        ASSERT_EQ(uis, 1);
        const TiXmlElement* ui = doc.FirstChildElement("UI");
        int styles = 0;
        std::string style;
        for (const TiXmlElement* s = ui->FirstChildElement("STYLE"); s; s = s->NextSiblingElement("STYLE")) {
            ++styles;
            for (const TiXmlElement* key = s->FirstChildElement(); key; key = key->NextSiblingElement())
                style += key->ValueStr() + "=" + elementText(key) + ";";
        }
        EXPECT_EQ(styles, 1);
        if (firstStyle.empty()) firstStyle = style;
        EXPECT_EQ(style, firstStyle);
        EXPECT_EQ(elementText(ui->FirstChildElement("ISACTIVE")), name == "ofxGui.xml" ? "0" : "1");
    }
}

// Every widget element gives a positive size and a DISPLAY other than 0 (hexadecimal).
TEST(LayoutFiles, EveryWidgetHasSizeAndDecimalDisplay) {
    for (const std::string& name : layoutNames()) {
        SCOPED_TRACE(name);
        TiXmlDocument doc;
        doc.Parse(readFile(sourceData(name)).c_str());
        ASSERT_FALSE(doc.Error());
        const TiXmlElement* ui = doc.FirstChildElement("UI");
        for (const TiXmlElement* p = ui->FirstChildElement("OBJECT"); p; p = p->NextSiblingElement("OBJECT")) {
            EXPECT_EQ(elementText(p->FirstChildElement("TYPE")), "PANEL");
            for (const TiXmlElement* w = p->FirstChildElement("OBJECT"); w; w = w->NextSiblingElement("OBJECT")) {
                std::string id = elementText(w->FirstChildElement("ID"));
                SCOPED_TRACE("id " + id);
                EXPECT_GT(std::atoi(elementText(w->FirstChildElement("WIDTH")).c_str()), 0);
                EXPECT_GT(std::atoi(elementText(w->FirstChildElement("HEIGHT")).c_str()), 0);
                std::string display = elementText(w->FirstChildElement("DISPLAY"));
                EXPECT_FALSE(display.empty());
                EXPECT_NE(std::strtol(display.c_str(), nullptr, 0), 0);
            }
        }
    }
}

// Labels are Latin-1 bytes (one glyph per byte), declared as such, with no UTF-8 sequences,
// and the GUI keeps those bytes as they are.
TEST(LayoutFiles, LabelsAreLatin1) {
    for (const std::string& name : layoutNames()) {
        SCOPED_TRACE(name);
        const std::string text = readFile(sourceData(name));
        bool high = false;
        for (size_t i = 0; i < text.size(); ++i) {
            unsigned char c = (unsigned char)text[i];
            EXPECT_TRUE(c >= 32 || c == '\n' || c == '\t') << "control byte at " << i;
            if (c < 0x80) continue;
            high = true;
            EXPECT_GE(c, 0xA0) << "byte " << (int)c << " at " << i << " draws no Latin-1 letter";
            if (i + 1 < text.size()) {
                unsigned char next = (unsigned char)text[i + 1];
                EXPECT_FALSE(c >= 0xC2 && c <= 0xF4 && next >= 0x80 && next <= 0xBF) << "UTF-8 sequence at " << i;
            }
        }
        if (high) {
            EXPECT_NE(text.find("encoding=\"ISO-8859-1\""), std::string::npos);
        }
    }
}

TEST(LayoutFiles, GuiKeepsLatin1Bytes) {
    REQUIRE_GL_CONTEXT();
    const LoadedLayout& layout = load("gui_Pref_Port.xml");
    ASSERT_TRUE(layout.loaded);
    ASSERT_EQ(layout.panels.size(), 1u);
    EXPECT_EQ(layout.panels[0].name, "Prefer\xEAncias");
    const WidgetInfo* language = layout.widget(195);
    ASSERT_NE(language, nullptr);
    EXPECT_EQ(language->labels.at(0), "portugu\xEAs");
}

// The first line in which two texts differ, with its number; empty when they are equal.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1;; ++line) {
        bool moreLeft = (bool)std::getline(left, l);
        bool moreRight = (bool)std::getline(right, r);
        if (!moreLeft && !moreRight) return "";
        if (moreLeft != moreRight || l != r) return "line " + std::to_string(line) + ": " + l + " | " + r;
    }
}

// The committed files are what the generator writes (the two languages come from one table).
TEST(LayoutFiles, MatchTheGenerator) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 not available";
    char pattern[] = "/tmp/ondaluz_layout_gen_XXXXXX";
    const char* dir = mkdtemp(pattern);
    ASSERT_NE(dir, nullptr);
    std::string command = std::string("python3 ") + ONDALUZ_SOURCE_DIR + "/tools/make_layouts.py " + dir;
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const std::string& name : layoutNames()) {
        SCOPED_TRACE(name);
        EXPECT_EQ(firstDifference(readFile(std::string(dir) + "/" + name), readFile(sourceData(name))), "")
            << "data/" << name << " differs from tools/make_layouts.py's output";
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace

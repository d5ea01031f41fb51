// Layouts and styles a performer should be told about: refused layout files (missing, a folder,
// a FIFO, broken) each give one line naming the file, a huge font size is built at the largest
// size, and fonts that cannot draw say so once per font rather than every frame.
#include "bounded_load.h"
#include "gui_test_helpers.h"

using namespace guitest;

namespace {

// One panel with a named slider: the title uses the head font, the slider's name the parameter font.
const char* kPanel =
    "<OBJECT><TYPE>PANEL</TYPE><NAME>title</NAME><LEFT>10</LEFT><TOP>10</TOP><BORDER>2</BORDER>"
    "<OBJECT><ID>7</ID><TYPE>SLIDER</TYPE><NAME>level</NAME><WIDTH>80</WIDTH><HEIGHT>20</HEIGHT>"
    "<MAX>1</MAX><VALUE>1</VALUE></OBJECT></OBJECT>";

int countOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
}

class BadInputTest : public DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        ASSERT_TRUE(hasFont);
    }
    // Writes data/name and returns the name as the program passes it.
    std::string dataLayout(const std::string& name, const std::string& content) {
        writeFile(scratch + "/data/" + name, content);
        return name;
    }
    // Loads a layout and returns what it printed.
    std::string loadPrinting(const std::string& name, bool& loaded) {
        testing::internal::CaptureStdout();
        loaded = gui->loadLayout(name);
        return testing::internal::GetCapturedStdout();
    }
};

// Each refused layout prints one line naming the file in the data folder; the panels, the style
// and the file name of the last good load stay, and so does its document when the file could not
// be read at all (missing, a folder, a FIFO, which is refused at once rather than waited on).
TEST_F(BadInputTest, RefusedLayoutsPrintOneLineNamingTheFile) {
    const std::string good = dataLayout("good.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADSIZE>14</HEADSIZE>"
                                                                "</STYLE>") + kPanel + "</UI>");
    ASSERT_EQ(mkdir((scratch + "/data/folder.xml").c_str(), 0755), 0);
    ASSERT_TRUE(boundedload::makeFifo(scratch + "/data/fifo.xml"));
    struct Case {
        std::string name;
        bool keepsDocument;  // the previous document is still the one held
    };
    const Case cases[] = {
        {"ofxGui_missing.xml", true},
        {"folder.xml", true},
        {"fifo.xml", true},
        {dataLayout("empty.xml", ""), false},
        {dataLayout("malformed.xml", "<UI><OBJECT></UI>"), false},
        {dataLayout("no_ui.xml", "<OTHER/>"), false},
        {dataLayout("two_ui.xml", "<UI/><UI/>"), false},
    };
    for (const Case& c : cases) {
        bool loaded = false;
        ASSERT_TRUE(loadPrinting(good, loaded).empty());
        ASSERT_TRUE(loaded);
        ofxGuiPanel* panel = gui->panels[0];
        std::string output;
        loaded = true;
        ASSERT_TRUE(boundedload::returnsWithin(scratch + "/data/" + c.name, 3.0,
                                               [&] { output = loadPrinting(c.name, loaded); }))
            << c.name;
        EXPECT_FALSE(loaded) << c.name;
        EXPECT_EQ(countOf(output, "\n"), 1) << c.name << ": " << output;
        EXPECT_EQ(output.rfind("OF_ERROR: ofxGui: ", 0), 0u) << c.name << ": " << output;
        EXPECT_NE(output.find(" data/" + c.name), std::string::npos) << c.name << ": " << output;
        ASSERT_EQ(gui->panels.size(), 1u) << c.name;
        EXPECT_EQ(gui->panels[0], panel) << c.name;
        EXPECT_EQ(gui->context->headSize, 14) << c.name;
        EXPECT_EQ(gui->context->layoutFileName, good) << c.name;
        EXPECT_EQ(gui->context->xml.countTags("UI") == 1 && gui->context->xml.tagExists("UI:STYLE"), c.keepsDocument)
            << c.name;
    }
}

// PARAMSIZE 5000 once took 90 s and 6 GB: the layout's number stays, the font is built at 512
// points, and each capped font says so in one line.
TEST_F(BadInputTest, HugeFontSizesAreBuiltAtTheLargestSize) {
    std::string name = dataLayout("huge.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADSIZE>20000</HEADSIZE>"
                                                          "<PARAMSIZE>5000</PARAMSIZE></STYLE>") + kPanel + "</UI>");
    bool loaded = false;
    std::string output = loadPrinting(name, loaded);
    ASSERT_TRUE(loaded);
    ofxGuiContext* context = gui->context;
    EXPECT_EQ(context->paramSize, 5000);
    EXPECT_EQ(context->headSize, 20000);
    ASSERT_TRUE(context->paramFont.isLoaded());
    ASSERT_TRUE(context->headFont.isLoaded());
    EXPECT_EQ(context->paramFont.fontSize, ofTrueTypeFont::maxFontSize);
    EXPECT_EQ(context->headFont.fontSize, ofTrueTypeFont::maxFontSize);
    ofTrueTypeFont largest;
    largest.loadFont("automat.ttf", ofTrueTypeFont::maxFontSize);
    EXPECT_EQ(context->paramFont.lineHeight, largest.lineHeight);
    EXPECT_EQ(context->headFont.lineHeight, largest.lineHeight);
    EXPECT_EQ(countOf(output, "\n"), 2) << output;
    EXPECT_EQ(countOf(output, "OF_WARNING: ofTrueTypeFont: data/automat.ttf asked at size 5000, built at 512"), 1) << output;
    EXPECT_EQ(countOf(output, "OF_WARNING: ofTrueTypeFont: data/verdana.ttf asked at size 20000, built at 512"), 1) << output;
    ASSERT_EQ(gui->panels.size(), 1u);
}

// A panel drawn every frame with fonts that did not load: one "cannot draw" line per font, not
// one per frame, until the fonts are loaded again by the next layout.
TEST_F(BadInputTest, FontsThatCannotDrawSayItOncePerFont) {
    std::string name = dataLayout("nofont.xml", std::string("<UI><ISACTIVE>1</ISACTIVE><STYLE><HEADFONT>missing_head.ttf"
                                                            "</HEADFONT><PARAMFONT>missing_param.ttf</PARAMFONT>"
                                                            "</STYLE>") + kPanel + "</UI>");
    bool loaded = false;
    loadPrinting(name, loaded);
    ASSERT_TRUE(loaded);
    auto drawFrames = [&](int frames) {
        testing::internal::CaptureStdout();
        for (int frame = 0; frame < frames; ++frame) {
            gltest::beginDirectFrame();
            gui->draw();
        }
        return testing::internal::GetCapturedStdout();
    };
    std::string output = drawFrames(20);
    EXPECT_EQ(countOf(output, "\n"), 2) << output;
    EXPECT_EQ(countOf(output, "cannot draw"), 2) << output;
    EXPECT_EQ(countOf(output, "missing_head.ttf is not loaded"), 1) << output;
    EXPECT_EQ(countOf(output, "missing_param.ttf is not loaded"), 1) << output;
    EXPECT_EQ(drawFrames(20), "");
    loadPrinting(name, loaded);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(countOf(drawFrames(5), "cannot draw"), 2);
}

}  // namespace

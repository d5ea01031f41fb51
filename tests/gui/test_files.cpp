// The files chooser: listing with the suffix rules, the first selection, the drag index rule,
// the report on release and the rescan, on folders made for each test.
#include "gui_pixel_helpers.h"

#include <algorithm>
#include <cstdio>

using namespace guitest;

namespace {

class FilesTest : public GuiPixelTest {
protected:
    // Makes data/<folder> holding empty files (and sub-folders for names ending in '/').
    void makeFolder(const std::string& folder, const std::vector<std::string>& entries) {
        std::string path = scratch + "/data/" + folder;
        mkdir(path.c_str(), 0755);
        for (const std::string& entry : entries) {
            if (!entry.empty() && entry.back() == '/')
                mkdir((path + "/" + entry).c_str(), 0755);
            else
                writeFile(path + "/" + entry, "");
        }
    }
    // A FILES element over data/<subPath>.
    static std::string filesElement(const std::string& subPath, const std::string& suffix, int width = 100,
                                    const std::string& name = "") {
        return "<OBJECT><ID>90</ID><TYPE>FILES</TYPE><NAME>" + name + "</NAME><WIDTH>" + std::to_string(width) +
               "</WIDTH><HEIGHT>20</HEIGHT><SUBPATH>" + subPath + "</SUBPATH><SUFFIX>" + suffix +
               "</SUFFIX><VALUE>ignored.xml</VALUE></OBJECT>";
    }
    ofxGuiFiles* chooser() { return widgetAt<ofxGuiFiles>(gui, 0, 0); }
    void click(int x, int y) {
        gui->mousePressed(x, y, 0);
        gui->mouseReleased(x, y, 0);
    }
};

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(FilesTest, SuffixDecidesWhatIsListed) {
    makeFolder("list", {"a.xml", "B.XML", "xml", "a.xml.bak", ".hidden.xml", "sub/", "c.txt"});
    struct Case {
        const char* suffix;
        std::vector<std::string> listed;
    } cases[] = {
        {"xml", {"B.XML", "a.xml"}},
        {"*", {"B.XML", "a.xml", "a.xml.bak", "c.txt", "sub", "xml"}},
        {"", {}},
        {".xml", {}},
        {"TXT", {"c.txt"}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel(filesElement("list", c.suffix), 0, 0)) << c.suffix;
        ofxGuiFiles* files = chooser();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->type, kGuiTypeFiles);
        EXPECT_EQ(sorted(files->fileNames), c.listed) << "suffix " << c.suffix;
        EXPECT_EQ(files->fileCount, (int)c.listed.size()) << "suffix " << c.suffix;
    }
}

TEST_F(FilesTest, FirstSelectionIsTheLayoutBeingLoaded) {
    const std::string element = filesElement("", "xml");
    const std::string text = "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>" + element + "</OBJECT></UI>";
    for (const char* name : {"one.xml", "pick.xml", "zzz.xml"}) writeFile(scratch + "/data/" + name, text);
    for (const char* name : {"pick.xml", "zzz.xml", "one.xml"}) {
        events().clear();
        ASSERT_TRUE(gui->loadLayout(name)) << name;
        ofxGuiFiles* files = chooser();
        ASSERT_NE(files, nullptr);
        ASSERT_EQ(files->fileCount, 3);
        EXPECT_EQ(files->value, name);
        EXPECT_EQ(files->fileNames[(size_t)files->selectedIndex], name);
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(events()[0].task, SetString);
        EXPECT_EQ(events()[0].length, 8);
        EXPECT_EQ(events()[0].data, &files->value);  // a std::string owned by the chooser
        EXPECT_EQ(events()[0].text, name);
    }
    // A listing without the layout's name starts on its first entry.
    makeFolder("clips", {"x.xml", "y.xml"});
    writeFile(scratch + "/data/other.xml", "<UI><ISACTIVE>1</ISACTIVE><OBJECT><TYPE>PANEL</TYPE>" +
                                               filesElement("clips", "xml") + "</OBJECT></UI>");
    ASSERT_TRUE(gui->loadLayout("other.xml"));
    ASSERT_NE(chooser(), nullptr);
    EXPECT_EQ(chooser()->selectedIndex, 0);
    EXPECT_EQ(chooser()->value, chooser()->fileNames[0]);
}

TEST_F(FilesTest, DragSharesTheWidthEvenlyBetweenTheEntries) {
    makeFolder("five", {"f0.mov", "f1.mov", "f2.mov", "f3.mov", "f4.mov"});
    makeFolder("single", {"only.mov"});
    struct Case {
        const char* folder;
        int x;
        int index;
    } cases[] = {{"five", 0, 0},  {"five", 12, 0}, {"five", 13, 1},    {"five", 50, 2},   {"five", 100, 4},
                 {"five", 150, 4}, {"single", 0, 0}, {"single", 100, 0}, {"single", 60, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(loadPanel(filesElement(c.folder, "mov"), 0, 0));
        ofxGuiFiles* files = chooser();
        ASSERT_NE(files, nullptr);
        ASSERT_FLOAT_EQ(files->ctrlWidth, 100);
        gui->mousePressed(c.x < 100 ? c.x : 100, 10, 0);
        gui->mouseDragged(c.x, 300, 0);  // the vertical place does not matter
        EXPECT_EQ(files->selectedIndex, c.index) << c.folder << " x " << c.x;
        EXPECT_EQ(files->value, files->fileNames[(size_t)c.index]);
        gui->mouseReleased(c.x, 10, 0);
    }
}

TEST_F(FilesTest, ReleaseInsideReportsAndReleaseOutsideRestores) {
    makeFolder("five", {"f0.mov", "f1.mov", "f2.mov", "f3.mov", "f4.mov"});
    ASSERT_TRUE(loadPanel(filesElement("five", "mov"), 0, 0));
    ofxGuiFiles* files = chooser();
    ASSERT_NE(files, nullptr);
    const std::string first = files->value;

    // Press and release inside without moving: the entry under the pointer, even if already selected.
    events().clear();
    click(0, 10);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].text, first);

    // Press inside, drag to another entry, release outside: nothing sent, the name put back,
    // the dragged-to position kept.
    events().clear();
    gui->mousePressed(0, 10, 0);
    gui->mouseDragged(100, 10, 0);
    EXPECT_EQ(files->value, files->fileNames[4]);
    gui->mouseReleased(100, 40, 0);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(files->value, first);
    EXPECT_EQ(files->selectedIndex, 4);
    EXPECT_FALSE(files->mouseFocus);

    // A release inside after a drag reports the new entry through the chooser's own string.
    gui->mousePressed(50, 10, 0);
    gui->mouseReleased(50, 10, 0);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].text, files->fileNames[2]);
    EXPECT_EQ(events()[0].data, &files->value);
    // A release without a press inside is not taken.
    EXPECT_FALSE(files->mouseReleased(50, 10, 0));
}

TEST_F(FilesTest, RescanAndSelectionByNameFromTheApplication) {
    makeFolder("five", {"f0.mov", "f1.mov", "f2.mov", "f3.mov", "f4.mov"});
    ASSERT_TRUE(loadPanel(filesElement("five", "mov"), 0, 0));
    ofxGuiFiles* files = chooser();
    ASSERT_NE(files, nullptr);
    gui->mousePressed(100, 10, 0);  // the last entry
    gui->mouseReleased(100, 10, 0);
    const std::string last = files->value;
    events().clear();

    // A new file appears only after a rescan with a non-zero byte.
    writeFile(scratch + "/data/five/f5.mov", "");
    unsigned char no = 0, yes = 2;
    gui->setParameter(90, SetBool, &no, 1);
    EXPECT_EQ(files->fileCount, 5);
    gui->setParameter(90, SetBool, &yes, 1);
    EXPECT_EQ(files->fileCount, 6);
    EXPECT_EQ(files->fileNames.size(), 6u);

    // Entries vanish: the old index lies beyond the new count; nothing reads past the listing.
    for (int i = 0; i < 4; ++i) std::remove((scratch + "/data/five/f" + std::to_string(i) + ".mov").c_str());
    gui->setParameter(90, SetBool, &yes, 1);
    EXPECT_EQ(files->fileCount, 2);
    EXPECT_EQ(files->selectedIndex, 4);
    EXPECT_EQ(files->value, last);
    drawGui();  // the label shows 2/5
    gui->mousePressed(100, 10, 0);
    EXPECT_EQ(files->selectedIndex, 1);
    gui->mouseReleased(100, 10, 0);

    // Select by name, or the first entry for a name that is not listed.
    std::string wanted = files->fileNames[1];
    gui->setParameter(90, SetString, &wanted, 8);
    EXPECT_EQ(files->value, wanted);
    EXPECT_EQ(files->selectedIndex, 1);
    std::string unknown = "nothing.mov";
    gui->setParameter(90, SetString, &unknown, 8);
    EXPECT_EQ(files->selectedIndex, 0);
    EXPECT_EQ(files->value, files->fileNames[0]);
    float ignored = 1;
    EXPECT_TRUE(files->applyValue(90, SetFloat, &ignored, 4));
    EXPECT_FALSE(files->applyValue(91, SetBool, &yes, 1));

    // Every entry gone: the old name and index stay, and a click sends the old name again.
    const std::string kept = files->value;
    std::remove((scratch + "/data/five/f4.mov").c_str());
    std::remove((scratch + "/data/five/f5.mov").c_str());
    events().clear();
    gui->setParameter(90, SetBool, &yes, 1);
    EXPECT_EQ(files->fileCount, 0);
    EXPECT_EQ(files->value, kept);
    click(30, 10);
    ASSERT_EQ(events().size(), 1u);
    EXPECT_EQ(events()[0].text, kept);
}

TEST_F(FilesTest, EmptyOrMissingFolderGivesAnEmptyChooser) {
    makeFolder("empty", {});
    for (const char* folder : {"empty", "no_such_folder"}) {
        events().clear();
        ASSERT_TRUE(loadPanel(filesElement(folder, "mov"), 0, 0)) << folder;
        ofxGuiFiles* files = chooser();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->fileCount, 0);
        EXPECT_TRUE(files->fileNames.empty());
        EXPECT_EQ(files->selectedIndex, 0);
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(events()[0].text, "");
        gui->mousePressed(10, 10, 0);
        gui->mouseDragged(90, 10, 0);
        gui->mouseReleased(90, 10, 0);
        ASSERT_EQ(events().size(), 2u);
        EXPECT_EQ(events()[1].text, "");
        EXPECT_FLOAT_EQ(files->ctrlWidth, 100);
    }
}

TEST_F(FilesTest, WideNamesWidenTheBoxOnlyAtInit) {
    if (!hasFont) GTEST_SKIP() << "no DejaVu font installed";
    const std::string wide = "a_rather_long_clip_name_for_a_small_box.mov";
    makeFolder("wide", {"a.mov", wide});
    ASSERT_TRUE(loadPanel(filesElement("wide", "mov", 20), 0, 0, 3));
    ofxGuiFiles* files = chooser();
    ASSERT_NE(files, nullptr);
    float expected = (float)(int)(gui->context->paramFont.stringWidth(wide) + 0.5f);
    EXPECT_GT(expected, 20);
    EXPECT_FLOAT_EQ(files->ctrlWidth, expected);
    EXPECT_FLOAT_EQ(files->objWidth, expected);
    EXPECT_FLOAT_EQ(gui->panels[0]->objWidth, expected + 6);
    writeFile(scratch + "/data/wide/" + wide + wide, "");
    unsigned char yes = 1;
    gui->setParameter(90, SetBool, &yes, 1);
    EXPECT_EQ(files->fileCount, 3);
    EXPECT_FLOAT_EQ(files->ctrlWidth, expected);
}

}  // namespace

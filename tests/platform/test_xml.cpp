// The layout document store: value syntax, missing keys, navigation and the writer's format.
#include "bounded_load.h"
#include "ofxXmlSettings.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// mkdtemp fills in the six X characters in place, so the pattern has to be a writable array. When
// the folder cannot be made the result is an empty string, which SetUp turns into a test failure.
std::string scratchFolder() {
    char pattern[] = "/tmp/ondaluz_xml_XXXXXX";
    char* made = mkdtemp(pattern);
    return made ? std::string(made) : std::string();
}

// Truncation matters because loadBody writes the same doc.xml again for each case. The stream
// closes on return, so the text is flushed before a following loadFile opens the file.
void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// GoogleTest builds a new fixture for each test, so a test starts with its own folder and an xml
// with nothing loaded. State carries over only between the rounds of a loop inside one test.
class XmlTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratchFolder();
        ASSERT_FALSE(folder.empty());
    }
    // Loads a document holding <R>body</R> and enters R.
    void loadBody(const std::string& body) {
        std::string path = folder + "/doc.xml";
        writeFile(path, "<R>" + body + "</R>");
        // A load returns to the top of the document, so loops may call this repeatedly without
        // popping; otherwise the push below would look for an R inside R. A failed ASSERT here
        // leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(xml.loadFile(path));
        ASSERT_TRUE(xml.pushTag("R"));
    }
    std::string folder;
    ofxXmlSettings xml;
};

struct IntCase {
    const char* text;
    int expected;
};

// The prefix picks the base: "012" is octal, 1*8+2 = 10, and "0x0C" is 12. Reading stops at the
// first character that does not fit, so "12.5" gives 12. A value too large for int is clamped to
// 2147483647.
TEST_F(XmlTest, IntsReadAsStrtolBaseZero) {
    const IntCase cases[] = {
        {"12", 12}, {"010", 8}, {"0x10", 16}, {"0x0C", 12}, {"012", 10}, {"12.5", 12}, {"12px", 12},
        {"px12", 0}, {"-7", -7}, {"  42  ", 42}, {"10.000000", 10}, {"+3", 3}, {"99999999999", 2147483647},
    };
    for (const IntCase& c : cases) {
        loadBody(std::string("<K>") + c.text + "</K>");
        // No case expects -99, so a default returned by mistake shows up. Text without leading
        // digits, such as "px12", counts as present and reads as 0, not as the default.
        EXPECT_EQ(xml.getValue("K", -99), c.expected) << "text '" << c.text << "'";
    }
}

struct NumberCase {
    const char* text;
    double expected;
};

// The separator is the point alone: "2,5" stops at the comma and gives 2.0. Text that is no number
// gives 0.0, while the default is kept for keys without text.
TEST_F(XmlTest, NumbersReadAsStrtod) {
    const NumberCase cases[] = {
        {"12.5", 12.5}, {"-0.25", -0.25}, {"1e3", 1000.0}, {"3px", 3.0}, {"abc", 0.0}, {"10.000000", 10.0}, {".5", 0.5},
        {"2,5", 2.0},
    };
    for (const NumberCase& c : cases) {
        loadBody(std::string("<K>") + c.text + "</K>");
        EXPECT_DOUBLE_EQ(xml.getValue("K", -99.0), c.expected) << "text '" << c.text << "'";
    }
}

struct TextCase {
    const char* body;
    const char* expected;
};

// The default is returned unless the first matching element begins with text that is not blank: a
// leading comment hides the text after it, and a nested element's text is not taken. Names are
// case-sensitive, and of two equal keys the first wins.
TEST_F(XmlTest, TextIsDecodedTrimmedAndFolded) {
    const TextCase cases[] = {
        {"<K>  two\n      words  </K>", "two words"},
        {"<K>a\t\tb   c</K>", "a b c"},
        {"<K>fish &amp; chips &lt;3&gt;</K>", "fish & chips <3>"},
        {"<K>first</K><K>second</K>", "first"},
        {"<K></K>", "dflt"},
        {"<K>   \n  </K>", "dflt"},
        {"<K/>", "dflt"},
        {"<K><!-- note -->text</K>", "dflt"},
        {"<K><E>inner</E></K>", "dflt"},
        {"<L>other</L>", "dflt"},
        {"<k>case</k>", "dflt"},
    };
    for (const TextCase& c : cases) {
        loadBody(c.body);
        EXPECT_EQ(xml.getValue("K", std::string("dflt")), c.expected) << "body " << c.body;
    }
}

TEST_F(XmlTest, MissingIntAndNumberKeysTakeTheDefault) {
    loadBody("<E></E><W>  </W><C><!-- c --></C>");
    for (const char* key : {"E", "W", "C", "NONE"}) {
        EXPECT_EQ(xml.getValue(key, 17), 17) << key;
        EXPECT_DOUBLE_EQ(xml.getValue(key, 2.5), 2.5) << key;
    }
}

TEST_F(XmlTest, DeclarationAndCommentsAreIgnored) {
    std::string path = folder + "/decl.xml";
    writeFile(path, "<?xml version=\"1.0\"?>\n<!-- a layout -->\n<UI><ISACTIVE>1</ISACTIVE></UI>\n");
    ASSERT_TRUE(xml.loadFile(path));
    EXPECT_EQ(xml.countTags("UI"), 1);
    ASSERT_TRUE(xml.pushTag("UI"));
    EXPECT_EQ(xml.getValue("ISACTIVE", 0), 1);
}

TEST_F(XmlTest, LoadFailsOnMissingEmptyAndMalformedFiles) {
    EXPECT_FALSE(xml.loadFile(folder + "/nothing_here.xml"));
    writeFile(folder + "/empty.xml", "");
    EXPECT_FALSE(xml.loadFile(folder + "/empty.xml"));
    writeFile(folder + "/blank.xml", "   \n ");
    EXPECT_FALSE(xml.loadFile(folder + "/blank.xml"));
    // The end tag of UI arrives while OBJECT is still open, which makes the document malformed.
    writeFile(folder + "/broken.xml", "<UI><OBJECT></UI>");
    EXPECT_FALSE(xml.loadFile(folder + "/broken.xml"));
    EXPECT_EQ(xml.getPushLevel(), 0);
}

// A missing file, a folder and a FIFO in place of a layout: refused at once (a FIFO would wait
// for a writer), the previous document kept.
TEST_F(XmlTest, MissingOrNotRegularFileKeepsThePreviousDocumentAndReturnsToItsTop) {
    ASSERT_EQ(mkdir((folder + "/folder.xml").c_str(), 0700), 0);
    ASSERT_TRUE(boundedload::makeFifo(folder + "/fifo.xml"));
    for (const char* name : {"missing.xml", "fifo.xml", "folder.xml"}) {
        // Each round starts again one level deep with K = 5, so the checks below can see both the
        // kept document and the return to level 0.
        loadBody("<K>5</K>");
        EXPECT_EQ(xml.getPushLevel(), 1);
        std::string path = folder + "/" + name;
        // Starts as true so that only a loadFile that really returned false can satisfy the check
        // after the call.
        bool loaded = true;
        ASSERT_TRUE(boundedload::returnsWithin(path, 3.0, [&] { loaded = xml.loadFile(path); })) << name;
        EXPECT_FALSE(loaded) << name;
        EXPECT_EQ(xml.getPushLevel(), 0) << name;
        EXPECT_EQ(xml.countTags("R"), 1) << name;
        ASSERT_TRUE(xml.pushTag("R")) << name;
        EXPECT_EQ(xml.getValue("K", 0), 5) << name;
        xml.popTag();
    }
}

TEST_F(XmlTest, PushPopAndCountNavigateSiblingsByIndex) {
    loadBody("<O><ID>1</ID></O><O><ID>2</ID><S/><S/></O><X/>");
    EXPECT_EQ(xml.countTags("O"), 2);
    EXPECT_EQ(xml.countTags("X"), 1);
    EXPECT_EQ(xml.countTags("Y"), 0);
    // Indices count from 0 among siblings of the same name, so 1 is the second O, the one holding
    // ID 2 and two S elements.
    ASSERT_TRUE(xml.pushTag("O", 1));
    EXPECT_EQ(xml.getPushLevel(), 2);
    EXPECT_EQ(xml.getValue("ID", 0), 2);
    EXPECT_EQ(xml.countTags("S"), 2);
    // popTag returns the level it arrives at, here 2 - 1 = 1. The failed push that follows must
    // leave that level unchanged.
    EXPECT_EQ(xml.popTag(), 1);
    EXPECT_FALSE(xml.pushTag("O", 2));
    EXPECT_EQ(xml.getPushLevel(), 1);
    // The last argument chooses which O the path goes through, and the current level does not
    // move.
    EXPECT_EQ(xml.getValue("O:ID", 0, 1), 2);
    EXPECT_EQ(xml.getValue("O:ID", 0, 0), 1);
    xml.popTag();
    EXPECT_EQ(xml.popTag(), 0);  // never below the top
}

TEST_F(XmlTest, RelativeNamesResolveInTheDataFolder) {
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(mkdir((folder + "/data").c_str(), 0755), 0);
    writeFile(folder + "/data/rel.xml", "<UI><V>3</V></UI>");
    ASSERT_EQ(chdir(folder.c_str()), 0);
    bool loaded = xml.loadFile("rel.xml");
    // Drops the loaded document, so the saved file can hold only what is built from here on.
    xml.clear();
    int index = xml.addTag("UI");
    xml.setValue("UI:V", 4, index);
    bool saved = xml.saveFile("out.xml");
    // The working directory belongs to the whole process, so it is restored before the results are
    // checked; they wait in loaded and saved until then.
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(saved);
    EXPECT_EQ(readFile(folder + "/data/out.xml"), "<UI>\n    <V>4</V>\n</UI>\n");
}

// An element with nothing in it is written as <OBJECT />, but one set to an empty string keeps
// both tags, as NAME does. Doubles get six decimals, so 10.0 becomes 10.000000, while ints get
// none.
TEST_F(XmlTest, WriterUsesFourBlankIndentAndOneLineTextElements) {
    int ui = xml.addTag("UI");
    EXPECT_EQ(ui, 0);
    xml.setValue("UI:VERSION", std::string("0.10"), ui);
    xml.setValue("UI:ISACTIVE", 1, ui);
    ASSERT_TRUE(xml.pushTag("UI", ui));
    EXPECT_EQ(xml.addTag("OBJECT"), 0);
    // addTag returns the new element's index among its namesakes, and the setValue calls below
    // need it to reach the second OBJECT instead of the first.
    int second = xml.addTag("OBJECT");
    EXPECT_EQ(second, 1);
    xml.setValue("OBJECT:ID", 7, second);
    xml.setValue("OBJECT:NAME", std::string(""), second);
    xml.setValue("OBJECT:LEFT", 10.0, second);
    xml.setValue("OBJECT:MIN", -0.5, second);
    xml.setValue("OBJECT:TEXT", std::string("a & b"), second);
    xml.setValue("OBJECT:ID", 8, second);  // replaces, keeps its place
    xml.popTag();
    std::string path = folder + "/written.xml";
    ASSERT_TRUE(xml.saveFile(path));
    EXPECT_EQ(readFile(path),
              "<UI>\n"
              "    <VERSION>0.10</VERSION>\n"
              "    <ISACTIVE>1</ISACTIVE>\n"
              "    <OBJECT />\n"
              "    <OBJECT>\n"
              "        <ID>8</ID>\n"
              "        <NAME></NAME>\n"
              "        <LEFT>10.000000</LEFT>\n"
              "        <MIN>-0.500000</MIN>\n"
              "        <TEXT>a &amp; b</TEXT>\n"
              "    </OBJECT>\n"
              "</UI>\n");
}

TEST_F(XmlTest, TextBytesBeyondAsciiAreWrittenAndReadBackUnchanged) {
    // These are single bytes above 0x7F that do not form valid UTF-8, so any re-encoding would
    // change them. A hex escape swallows every hex digit after it, so take care when editing the
    // letters that follow one.
    const std::string label = "Prefer\xEAncias a\xE7\xE3o";
    int ui = xml.addTag("UI");
    xml.setValue("UI:NAME", label, ui);
    std::string path = folder + "/bytes.xml";
    ASSERT_TRUE(xml.saveFile(path));
    EXPECT_EQ(readFile(path), "<UI>\n    <NAME>" + label + "</NAME>\n</UI>\n");
    // A second object makes the value come from the file and not from the document still held in
    // xml.
    ofxXmlSettings again;
    ASSERT_TRUE(again.loadFile(path));
    ASSERT_TRUE(again.pushTag("UI"));
    EXPECT_EQ(again.getValue("NAME", std::string()), label);
}

// Inside R the call removes A and B but leaves R itself; at the top it removes R.
TEST_F(XmlTest, ClearLevelEmptiesTheCurrentElement) {
    loadBody("<A>1</A><B>2</B>");
    xml.clearLevel();
    EXPECT_EQ(xml.countTags("A"), 0);
    xml.popTag();
    EXPECT_EQ(xml.countTags("R"), 1);
    xml.clearLevel();
    EXPECT_EQ(xml.countTags("R"), 0);
}

// Sets a locale whose decimal separator is a comma: an installed one, or one compiled into
// the scratch folder from the system's locale sources. False when neither is possible.
bool setCommaLocale(const std::string& folder) {
    for (const char* name : {"pt_BR.UTF-8", "pt_PT.UTF-8", "de_DE.UTF-8", "pt_BR.utf8", "de_DE.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) return true;
    }
    std::string command = "localedef -i pt_BR -f UTF-8 " + folder + "/pt_BR.UTF-8 >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    // The C library searches LOCPATH when setlocale runs, so it must be set first. Once loaded,
    // the locale stays in force after the variable is removed.
    setenv("LOCPATH", folder.c_str(), 1);
    bool set = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    return set;
}

TEST_F(XmlTest, NumbersIgnoreTheProcessLocale) {
    if (!setCommaLocale(folder)) GTEST_SKIP() << "no locale with a decimal comma available";
    // Proves the comma is really in force, since the test would otherwise pass without testing
    // anything.
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    loadBody("<K>12.5</K>");
    double read = xml.getValue("K", 0.0);
    xml.setValue("W", 0.25);
    std::string written = xml.getValue("W", std::string());
    // The locale is process-wide, so it goes back to "C" before the checks. Under the comma locale
    // a plain strtod would read "12.5" as 12, and printf would write "0,250000".
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_DOUBLE_EQ(read, 12.5);
    EXPECT_EQ(written, "0.250000");
}

}  // namespace

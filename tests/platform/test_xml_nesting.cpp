// How deep a text's elements nest as the parser would build them, which decides whether a
// document is parsed at all: markup that holds no elements must not count, and must not hide
// elements that do.
#include "ofxXmlSettings.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// The deepest element TinyXML actually builds from a text (as far as it parses it).
int builtDepth(const TiXmlNode* node) {
    int deepest = 0;
    for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
        if (child->ToElement()) deepest = std::max(deepest, 1 + builtDepth(child));
    return deepest;
}

std::string repeated(const std::string& part, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += part;
    return text;
}

TEST(XmlNesting, CountsOnlyTheElementsTheParserBuilds) {
    struct Case {
        const char* label;
        std::string text;
        int depth;
    } cases[] = {
        {"plain", "<a><b><c>x</c></b><b/></a>", 3},
        {"empty elements", "<a><b/><b /><b x='1'/></a>", 2},
        {"siblings", "<a><b></b><b><c></c></b></a>", 3},
        {"comment", "<a><!-- <b><c><d> --></a>", 1},
        {"comment hiding a close", "<a><!-- </a> --><b><c/></b></a>", 3},
        {"cdata", "<a><![CDATA[<b><c><d>]]></a>", 1},
        {"declaration", "<?xml version=\"1.0\"?><a><b/></a>", 2},
        {"declaration with '>' in its version", "<?xml version=\"1>\" ?><a></a>", 1},
        {"declaration's other words end at '>'", "<?xml foo=\"a><b><c>\" ?>", 2},
        {"processing instruction ends at '>'", "<?pi <b>?><a><b></b></a>", 2},
        {"doctype", "<!DOCTYPE a><a><b></b></a>", 2},
        {"quoted '>' and '/>' in attributes", "<a x=\"/>\" y='>'><b/></a>", 2},
        {"a lone '<' in text reads up to the next '>'", "<a>1 < 2 <b></b></a>", 1},
        {"end tags beyond the top", "</a></a><a><b></b></a>", 2},
        {"unclosed start tag", "<a><b", 2},
        {"unclosed comment", "<a><!-- <b><c>", 1},
        {"deep: counting stops past the limit", repeated("<g>", 100) + repeated("</g>", 100), 65},
        {"deep ending in an empty element", repeated("<g>", 63) + "<e/>" + repeated("</g>", 63), 64},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ofxXmlSettings::nestingDepth(c.text, 64), c.depth) << c.label;
        // Never less than what the parser builds, or a deep file could slip through.
        TiXmlDocument doc;
        doc.Parse(c.text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
        if (c.depth <= 64) {
            EXPECT_LE(builtDepth(&doc), c.depth) << c.label;
        }
    }
}

// A document one level deeper than the limit is refused unparsed; one at the limit is read.
TEST(XmlNesting, LoadFileRefusesDocumentsBeyondTheLimit) {
    char pattern[] = "/tmp/ondaluz_nesting_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string path = std::string(pattern) + "/deep.xml";
    for (int depth : {kXmlMaxNesting, kXmlMaxNesting + 1, 200000}) {
        {
            std::ofstream out(path, std::ios::trunc);
            out << repeated("<g>", depth - 1) << "<v>5</v>" << repeated("</g>", depth - 1);
        }
        ofxXmlSettings xml;
        const bool refused = depth > kXmlMaxNesting;
        EXPECT_EQ(xml.loadFile(path), !refused) << depth;
        EXPECT_EQ(xml.refusedForNesting, refused) << depth;
        EXPECT_EQ(xml.countTags("g"), refused ? 0 : 1) << depth;
    }
    unlink(path.c_str());
    rmdir(pattern);
}

}  // namespace

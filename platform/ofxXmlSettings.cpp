// The XML document behind the layout files: TinyXML underneath, values read and written
// in the layout syntax (ints by strtol base 0, numbers by strtod, folded text), always in
// the C locale whatever the process locale is.
#include "ofxXmlSettings.h"
#include "ofConstants.h"
#include "ofUtils.h"

#include <tinyxml.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <locale.h>
#include <sstream>

namespace {

// The one C locale object used for every number conversion.
locale_t cLocale() {
    // Created on the first call and kept for the life of the process, so callers must not free it.
    static locale_t loc = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    return loc;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Leading and trailing white space removed, every inner run reduced to one blank.
std::string foldWhiteSpace(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool pendingBlank = false;
    for (char c : text) {
        if (isBlank(c)) {
            // A blank is noted, not written, until another character follows. Leading blanks find
            // out empty and trailing ones are never written: "  a \n b " becomes "a b".
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

// Splits "A:B:C" into its names.
std::vector<std::string> splitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(path);
    while (std::getline(in, part, ':')) parts.push_back(part);
    // getline yields nothing for an empty path; one empty name keeps parts.back() valid for the
    // callers. A trailing colon adds no name, so "A:" is just "A".
    if (parts.empty()) parts.push_back(std::string());
    return parts;
}

// The which-th child element named name of parent, or null.
TiXmlElement* childElement(TiXmlNode* parent, const std::string& name, int which) {
    // which counts from 0 among same-named siblings; a negative one finds nothing.
    if (!parent || which < 0) return nullptr;
    int index = 0;
    for (TiXmlElement* e = parent->FirstChildElement(name); e; e = e->NextSiblingElement(name)) {
        if (index == which) return e;
        ++index;
    }
    return nullptr;
}

std::string formatWithCLocale(const char* format, double value) {
    // Large enough for the longest "%f" result: a sign, 309 digits, the point and 6 decimals make
    // 317 characters.
    char buffer[512];
    // snprintf takes no locale argument, so the calling thread's locale is switched and put back;
    // under a decimal-comma locale 0.5 would otherwise be written "0,500000".
    locale_t previous = uselocale(cLocale());
    std::snprintf(buffer, sizeof buffer, format, value);
    uselocale(previous);
    return buffer;
}

// Whether the text holds prefix at `at` (lower-case prefix when ignoring case).
bool startsWith(const std::string& text, size_t at, const char* prefix, bool ignoreCase = false) {
    for (size_t k = 0; prefix[k]; ++k) {
        if (at + k >= text.size()) return false;
        char c = text[at + k];
        if (ignoreCase) c = (char)std::tolower((unsigned char)c);
        if (c != prefix[k]) return false;
    }
    return true;
}

// The position after the first `terminator` from `at`, or the end of the text.
size_t after(const std::string& text, size_t at, const char* terminator) {
    size_t found = text.find(terminator, at);
    return found == std::string::npos ? text.size() : found + std::strlen(terminator);
}

// The position after a quoted value starting at `at` (its quote), or the end of the text.
size_t afterQuoted(const std::string& text, size_t at) {
    size_t close = text.find(text[at], at + 1);
    return close == std::string::npos ? text.size() : close + 1;
}

bool isNameStart(char c) { return (unsigned char)c >= 127 || std::isalpha((unsigned char)c) || c == '_'; }

// An XML declaration from its "<?xml": TinyXML reads its version, encoding and standalone values
// as attributes (a quoted value may hold '>') and steps over anything else up to a blank or '>'.
size_t afterDeclaration(const std::string& text, size_t at) {
    size_t i = at + 5;
    while (i < text.size()) {
        if (text[i] == '>') return i + 1;
        while (i < text.size() && isBlank(text[i])) ++i;
        if (startsWith(text, i, "version", true) || startsWith(text, i, "encoding", true) ||
            startsWith(text, i, "standalone", true)) {
            while (i < text.size() && !isBlank(text[i]) && text[i] != '=' && text[i] != '>') ++i;
            while (i < text.size() && isBlank(text[i])) ++i;
            if (i < text.size() && text[i] == '=') ++i;
            while (i < text.size() && isBlank(text[i])) ++i;
            if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
                i = afterQuoted(text, i);
                continue;
            }
        }
        while (i < text.size() && text[i] != '>' && !isBlank(text[i])) ++i;
    }
    return i;
}

// A start tag from its '<': quoted attribute values may hold '>' and "/>". Sets `empty` for "<a/>".
size_t afterStartTag(const std::string& text, size_t at, bool& empty) {
    char previous = 0;
    for (size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            i = afterQuoted(text, i) - 1;
            previous = c;
        } else if (c == '>') {
            empty = previous == '/';
            return i + 1;
        } else {
            previous = c;
        }
    }
    empty = true;  // never closed: TinyXML builds nothing below it
    return text.size();
}

}  // namespace

int ofxXmlSettings::nestingDepth(const std::string& text, int limit) {
    int depth = 0, deepest = 0;
    size_t i = 0;
    while (i < text.size() && deepest <= limit) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // The markup kinds in the order TinyXML tells them apart.
        if (startsWith(text, i, "<?xml", true)) {
            i = afterDeclaration(text, i);
        } else if (startsWith(text, i, "<!--")) {
            i = after(text, i + 4, "-->");
        } else if (startsWith(text, i, "<![CDATA[")) {
            i = after(text, i + 9, "]]>");
        } else if (startsWith(text, i, "</")) {
            if (depth > 0) --depth;
            i = after(text, i + 2, ">");
        } else if (i + 1 < text.size() && isNameStart(text[i + 1])) {
            bool empty = false;
            i = afterStartTag(text, i, empty);
            if (empty) {
                if (depth + 1 > deepest) deepest = depth + 1;  // the parser still enters it
            } else if (++depth > deepest) {
                deepest = depth;
            }
        } else {
            i = after(text, i + 1, ">");  // "<!DOCTYPE", other "<?", a lone '<': read up to '>'
        }
    }
    return deepest;
}

// The document is the bottom of the stack and stays there, so levels.back() can be used without a
// check.
ofxXmlSettings::ofxXmlSettings() : doc(new TiXmlDocument()) { levels.push_back(doc); }

ofxXmlSettings::~ofxXmlSettings() { delete doc; }

void ofxXmlSettings::clear() {
    lastPushed = LastPushed();
    doc->Clear();
    levels.assign(1, doc);
}

bool ofxXmlSettings::loadFile(const std::string& fileName) {
    refusedForNesting = false;
    std::string path = ofToDataPath(fileName);
    // Only a regular file is opened: a FIFO would wait for a writer, and a folder opens but
    // cannot be read, which would otherwise empty the document.
    std::ifstream in;
    if (ofIsReadableRegularFile(path)) in.open(path, std::ios::binary);
    if (!in.is_open() || !in) {
        // The previous document stays; reading starts again at its top.
        levels.assign(1, doc);
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    clear();
    const std::string text = content.str();
    if (text.empty()) return false;
    // TinyXML parses nested elements by recursion: a deep enough file would overflow the stack.
    if (nestingDepth(text, kXmlMaxNesting) > kXmlMaxNesting) {
        refusedForNesting = true;
        return false;
    }
    doc->Parse(text.c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    if (doc->Error()) return false;
    return true;
}

bool ofxXmlSettings::saveFile(const std::string& fileName) {
    TiXmlPrinter printer;
    printer.SetIndent("    ");
    printer.SetLineBreak("\n");
    doc->Accept(&printer);
    // Opening empties an existing file, so the text is printed to memory beforehand.
    std::ofstream out(ofToDataPath(fileName), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << printer.Str();
    return (bool)out;
}

int ofxXmlSettings::countTags(const std::string& tag) {
    std::vector<std::string> parts = splitPath(tag);
    TiXmlNode* parent = levels.back();
    // The names before the last lead down through first children; the last one is counted. "A:B"
    // counts the B children of the first A.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        parent = childElement(parent, parts[i], 0);
        if (!parent) return 0;
    }
    int count = 0;
    for (TiXmlElement* e = parent->FirstChildElement(parts.back()); e; e = e->NextSiblingElement(parts.back())) ++count;
    return count;
}

TiXmlElement* ofxXmlSettings::siblingToPush(const std::string& tag, int which) {
    const LastPushed& last = lastPushed;
    if (last.element && last.parent == levels.back() && last.tag == tag) {
        if (which == last.which) return last.element;
        if (which == last.which + 1) return last.element->NextSiblingElement(tag);
    }
    return childElement(levels.back(), tag, which);
}

bool ofxXmlSettings::pushTag(const std::string& tag, int which) {
    TiXmlElement* e = siblingToPush(tag, which);
    lastPushed = e ? LastPushed{levels.back(), tag, which, e} : LastPushed();
    if (!e) {
        ofLog(OF_LOG_WARNING, "ofxXmlSettings: pushTag - <%s> tag not found", tag.c_str());
        return false;
    }
    levels.push_back(e);
    return true;
}

int ofxXmlSettings::popTag() {
    // The document is never popped; surplus calls simply return 0.
    if (levels.size() > 1) levels.pop_back();
    return getPushLevel();
}

int ofxXmlSettings::getPushLevel() const { return (int)levels.size() - 1; }

// The element a path names: `which` picks among the first name's siblings, later names take the first.
static TiXmlElement* findPath(TiXmlNode* current, const std::string& tag, int which) {
    std::vector<std::string> parts = splitPath(tag);
    TiXmlNode* node = current;
    TiXmlElement* e = nullptr;
    for (size_t i = 0; i < parts.size(); ++i) {
        // With "A:B" and which 2, this takes the third A and then its first B.
        e = childElement(node, parts[i], i == 0 ? which : 0);
        if (!e) return nullptr;
        node = e;
    }
    return e;
}

// The folded text of the element a path names; false when the key counts as missing.
static bool readText(TiXmlNode* current, const std::string& tag, int which, std::string& text) {
    TiXmlElement* e = findPath(current, tag, which);
    if (!e) return false;
    TiXmlNode* first = e->FirstChild();
    // Only the first child is looked at: an element that starts with a comment or a child element
    // counts as missing, even when text follows.
    if (!first || !first->ToText()) return false;
    text = foldWhiteSpace(first->ValueStr());
    // Text of nothing but white space folds to empty and also counts as missing.
    return !text.empty();
}

int ofxXmlSettings::getValue(const std::string& tag, int defaultValue, int which) {
    std::string text;
    if (!readText(levels.back(), tag, which, text)) return defaultValue;
    errno = 0;
    // Base 0 reads "0x10" as 16 and "010" as 8. Trailing letters are ignored, and text without a
    // number gives 0, not the default.
    long value = strtol_l(text.c_str(), nullptr, 0, cLocale());
    // Values beyond int are clamped rather than cut: "3000000000" gives INT_MAX.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return (int)value;
}

double ofxXmlSettings::getValue(const std::string& tag, double defaultValue, int which) {
    std::string text;
    if (!readText(levels.back(), tag, which, text)) return defaultValue;
    // Text that does not start with a number gives 0.0, not the default.
    return strtod_l(text.c_str(), nullptr, cLocale());
}

std::string ofxXmlSettings::getValue(const std::string& tag, const std::string& defaultValue, int which) {
    std::string text;
    if (!readText(levels.back(), tag, which, text)) return defaultValue;
    return text;
}

std::string ofxXmlSettings::getValue(const std::string& tag, const char* defaultValue, int which) {
    return getValue(tag, std::string(defaultValue ? defaultValue : ""), which);
}

// True for an empty element too, although getValue returns the default for it.
bool ofxXmlSettings::tagExists(const std::string& tag, int which) { return findPath(levels.back(), tag, which) != nullptr; }

int ofxXmlSettings::addTag(const std::string& tag) {
    lastPushed = LastPushed();
    TiXmlElement element(tag);
    levels.back()->InsertEndChild(element);
    return countTags(tag) - 1;
}

// Finds or creates the element a path names and gives it the text as its only child.
static int writeText(TiXmlNode* current, const std::string& tag, int which, const std::string& text) {
    std::vector<std::string> parts = splitPath(tag);
    TiXmlNode* node = current;
    for (size_t i = 0; i < parts.size(); ++i) {
        // Writing treats a negative index as 0, whereas reading treats it as not found.
        int wanted = i == 0 ? (which < 0 ? 0 : which) : 0;
        TiXmlElement* e = childElement(node, parts[i], wanted);
        if (!e) {
            TiXmlElement fresh(parts[i]);
            // InsertEndChild stores a copy, so the walk goes on with the returned node and not
            // with the local one.
            e = node->InsertEndChild(fresh)->ToElement();
        }
        node = e;
    }
    // Removes the old text and any nested elements; attributes stay.
    node->Clear();
    TiXmlText value(text);
    node->InsertEndChild(value);
    return which;
}

int ofxXmlSettings::setValue(const std::string& tag, int value, int which) {
    lastPushed = LastPushed();
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%i", value);
    return writeText(levels.back(), tag, which, buffer);
}

int ofxXmlSettings::setValue(const std::string& tag, double value, int which) {
    lastPushed = LastPushed();
    return writeText(levels.back(), tag, which, formatWithCLocale("%f", value));
}

int ofxXmlSettings::setValue(const std::string& tag, const std::string& value, int which) {
    lastPushed = LastPushed();
    return writeText(levels.back(), tag, which, value);
}

void ofxXmlSettings::clearLevel() {
    lastPushed = LastPushed();
    levels.back()->Clear();
}

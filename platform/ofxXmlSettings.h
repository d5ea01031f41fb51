#pragma once
// The XML document behind the layout files, over TinyXML, with a current element that push/pop move.
#include <string>
#include <vector>

class TiXmlDocument;

// The deepest element nesting a document may have; real layouts use five levels.
constexpr int kXmlMaxNesting = 64;

class TiXmlElement;
class TiXmlNode;

class ofxXmlSettings {
public:
    ofxXmlSettings();
    ~ofxXmlSettings();
    ofxXmlSettings(const ofxXmlSettings&) = delete;
    ofxXmlSettings& operator=(const ofxXmlSettings&) = delete;

    // data-relative; false on a missing, unreadable or not regular, empty or malformed file, or
    // one nested deeper than kXmlMaxNesting, refused before it is parsed (the first kinds keep
    // the previous document)
    bool loadFile(const std::string& fileName);
    // The deepest nesting of elements in an XML text as TinyXML would build it (comments, CDATA,
    // declarations and quoted attribute values hold no elements); stops counting beyond limit.
    static int nestingDepth(const std::string& text, int limit);
    bool saveFile(const std::string& fileName);
    void clear();                                // empty document, current element the root

    int countTags(const std::string& tag);        // children of that name at the current element
    bool pushTag(const std::string& tag, int which = 0);
    int popTag();                                 // returns the new depth
    int getPushLevel() const;

    // "A:B" paths descend through first children; a missing, empty or non-text element gives the default.
    int getValue(const std::string& tag, int defaultValue, int which = 0);        // strtol base 0
    double getValue(const std::string& tag, double defaultValue, int which = 0);  // strtod in the C locale
    std::string getValue(const std::string& tag, const std::string& defaultValue, int which = 0);  // trimmed, runs folded
    std::string getValue(const std::string& tag, const char* defaultValue, int which = 0);
    bool tagExists(const std::string& tag, int which = 0);

    int addTag(const std::string& tag);           // index among same-named siblings
    int setValue(const std::string& tag, int value, int which = 0);               // "%i"
    int setValue(const std::string& tag, double value, int which = 0);            // "%f"
    int setValue(const std::string& tag, const std::string& value, int which = 0);
    void clearLevel();                            // removes the current element's children

    TiXmlDocument* doc;                           // the parsed document
    std::vector<TiXmlNode*> levels;               // current element stack; back() is the current one
    bool refusedForNesting = false;               // the last loadFile refused its file as nested too deep

private:
    // The element the last pushTag entered, so that visiting siblings by rising index (OBJECT,
    // PAD, POINT) takes one step each instead of a walk from the first; forgotten on every change.
    struct LastPushed {
        TiXmlNode* parent = nullptr;     // the element it was pushed from
        std::string tag;                 // its name
        int which = -1;                  // its index among the siblings of that name
        TiXmlElement* element = nullptr; // the element itself
    };
    TiXmlElement* siblingToPush(const std::string& tag, int which);
    LastPushed lastPushed;
};

#pragma once
// The XML document behind the layout files, over TinyXML, with a current element that push/pop move.
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;

class ofxXmlSettings {
public:
    ofxXmlSettings();
    ~ofxXmlSettings();
    ofxXmlSettings(const ofxXmlSettings&) = delete;
    ofxXmlSettings& operator=(const ofxXmlSettings&) = delete;

    // data-relative; false on a missing, unreadable or not regular, empty or malformed file (the
    // first kinds keep the previous document)
    bool loadFile(const std::string& fileName);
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
};

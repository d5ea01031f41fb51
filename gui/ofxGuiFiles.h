#pragma once
// Picks one file name out of a directory of the data folder: the box shows the selection,
// a drag across it walks the list, the release over the box reports the name.
#include "ofxGuiObject.h"

#include <string>
#include <vector>

class ofxGuiFiles : public ofxGuiObject {
public:
    ofxGuiFiles();

    // Lists the directory once; the box is at least as wide as the widest name, and the entry
    // named `value` (else the first) is selected.
    void init(int parameterId, const std::string& name, int x, int y, int width, int height, const std::string& value,
              const std::string& subPath, const std::string& suffix);
    // Lists the directory again (selection and size untouched); returns the widest name's width.
    int rescan();
    // Selects the entry of that name, or the first entry; with no entries the value stays.
    void selectByName(const std::string& entryName);
    float indexToFraction(float index);  // index / (fileCount - 1)
    float fractionToIndex(float f);      // f * (fileCount - 1)

    bool applyValue(int parameterId, int task, void* data, int length) override;
    void draw() override;
    bool mouseDragged(int x, int y, int button) override;
    bool mousePressed(int x, int y, int button) override;
    bool mouseReleased(int x, int y, int button) override;
    void afterLoad() override;
    void writeLayout() override;

    int selectedIndex = 0;               // position of the selection in fileNames; shown 1-based
    int fileCount = 0;                   // entries the last rescan listed
    std::string value;                   // the selected name; the listener gets a pointer to it
    std::string savedValue;              // the value at the last press inside; a release outside restores it
    std::string subPath;                 // the listed directory, under the data folder
    std::string suffix;                  // the extension filter, without the dot; "*" lists everything
    std::vector<std::string> fileNames;  // the entries of the last rescan, in listing order

private:
    void reportValue();  // SetString with a pointer to value
    void drawKeptTextUnderFrame();  // kept text that reaches the box's edges, drawn before the frame
};

/*
 * Lists a directory and lets the mouse choose one of its names. The listing fills fileNames and
 * fileCount, which selection, dragging and the label all work from. A press remembers the current
 * name, dragging previews others without telling the listener, and the release either reports the
 * choice or, outside the box, puts the remembered name back. Values arriving by id can trigger a
 * new listing or select a name, both without an event.
 */
#include "ofxGuiFiles.h"

#include "ofGraphics.h"
#include "ofUtils.h"

ofxGuiFiles::ofxGuiFiles() { type = kGuiTypeFiles; }

void ofxGuiFiles::init(int id, const std::string& label, int x, int y, int width, int height,
                       const std::string& initial, const std::string& directory, const std::string& extension) {
    parameterId = id;
    name = label;
    subPath = directory;
    suffix = extension;
    // The listing comes first because the box width needs the widest name and selectByName needs
    // the entries.
    int widest = rescan();
    placeWithLabelRow(x, y, widest >= width ? widest : width, height);
    selectByName(initial);
}

int ofxGuiFiles::rescan() {
    fileNames.clear();
    ofxDirList& lister = context->dirList;
    lister.reset();
    lister.allowExt(suffix);
    fileCount = lister.listDir(subPath);
    // An empty or failed listing leaves fileNames empty and reports width 0, so init falls back to
    // the given width.
    if (fileCount <= 0) return 0;
    int widest = 0;
    for (int i = 0; i < fileCount; ++i) {
        fileNames.push_back(lister.getName(i));
        int w = guiTruncateToInt(context->paramFont.stringWidth(fileNames.back()) + 0.5f);
        if (w > widest) widest = w;
    }
    return widest;
}

void ofxGuiFiles::selectByName(const std::string& entryName) {
    selectedIndex = 0;
    for (size_t i = 0; i < fileNames.size(); ++i) {
        if (fileNames[i] == entryName) {
            selectedIndex = (int)i;
            value = entryName;
            break;
        }
    }
    // Reached with index 0 when the name was not found or is the first entry; either way the first
    // name is the value. With no entries the old value stays.
    if (selectedIndex == 0 && !fileNames.empty()) value = fileNames[0];
}

// The test avoids dividing by zero for a single entry; with five files, index 2 gives 0.5.
float ofxGuiFiles::indexToFraction(float index) { return fileCount > 1 ? index / (float)(fileCount - 1) : 0.0f; }

float ofxGuiFiles::fractionToIndex(float f) { return f * (float)(fileCount - 1); }

// The listener receives the address of the std::string object, not of its characters, the same
// form applyValue expects for SetString.
void ofxGuiFiles::reportValue() { notify(SetString, &value, kGuiStringLength); }

bool ofxGuiFiles::applyValue(int id, int task, void* data, int) {
    if (id != parameterId) return false;
    if (task == SetBool) {
        // A zero byte does nothing, yet the call still counts as handled because the id matched.
        if (*static_cast<const unsigned char*>(data) != 0) rescan();
    } else if (task == SetString) {
        selectByName(std::string(*static_cast<const std::string*>(data)));
    }
    return true;
}

void ofxGuiFiles::draw() {
    ofPushDrawOffset(objX, objY);
    if (!name.empty())
        drawParamText(name + ": " + ofToString(fileCount) + "/" + ofToString(selectedIndex + 1), false, 0, 0);
    drawControlCover();
    if (!value.empty()) {
        drawParamText(value, false, ctrlX + (float)context->filesXText, ctrlY + (float)context->filesYText);
        // Kept text is normally drawn after the shapes, so without this step a name crossing an
        // edge would be painted over the outline.
        drawKeptTextUnderFrame();  // the widest name reaches past the box by the text inset
    }
    drawControlFrame();
    ofPopDrawOffset();
}

void ofxGuiFiles::drawKeptTextUnderFrame() {
    // Each edge as a strip a pixel either side of its line: text well inside the box stays kept.
    const GuiArea edges[] = {{ctrlX - 1, ctrlY - 1, ctrlRight + 1, ctrlY + 1},
                             {ctrlX - 1, ctrlBottom - 1, ctrlRight + 1, ctrlBottom + 1},
                             {ctrlX - 1, ctrlY - 1, ctrlX + 1, ctrlBottom + 1},
                             {ctrlRight - 1, ctrlY - 1, ctrlRight + 1, ctrlBottom + 1}};
    for (const GuiArea& edge : edges) drawKeptTextUnder(edge);
}

bool ofxGuiFiles::mouseDragged(int x, int y, int) {
    if (!mouseFocus) return false;
    // With nothing to choose from, the drag is still claimed and the value left alone.
    if (fileCount <= 0) return true;
    ofxVec2f local = mouseToLocal(x, y);
    ofxVec2f f = localToFraction(local);
    // Rounds to the nearest entry: with five files, a fraction of 0.6 gives 2.4 + 0.5 = 2.9, so
    // index 2.
    int index = guiTruncateToInt((float)(fileCount - 1) * f.x + 0.5f);
    // The listing always holds fileCount names; the index is checked all the same.
    if (index < 0 || index >= (int)fileNames.size()) return true;
    selectedIndex = index;
    value = fileNames[(size_t)index];
    return true;
}

bool ofxGuiFiles::mousePressed(int x, int y, int button) {
    mouseFocus = isPointInside(mouseToLocal(x, y));
    if (!mouseFocus) return false;
    // Saved before the drag call below, which may already replace value with the name under the
    // pointer.
    savedValue = value;
    mouseDragged(x, y, button);
    return true;
}

bool ofxGuiFiles::mouseReleased(int x, int y, int) {
    if (!mouseFocus) return false;
    if (isPointInside(mouseToLocal(x, y)))
        reportValue();
    else
        value = savedValue;
    mouseFocus = false;
    return true;
}

// Reports even when the directory had no entries; value is then whatever it held before.
void ofxGuiFiles::afterLoad() { reportValue(); }

void ofxGuiFiles::writeLayout() {
    ofxXmlSettings& xml = context->xml;
    int index = writeCommonKeys();
    xml.setValue("OBJECT:VALUE", value, index);
    xml.setValue("OBJECT:SUBPATH", subPath, index);
    xml.setValue("OBJECT:SUFFIX", suffix, index);
}

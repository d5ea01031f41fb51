#pragma once
// The one GUI manager: builds the panels from a layout file, draws them, routes the mouse
// and hands values set by parameter id to the first widget that carries the id.
#include "ofxGuiContext.h"
#include "ofxGuiListener.h"
#include "ofxGuiPanel.h"

#include <string>
#include <vector>

class ofxGui {
public:
    // The one manager; the first call stores the listener in the context, later calls ignore it.
    static ofxGui* getInstance(ofxGuiListener* listener);
    // Test support only: returns the manager to its freshly created state (no panels, flags off,
    // built-in style, empty document) and makes `listener` the context's listener. Old panels
    // and widgets are dropped from the list, never destroyed, as after any load.
    static ofxGui* resetForTesting(ofxGuiListener* listener);

    explicit ofxGui(ofxGuiListener* listener);
    ~ofxGui();
    ofxGui(const ofxGui&) = delete;
    ofxGui& operator=(const ofxGui&) = delete;

    bool loadLayout(const std::string& fileName);  // data-relative; true when loaded, else one error line
    void saveLayout(const std::string& fileName);  // current panels, flags and style
    void draw();
    void mousePressed(int x, int y, int button);
    void mouseDragged(int x, int y, int button);
    void mouseReleased(int x, int y, int button);
    void setParameter(int parameterId, int task, void* data, int length);
    ofxGuiPanel* addPanel(int id, const std::string& name, int x, int y, int border, int spacing);
    void setActive(bool active);
    void setDoUpdate(bool update);
    void noOp1() {}
    void noOp2() {}

    bool isActive = false;               // drawing, mouse and values on
    bool doUpdate = false;               // values set by id pass while inactive
    bool ready = true;                   // false while a load or save runs
    ofxGuiContext* context;              // shared with every GUI object; not owned
    std::vector<ofxGuiPanel*> panels;    // panels of the loaded layout in file order; never deleted
};

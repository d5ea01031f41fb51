#include "ofxGui.h"

#include "ofGraphics.h"
#include "ofUtils.h"

#include <cstdlib>

namespace {
ofxGui* theManager = nullptr;

void destroyManager() {
    delete theManager;
    theManager = nullptr;
}

// Moves the panels of a replaced layout to a list that lives as long as the process, so the
// pointers a listener may still hold stay valid and the panels stay reachable (not lost memory).
void retirePanels(std::vector<ofxGuiPanel*>& panels) {
    static auto* retired = new std::vector<ofxGuiPanel*>();  // never freed: outlives every listener
    retired->insert(retired->end(), panels.begin(), panels.end());
    panels.clear();
}
}  // namespace

ofxGui* ofxGui::getInstance(ofxGuiListener* listener) {
    if (!theManager) {
        theManager = new ofxGui(listener);
        // The constructor above has already fetched the context, so the context's exit handler is
        // registered before this one. Exit handlers run in reverse order, so the manager goes
        // before the context it points to.
        std::atexit(destroyManager);
    }
    return theManager;
}

ofxGui* ofxGui::resetForTesting(ofxGuiListener* listener) {
    ofxGui* gui = getInstance(listener);
    retirePanels(gui->panels);
    gui->isActive = false;
    gui->doUpdate = false;
    gui->ready = true;
    ofxGuiContext* context = gui->context;
    context->listener = listener;
    context->layoutFileName.clear();
    context->xml.clear();
    context->setDefaultStyle();
    context->reloadFonts();
    return gui;
}

ofxGui::ofxGui(ofxGuiListener* listener) : context(ofxGuiContext::getContext()) { context->listener = listener; }

// Releases only the panel list: the panels themselves live on with the process.
ofxGui::~ofxGui() { retirePanels(panels); }

bool ofxGui::loadLayout(const std::string& fileName) {
    if (!ready) return false;
    ofxXmlSettings& xml = context->xml;
    // Without a line here a performer whose layout is missing gets no panels and no hint why.
    if (!xml.loadFile(fileName)) {
        ofLog(OF_LOG_ERROR, "ofxGui: could not load layout %s", ofToDataPath(fileName).c_str());
        return false;
    }
    if (xml.countTags("UI") != 1) {
        ofLog(OF_LOG_ERROR, "ofxGui: layout %s does not hold exactly one UI element", ofToDataPath(fileName).c_str());
        return false;
    }

    retirePanels(panels);  // the old panels stay alive: listeners may hold pointers into them
    ready = false;
    context->layoutFileName = fileName;
    xml.pushTag("UI");
    isActive = xml.getValue("ISACTIVE", 0) != 0;
    doUpdate = xml.getValue("DOUPDATE", 0) != 0;
    context->readStyle();

    int count = xml.countTags("OBJECT");
    for (int i = 0; i < count; ++i) {
        xml.pushTag("OBJECT", i);
        int id = xml.getValue("ID", 0);
        std::string type = xml.getValue("TYPE", std::string());
        std::string name = xml.getValue("NAME", std::string());
        int left = xml.getValue("LEFT", 0);
        int top = xml.getValue("TOP", 0);
        int border = xml.getValue("BORDER", 0);
        int spacing = xml.getValue("SPACING", 0);
        if (type == guiTypeNames[kGuiTypePanel]) {
            ofxGuiPanel* panel = addPanel(id, name, left, top, border, spacing);
            panel->afterLoad();
        }
        xml.popTag();
    }
    xml.popTag();
    ready = true;
    return true;
}

void ofxGui::saveLayout(const std::string& fileName) {
    if (!ready) return;
    ready = false;
    ofxXmlSettings& xml = context->xml;
    xml.clearLevel();
    int index = xml.addTag("UI");
    xml.setValue("UI:VERSION", std::string("0.10"), index);
    xml.setValue("UI:ISACTIVE", isActive ? 1 : 0, index);
    xml.setValue("UI:DOUPDATE", doUpdate ? 1 : 0, index);
    // From here on, elements added by the style and the panels land inside UI. The keys above
    // needed the UI: prefix because UI was not yet current.
    xml.pushTag("UI", index);
    context->writeStyle();
    for (ofxGuiPanel* panel : panels) panel->writeLayout();
    xml.popTag();
    xml.saveFile(fileName);
    ready = true;
}

void ofxGui::draw() {
    if (!isActive) return;
    ofEnableAlphaBlending();
    // The labels of all panels are drawn together at the end (see ofxGuiPanel::draw), except
    // that labels a panel could cover are drawn before that panel, so they stay beneath it.
    ofTrueTypeFont& headFont = context->headFont;
    ofTrueTypeFont& paramFont = context->paramFont;
    headFont.deferDrawing();
    paramFont.deferDrawing();
    for (ofxGuiPanel* panel : panels) {
        context->drawKeptTextUnder(panel->objX, panel->objY, panel->objX + panel->objWidth,
                                   panel->objY + panel->objHeight);
        panel->draw();
    }
    headFont.drawDeferred();
    paramFont.drawDeferred();
    ofDisableAlphaBlending();
}

void ofxGui::mousePressed(int x, int y, int button) {
    if (!isActive) return;
    for (ofxGuiPanel* panel : panels)
        if (panel->mousePressed(x, y, button)) break;
}

void ofxGui::mouseDragged(int x, int y, int button) {
    if (!isActive) return;
    for (ofxGuiPanel* panel : panels)
        if (panel->mouseDragged(x, y, button)) break;
}

void ofxGui::mouseReleased(int x, int y, int button) {
    if (!isActive) return;
    // No early exit, so a widget that holds the mouse can let go wherever the pointer is.
    for (ofxGuiPanel* panel : panels) panel->mouseReleased(x, y, button);
}

void ofxGui::setParameter(int parameterId, int task, void* data, int length) {
    if (!isActive && !doUpdate) return;
    for (ofxGuiPanel* panel : panels)
        if (panel->applyValue(parameterId, task, data, length)) return;
}

ofxGuiPanel* ofxGui::addPanel(int id, const std::string& name, int x, int y, int border, int spacing) {
    ofxGuiPanel* panel = new ofxGuiPanel();
    panel->init(id, name, x, y, border, spacing);
    panels.push_back(panel);
    return panel;
}

void ofxGui::setActive(bool active) { isActive = active; }

void ofxGui::setDoUpdate(bool update) { doUpdate = update; }

#pragma once
// The one receiver of every value a widget reports.

class ofxGuiListener {
public:
    // parameterId is the sender's id, task a GuiTask code, data and length its payload.
    // The base ignores every event.
    virtual void guiEvent(int parameterId, int task, void* data, int length) {
        (void)parameterId;
        (void)task;
        (void)data;
        (void)length;
    }
};

#pragma once

#include <QCoroTask>

#include "framework/platform/modal_layer_dialog.h"
#include "velmora/core/agent/doom_loop_detector.h"

class QPushButton;

namespace velmora {

// Asks whether a tool called the same way again and again may run once more: "停止" rejects,
// "继续" accepts, closing it otherwise counts as stop: Escape, and a press beside it as a layer of
// a shown window. UI thread only.
class DoomLoopDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    DoomLoopDialog(const DoomLoopResult& result, QWidget* parent = nullptr);

    QPushButton* stopButton() const { return _stop; }
    QPushButton* continueButton() const { return _continue; }

    // Opens the dialog over the current window and answers true for "继续".
    static QCoro::Task<bool> ask(DoomLoopResult result);

protected:
    void pressedOutside() override { reject(); }

private:
    QPushButton* _stop;
    QPushButton* _continue;
};

}  // namespace velmora

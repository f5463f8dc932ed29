#pragma once

#include <QCoroTask>
#include <QDialog>

#include "velmora/core/agent/doom_loop_detector.h"

class QPushButton;

namespace velmora {

// Asks whether a tool called the same way again and again may run once more: "停止" rejects,
// "继续" accepts, closing it otherwise counts as stop. UI thread only.
class DoomLoopDialog : public QDialog {
    Q_OBJECT
public:
    DoomLoopDialog(const DoomLoopResult& result, QWidget* parent = nullptr);

    QPushButton* stopButton() const { return _stop; }
    QPushButton* continueButton() const { return _continue; }

    // Opens the dialog over the current window and answers true for "继续".
    static QCoro::Task<bool> ask(DoomLoopResult result);

private:
    QPushButton* _stop;
    QPushButton* _continue;
};

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <QSize>
#include <memory>

#include "framework/widgets/dialogs.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"
#include "velmora/widgets/harness/preflight/preflight_dialog_state.h"

class QVBoxLayout;

namespace velmora {

class PreflightResultView;

// The dialog's box on a screen of `screen` logical pixels: min(840, width − 48) ×
// min(660, height × 0.85).
QSize preflightDialogBox(QSize screen);

// "预检：安装模拟": a modal dialog that a tap outside closes, showing the configuration, the
// loading or the result phase of its state. A server run it started that answers after it closed
// changes nothing. UI thread.
class PreflightDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    PreflightDialog(PreflightDialogState::Inputs inputs, QWidget* parent);
    ~PreflightDialog() override;

    PreflightDialogState* state() const { return _state; }
    PreflightResultView* resultView() const { return _resultView; }

private:
    void onChanged();
    void enterPhase(PreflightPhase phase);
    QWidget* buildConfig();
    QWidget* buildLoading();
    void refreshConfig();

    PreflightDialogState* _state;
    PreflightPhase _shown = PreflightPhase::config;
    QVBoxLayout* _frame = nullptr;
    QWidget* _screen = nullptr;
    PreflightResultView* _resultView = nullptr;
    // The parts of the configuration phase that follow the state.
    struct ConfigParts;
    std::unique_ptr<ConfigParts> _config;
};

// Opens the dialog over the window of `context` and completes when it closed.
QCoro::Task<> showPreflightDialog(QWidget* context, PreflightDialogState::Inputs inputs);

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <QSize>
#include <memory>

#include "framework/widgets/dialogs.h"
#include "velmora/widgets/harness/harness_admin_dialogs.h"
#include "velmora/widgets/harness/suite/suite_import_operations.h"

class QVBoxLayout;

namespace velmora {

class ResourceRegistry;

namespace suite_import {

class SuiteImportStep;

// What the wizard needs besides its context; `registry` may be null (ingestion is skipped).
struct SuiteImportDialogServices {
    std::shared_ptr<models::HarnessApi> api;
    std::shared_ptr<framework::FilePicker> picker;
    std::shared_ptr<ResourceRegistry> registry;
};

// The wizard's box on a screen of `screen` logical pixels: min(860, width − 48) ×
// min(660, height × 0.85).
QSize suiteImportDialogBox(QSize screen);

// The suite import wizard for one product and layer, showing the screen of the state's step. With
// a parent it is a modal layer of the parent's window, above what that window shows (the kit
// dialog's barrier: the focus stays inside and goes back when it closes); a press beside its box
// does nothing. Esc acts as "取消" on the source, preview and confirm steps and as "关闭" on the
// result, and does nothing while the import runs. A load or an import it started runs to its end
// after it closed, into a state nobody shows. UI thread.
class SuiteImportDialog : public framework::CommonAlertDialog {
    Q_OBJECT
public:
    SuiteImportDialog(SuiteImportDialogServices services, QString layer, qint64 product,
                      QWidget* parent);

    const SharedSuiteImportState& state() const { return _state; }
    SuiteImportStep* stepScreen() const { return _screen; }
    // Pops the dialog.
    void closeWizard();

protected:
    // Every step but the running import offers a way out: cancel, or the result's close.
    bool closesOnEscape() const override;
    void closeByEscape() override { closeWizard(); }

private:
    void onChanged();
    void enterStep(SuiteStep step);

    SuiteImportDialogServices _services;
    SharedSuiteImportState _state;
    QVBoxLayout* _frame = nullptr;
    SuiteImportStep* _screen = nullptr;
    SuiteStep _shown = SuiteStep::source;
};

// Opens the wizard as a layer of the window of `context` and completes when it closed.
QCoro::Task<> showSuiteImportDialog(QWidget* context, SuiteImportDialogServices services,
                                    QString layer, qint64 product);

}  // namespace suite_import

}  // namespace velmora

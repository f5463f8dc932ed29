#include "velmora/widgets/harness/suite/suite_import_dialog.h"

#include <QVBoxLayout>

#include "framework/platform/fire_and_forget.h"
#include "velmora/widgets/harness/harness_wizard_frame.h"
#include "velmora/widgets/harness/suite/suite_import_confirm_step.h"
#include "velmora/widgets/harness/suite/suite_import_preview_step.h"
#include "velmora/widgets/harness/suite/suite_import_progress_steps.h"
#include "velmora/widgets/harness/suite/suite_import_source_step.h"

namespace velmora {

namespace suite_import {

namespace {

// Keeps the client and the registry alive for an import that outlives its dialog.
QCoro::Task<> runImport(SharedSuiteImportState state, SuiteImportDialogServices services) {
    auto import = executeImport(state, services.registry.get());
    co_await std::move(import);
}

// `api` is held so the client outlives a load whose dialog closed.
QCoro::Task<> runLoad(SharedSuiteImportState state,
                      [[maybe_unused]] std::shared_ptr<models::HarnessApi> api) {
    auto load = loadPreview(state);
    co_await std::move(load);
}

QCoro::Task<> runPick(SharedSuiteImportState state, std::shared_ptr<framework::FilePicker> picker,
                      QWidget* context) {
    auto pick = pickFile(state, *picker, context);
    co_await std::move(pick);
}

}  // namespace

QSize suiteImportDialogBox(QSize screen) { return harnessWizardBox(screen, 860); }

SuiteImportDialog::SuiteImportDialog(SuiteImportDialogServices services, QString layer,
                                     qint64 product, QWidget* parent)
    : framework::CommonAlertDialog(new QWidget(), {}, nullptr, parent),
      _services(std::move(services)),
      _state(std::make_shared<SuiteImportDialogState>(product, std::move(layer), *_services.api)) {
    setObjectName(QStringLiteral("suiteImportDialog"));
    setWindowTitle(QStringLiteral("套件批量导入"));
    setModal(true);
    // Not dismissible: a press beside the box does nothing; Escape is this wizard's own.
    setDismissible(false);
    setBarrierDismissible(true);
    _frame = layOutHarnessWizard(this, parent, suiteImportDialogBox);
    connect(_state.get(), &SuiteImportDialogState::changed, this, &SuiteImportDialog::onChanged);
    enterStep(SuiteStep::source);
}

void SuiteImportDialog::closeWizard() { pop(); }

bool SuiteImportDialog::closesOnEscape() const {
    return _state->fields().step != SuiteStep::executing;
}

void SuiteImportDialog::onChanged() {
    const SuiteImportFields& fields = _state->fields();
    if (fields.step != _shown || !_screen) {
        enterStep(fields.step);
        return;
    }
    _screen->refresh(fields);
}

void SuiteImportDialog::enterStep(SuiteStep step) {
    SuiteStepActions actions;
    actions.close = [this] { closeWizard(); };
    actions.pickFile = [this] {
        framework::fireAndForget(runPick(_state, _services.picker, this),
                                 QStringLiteral("suite manifest pick"));
    };
    actions.loadPreview = [this] {
        framework::fireAndForget(runLoad(_state, _services.api),
                                 QStringLiteral("suite manifest load"));
    };
    actions.startImport = [this] {
        framework::fireAndForget(runImport(_state, _services), QStringLiteral("suite import"));
    };
    SuiteImportStep* next = nullptr;
    switch (step) {
        case SuiteStep::source:
            next = new SuiteImportSourceStep(_state, actions, content());
            break;
        case SuiteStep::preview:
            next = new SuiteImportPreviewStep(_state, actions, content());
            break;
        case SuiteStep::confirm:
            next = new SuiteImportConfirmStep(_state, actions, content());
            break;
        case SuiteStep::executing:
            next = new SuiteImportExecutingStep(content());
            break;
        case SuiteStep::result:
            next = new SuiteImportResultStep(actions, content());
            break;
    }
    replaceHarnessWizardScreen(_frame, _screen, next);
    _screen = next;
    _shown = step;
    _screen->refresh(_state->fields());
    _screen->show();
    _screen->setFocus();
    focusHarnessWizardScreen(_screen);
}

QCoro::Task<> showSuiteImportDialog(QWidget* context, SuiteImportDialogServices services,
                                    QString layer, qint64 product) {
    QWidget* opener = context ? context->window() : nullptr;
    auto* dialog = new SuiteImportDialog(std::move(services), std::move(layer), product, opener);
    co_await runHarnessWizard(dialog, opener);
}

}  // namespace suite_import

}  // namespace velmora

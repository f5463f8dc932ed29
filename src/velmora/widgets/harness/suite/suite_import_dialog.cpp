#include "velmora/widgets/harness/suite/suite_import_dialog.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/platform/fire_and_forget.h"
#include "framework/platform/owner_bound.h"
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

QSize suiteImportDialogBox(QSize screen) {
    return {std::min(860, screen.width() - 48),
            std::min(660, static_cast<int>(screen.height() * 0.85))};
}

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
    QWidget* box = content();
    const QWidget* window = parent ? parent->window() : nullptr;
    const QSize screen = window ? window->size()
                         : QGuiApplication::primaryScreen()
                             ? QGuiApplication::primaryScreen()->availableSize()
                             : QSize(1280, 800);
    box->setFixedSize(suiteImportDialogBox(screen));
    _frame = new QVBoxLayout(box);
    _frame->setContentsMargins(16, 12, 16, 12);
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
    if (_screen) {
        _frame->removeWidget(_screen);
        _screen->hide();
        _screen->deleteLater();
    }
    _screen = next;
    _shown = step;
    _frame->addWidget(_screen);
    _screen->refresh(_state->fields());
    _screen->show();
    _screen->setFocus();
    if (QWidget* first = _screen->nextInFocusChain(); first && _screen->isAncestorOf(first))
        first->setFocus();
}

QCoro::Task<> showSuiteImportDialog(QWidget* context, SuiteImportDialogServices services,
                                    QString layer, qint64 product) {
    QWidget* opener = context ? context->window() : nullptr;
    auto* dialog = new SuiteImportDialog(std::move(services), std::move(layer), product, opener);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    if (opener) framework::endWith(opener, dialog, [dialog] { dialog->pop(); });
    dialog->show();
    const bool closed = co_await framework::signalOrGone(dialog, &QDialog::finished);
    if (closed) dialog->deleteLater();
}

}  // namespace suite_import

}  // namespace velmora

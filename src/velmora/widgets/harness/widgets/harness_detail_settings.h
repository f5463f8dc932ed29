#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/platform/leave_guard.h"
#include "framework/platform/unsaved_work.h"
#include "velmora/widgets/harness/widgets/harness_detail_settings_state.h"

class QButtonGroup;
class QLabel;
class QProgressBar;
class QStackedWidget;

namespace velmora {

class DimensionContextChip;
class LanguageChip;

// "/harness/detail": the policies, releases and routing of one harness context. The page owns its
// state, starts the first reload when built and asks its questions in its own dialogs. Its
// sections refresh from the state's signals; the page is never rebuilt whole. Leaving it, by its
// back button, the router's back keys or any route change, asks the draft guard first, on the
// button that keeps the draft; the quit question names an unsaved draft. UI thread.
class HarnessDetailSettingsPage : public QWidget, public framework::LeaveGuard {
    Q_OBJECT
public:
    HarnessDetailSettingsPage(std::shared_ptr<models::HarnessApi> api,
                              const HarnessDetailContext& context, int storeLanguageType,
                              std::function<void()> back, QWidget* parent = nullptr);

    HarnessDetailSettingsPageState* state() const { return _state; }

    // The section values in selector order.
    static const QList<QString>& sectionValues();

    // True when the policy draft has no unsaved changes or the user chose to drop them.
    QCoro::Task<bool> mayLeave() override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildAppBar();
    DimensionContextChip* contextChip(QWidget* parent, const QVariantList& choices,
                                      std::function<QString(const QVariant&)> choiceLabel,
                                      std::function<void(const QVariant&)> store,
                                      std::function<QString()> label,
                                      std::function<QVariant()> value);
    QWidget* buildSectionSelector();
    QWidget* buildStrategySection();
    QCoro::Task<bool> ask(HarnessDetailQuestion question);
    void openDimensionDialog();
    void openLanguagePicker();
    void syncContext();
    void syncLoading();
    void syncSection();

    std::function<void()> _back;
    HarnessDetailSettingsPageState* _state;
    QList<std::pair<DimensionContextChip*, std::function<void()>>> _chips;
    LanguageChip* _languageChip = nullptr;
    QList<QWidget*> _loadingDisabled;
    QProgressBar* _progress = nullptr;
    QWidget* _progressGap = nullptr;
    QWidget* _errorCard = nullptr;
    QLabel* _errorText = nullptr;
    QButtonGroup* _sections = nullptr;
    QStackedWidget* _body = nullptr;
    framework::UnsavedWork _unsaved{QStringLiteral("策略草稿"), this};
};

}  // namespace velmora

// Subject mode of the internal subject page: the subject's own entries as a kiosk.
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "client/data/services/user_mode_gate.h"
#include "client/data/services/user_mode_persistence.h"
#include "client/data/stores/research_store.h"
#include "client/features/subject/exit_password_dialog.h"
#include "client/features/subject/internal_subject.h"
#include "client/features/subject/issued_tasks_block.h"
#include "client/features/subject/nav_entry_view.h"
#include "client/features/subject/subject_entries.h"
#include "framework/config/application.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/screen_furniture.h"
#include "l10n/app_localizations.h"
#include "models/research/user_subject.h"

Q_DECLARE_LOGGING_CATEGORY(lcInternalSubject)

namespace client {

QWidget* InternalSubject::subjectModeView() const { return _modes->widget(1); }

QWidget* InternalSubject::buildSubjectModeView() {
    auto* view = new QWidget;
    auto* column = new QVBoxLayout(view);
    auto* bar = new QHBoxLayout;
    _kioskTitle = new QLabel(view);
    _kioskTitle->setObjectName(QStringLiteral("subjectModeTitle"));
    _kioskTitle->setTextFormat(Qt::PlainText);
    _kioskTitle->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 18px;"));
    bar->addWidget(_kioskTitle, 1);
    auto* exit = new QPushButton(framework::kitIcon(QStringLiteral("lock"), QColor(0xFF438AFF), 18),
                                 QStringLiteral("退出被试模式"), view);
    exit->setObjectName(QStringLiteral("exitSubjectMode"));
    exit->setFlat(true);
    bar->addWidget(exit);
    bar->addSpacing(10);
    column->addLayout(bar);
    _kioskBody = new QStackedWidget(view);
    auto* waiting = new QWidget;
    auto* waitingColumn = new QVBoxLayout(waiting);
    waitingColumn->addWidget(new framework::CircularSpinner(36, {}, waiting), 0, Qt::AlignCenter);
    _kioskBody->addWidget(waiting);
    _kioskBody->addWidget(new framework::Empty(QStringLiteral("暂无内容"), {}, _kioskBody));
    _kioskTasks = new IssuedTasksBlock(true);
    _kioskView = new NavEntryView(_kioskTasks);
    _kioskView->setContentsMargins(10, 10, 10, 10);
    _kioskBody->addWidget(_kioskView);
    column->addWidget(_kioskBody, 1);
    connect(exit, &QPushButton::clicked, this, [this] { showPasswordDialog(); });
    connect(_kioskView, &NavEntryView::phaseChosen, _entries, &SubjectEntries::choosePhase);
    connect(
        _kioskView, &NavEntryView::entryTapped, _entries,
        [this](const framework::NavContentNodeData& entry) { _entries->openEntry(entry, true); });
    connect(_kioskTasks, &IssuedTasksBlock::calendarRequested, _entries,
            &SubjectEntries::showTaskCalendar);
    return view;
}

void InternalSubject::rebuildSubjectMode() {
    const auto& subject = _services.research->userSubject();
    _kioskTitle->setText(subject && !subject->name.isEmpty()
                             ? subject->name
                             : framework::AppLocale::l10n(*this).subject());
    const SubjectEntriesState& entries = _entries->state();
    _kioskView->setContent({.codes = _entries->subjectPhases(),
                            .current = entries.currentPhaseIndex,
                            .baseTime = _entries->phaseBaseTime()},
                           _entries->categories(false, true));
    _kioskTasks->setTaskPage(entries.taskPage);
    _kioskBody->setCurrentIndex(!entries.scheduleLoaded               ? 0
                                : entries.subjectCategories.isEmpty() ? 1
                                                                      : 2);
}

void InternalSubject::showSubjectMode(bool shown) {
    _state.inSubjectMode = shown;
    _modes->setCurrentIndex(shown ? 1 : 0);
    rebuildSubjectMode();
}

void InternalSubject::enterSubjectMode() {
    const std::optional<models::UserSubject> subject = _services.research->userSubject();
    if (!subject) {
        framework::Application::toast(QStringLiteral("当前被试信息为空，无法进入用户模式"));
        return;
    }
    framework::bindTo(
        this, UserModePersistence::activate(subject, _services.auth->userId()),
        [this] {
            // The gate keeps the router on the kiosk's pages, across restarts too.
            UserModeGate::setActive(true);
            showSubjectMode(true);
            _entries->refreshSubjectSchedule();
        },
        QStringLiteral("Subject mode"));
}

void InternalSubject::checkSubjectMode() {
    if (UserModeGate::isActive()) {
        showSubjectMode(true);
        _entries->refreshSubjectSchedule();
        return;
    }
    framework::bindTo(
        this, UserModePersistence::restoreCurrentVersion(_services.auth->userId()),
        [this](const std::optional<VersionedUserModeContext>& context) {
            if (!context || !context->hasPayload()) return;
            // Another subject's saved kiosk is the shell's to restore, not this page's.
            try {
                const models::UserSubject saved =
                    models::UserSubject::fromJson(framework::json::parse(*context->payloadJson));
                if (saved.id != _state.subjectId) return;
            } catch (const std::exception& e) {
                qCDebug(lcInternalSubject)
                    << "Saved subject mode unreadable (non-fatal):" << e.what();
                return;
            }
            UserModeGate::setActive(true);
            showSubjectMode(true);
            _entries->refreshSubjectSchedule();
        },
        QStringLiteral("Subject mode restore"));
}

void InternalSubject::showPasswordDialog() {
    showExitPasswordDialog(this, _services.authApi, _services.auth, QStringLiteral("退出被试模式"),
                           QStringLiteral("请输入当前账号密码以退出被试模式"),
                           [this] { exitSubjectMode(); });
}

void InternalSubject::exitSubjectMode() {
    framework::bindTo(
        this, UserModePersistence::deactivate(),
        [this] {
            UserModeGate::setActive(false);
            showSubjectMode(false);
        },
        QStringLiteral("Subject mode exit"));
}

}  // namespace client

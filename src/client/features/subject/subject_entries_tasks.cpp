// Task issuing and the issued tasks of the entry tabs.
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/subject/issue_question.h"
#include "client/features/subject/issued_tasks_block.h"
#include "client/features/subject/server_answer.h"
#include "client/features/subject/subject_entries.h"
#include "client/features/subject/task_status_calendar.h"
#include "framework/config/application.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/owner_bound.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "l10n/app_localizations.h"
#include "models/api/subject_api.h"
#include "models/api/user_api.h"
#include "widgets/api/ema_api.h"

Q_DECLARE_LOGGING_CATEGORY(lcSubjectEntries)

namespace client {

namespace {

constexpr qint64 kMinuteMs = 60'000;
// A dialog keeps 40 px from either side of the window and 8 px around its content.
constexpr int kCalendarDialogInsets = 2 * 40 + 2 * 8;

}  // namespace

std::optional<qint64> SubjectEntries::aliveTimeOf(const QString& minutes) {
    if (minutes.isEmpty()) return 0;
    for (const QChar c : minutes) {
        if (c < u'0' || c > u'9') return std::nullopt;
    }
    bool ok = false;
    const qint64 value = minutes.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<qint64>::max() / kMinuteMs) return std::nullopt;
    return value * kMinuteMs;
}

QString SubjectEntries::subjectName() const {
    return _services.research->userSubject() ? _services.research->userSubject()->name : QString();
}

void SubjectEntries::refreshUserTask() {
    if (_state.userId <= 0) return;
    framework::bindTo(
        this, _services.userApi->queryTaskPageByGroup(_state.groupId, _state.userId),
        [this](const framework::PageResult<framework::UserTask>& page) {
            _state.taskPage = page;
            _issuedTasks->setTaskPage(page);
            Q_EMIT changed();
        },
        QStringLiteral("Issued tasks"));
}

void SubjectEntries::changeTaskStatus(const framework::UserTask& task, int status) {
    if (!_options.issues || (status != 0 && status != 2)) return;
    if (refusesQuiz()) return;
    const bool abandon = status == 0;
    const QString message = QStringLiteral("确定%1【%2】的【%3】吗？")
                                .arg(abandon ? QStringLiteral("废弃") : QStringLiteral("启用"),
                                     subjectName(), task.text);
    const qint64 taskId = task.id;
    framework::bindTo(
        this,
        Global::showConfirm(
            message, {}, {}, QStringLiteral("确定"),
            abandon ? framework::DialogType::warning : framework::DialogType::normal),
        [this, taskId, status, abandon](std::optional<bool> confirmed) {
            if (!confirmed || !*confirmed) return;
            framework::bindTo(
                this, serverAnswer(_services.subjectApi->changeUserTaskStatus(taskId, status)),
                [this, abandon](const ServerAnswer<qint64>& reply) {
                    if (!reply.value) {
                        framework::Application::toast(reply.refusal);
                        return;
                    }
                    refreshUserTask();
                    framework::Application::toast(abandon ? QStringLiteral("废弃成功")
                                                          : QStringLiteral("启用成功"));
                },
                QStringLiteral("Task status"));
        },
        QStringLiteral("Task status confirmation"));
}

void SubjectEntries::abandonAllTasks() {
    if (!_options.issues || refusesQuiz()) return;
    const QString message =
        QStringLiteral("确定废弃【%1】App端所有任务吗？废弃后不可批量恢复，请谨慎操作！")
            .arg(subjectName());
    const qint64 userId =
        _services.research->userSubject() ? _services.research->userSubject()->userId : -1;
    framework::bindTo(
        this,
        Global::showConfirm(message, {}, {}, QStringLiteral("确定"), framework::DialogType::error),
        [this, userId](std::optional<bool> confirmed) {
            if (!confirmed || !*confirmed) return;
            framework::bindTo(
                this, serverAnswer(_services.subjectApi->changeUserTaskStatusAll(userId)),
                [this](const ServerAnswer<qint64>& reply) {
                    if (!reply.value) {
                        framework::Application::toast(reply.refusal);
                        return;
                    }
                    refreshUserTask();
                    framework::Application::toast(QStringLiteral("废弃成功"));
                },
                QStringLiteral("Abandon all tasks"));
        },
        QStringLiteral("Abandon all confirmation"));
}

void SubjectEntries::showTaskCalendar() {
    const auto& subject = _services.research->userSubject();
    if (!subject || subject->userId <= 0) {
        framework::Application::toast(framework::AppLocale::l10n(*_page).subject() +
                                      QStringLiteral("未绑定账号"));
        return;
    }
    auto* calendar =
        new TaskStatusCalendarWidget(subject->userId, subject->groupId, _services.userApi);
    // The calendar's frame: the window's width less the dialog's insets, and 70 % of its height;
    // left to its own hint it showed a few days between scroll bars.
    const QSize window = _page->window()->size();
    calendar->setFixedSize(window.width() - kCalendarDialogInsets, window.height() * 7 / 10);
    auto* close = new QPushButton(QStringLiteral("关闭"));
    auto* title = new QLabel(QStringLiteral("任务日历"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 18px;"));
    auto* dialog = new framework::CommonAlertDialog(calendar, {close}, title, _page);
    dialog->setObjectName(QStringLiteral("taskCalendarDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A press beside the calendar closes it.
    dialog->setBarrierDismissible(true);
    connect(close, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    dialog->open();
}

void SubjectEntries::showIssueDialog(const framework::NavContentNodeData& entry) {
    if (!_options.issues || refusesQuiz()) return;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    QButtonGroup* choices = addIssueQuestion(content, column, entry.text, subjectName());
    auto* validityRow = new QHBoxLayout;
    auto* validityLabel = new QLabel(QStringLiteral("有效期:"));
    validityRow->addWidget(validityLabel);
    auto* validity = new QLineEdit;
    validity->setObjectName(QStringLiteral("validity"));
    validity->setFixedWidth(180);
    validity->setMaxLength(10);
    validity->setPlaceholderText(QStringLiteral("请输入有效时间,置空长期有效"));
    validityRow->addWidget(validity);
    auto* minutesLabel = new QLabel(QStringLiteral("分钟"));
    validityRow->addWidget(minutesLabel);
    validityRow->addStretch(1);
    column->addLayout(validityRow);
    for (QLabel* label : {validityLabel, minutesLabel}) {
        label->setStyleSheet(QStringLiteral("font-size: 12px;"));
    }

    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* once = new QPushButton(QStringLiteral("下发单次任务"));
    once->setObjectName(QStringLiteral("issueOnce"));
    auto* resident = new QPushButton(QStringLiteral("下发常驻任务"));
    resident->setObjectName(QStringLiteral("issueResident"));
    // An entry without a JSON id, or a page without its group, cannot be issued.
    const bool issuable = entry.jsonId.has_value() && _state.group.has_value();
    once->setEnabled(issuable);
    resident->setEnabled(issuable);
    auto* title = new QLabel(QStringLiteral("提示"));
    auto* dialog = new framework::CommonAlertDialog(new framework::CommonContainer(content, 0),
                                                    {cancel, once, resident}, title, _page);
    dialog->setObjectName(QStringLiteral("issueDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setDismissible(false);
    connect(cancel, &QPushButton::clicked, dialog, [dialog] { dialog->pop(); });
    for (auto [button, type] : {std::pair{once, qint64(1)}, std::pair{resident, qint64(2)}}) {
        connect(button, &QPushButton::clicked, dialog,
                [this, dialog, entry, validity, choices, executeType = type] {
                    if (!aliveTimeOf(validity->text())) {
                        framework::Application::toast(QStringLiteral("请输入正确的有效时间"));
                        return;
                    }
                    issue(entry, executeType, validity->text(), choices->checkedId());
                    dialog->pop(true);
                });
    }
    dialog->open();
}

void SubjectEntries::issue(const framework::NavContentNodeData& entry, qint64 executeType,
                           const QString& validity, qint64 pushWithMsg) {
    const qint64 subjectId = _state.subjectId;
    qCDebug(lcSubjectEntries) << "Issue entry" << entry.nodeId << "to subject" << subjectId;
    // The server takes the subject's id as the group id as well.
    framework::bindTo(
        this,
        serverAnswer(_services.emaApi->distributeSubjectTask(
            subjectId, subjectId, *entry.jsonId, entry.flowType(), _state.group->subjectNavId,
            entry.nodeId, executeType, *aliveTimeOf(validity), pushWithMsg, currentPhase())),
        [this](const ServerAnswer<QString>& reply) {
            if (!reply.value) {
                qCDebug(lcSubjectEntries) << "发送失败";
                framework::Application::toast(reply.refusal);
                return;
            }
            refreshSubjectSchedule();
            framework::Application::toast(QStringLiteral("发送成功"));
        },
        QStringLiteral("Issue task"));
}

}  // namespace client

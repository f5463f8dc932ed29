#include "client/features/project/schedule/push_plan_actions.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/schedule/push_rule_model.h"
#include "framework/config/application.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/url_launcher.h"
#include "framework/theme/app_theme.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/markdown/drisk_markdown.h"

namespace client {

namespace {

QFrame* logDivider(const QColor& color, int thickness) {
    auto* line = new QFrame();
    line->setFixedHeight(thickness);
    line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(color.name()));
    return line;
}

// A link of a test-run log opens only as http(s), after the user saw where it leads.
void openLogLink(QObject* owner, const QString& url) {
    const QUrl target(url);
    if (!framework::UrlLauncher::canLaunch(target)) return;
    framework::bindTo(
        owner,
        Global::showConfirm(QStringLiteral("即将打开链接:\n") + target.toDisplayString(),
                            [target] { framework::UrlLauncher::launch(target); }),
        [](const std::optional<bool>&) {}, QStringLiteral("打开链接"));
}

}  // namespace

PushPlanActions::PushPlanActions(std::shared_ptr<ResearchApi> api, bool subjectVariant,
                                 QWidget* page)
    : QObject(page), _api(std::move(api)), _subjectVariant(subjectVariant), _page(page) {}

void PushPlanActions::changeStatus(qint64 planId, qint64 status, QString success, QString failure) {
    framework::bindTo(
        this, settled(_api->taskScheduleStatusChange(planId, status), failure),
        [this, success](const std::optional<bool>& done) {
            if (!done) return;
            framework::Application::toast(success);
            Q_EMIT reloadNeeded();
        },
        failure);
}

void PushPlanActions::start(const research::TaskSchedule& plan, const QString& taskName) {
    qCDebug(lcSchedule).noquote() << QStringLiteral("任务ID: ") << plan.id;
    const QString message = QStringLiteral("确定启动\n【") + startTypeLabel(plan.type) +
                            QStringLiteral("】的\n【") + taskName + QStringLiteral("】计划吗?");
    const qint64 id = plan.id;
    framework::bindTo(
        this,
        Global::showConfirm(message, {}, {}, QStringLiteral("确认"), framework::DialogType::warning,
                            QStringLiteral("操作提示")),
        [this, id](const std::optional<bool>& confirmed) {
            if (confirmed == true) {
                changeStatus(id, 1, QStringLiteral("启动成功"), QStringLiteral("启动失败 "));
            }
        },
        QStringLiteral("启动计划"));
}

void PushPlanActions::restart(const research::TaskSchedule& plan) {
    qCDebug(lcSchedule).noquote() << QStringLiteral("任务ID: ") << plan.id;
    const qint64 id = plan.id;
    framework::bindTo(
        this,
        Global::showConfirm(PushPlanActions::restartQuestion(), {}, {}, QStringLiteral("确认"),
                            framework::DialogType::warning, QStringLiteral("操作提示")),
        [this, id](const std::optional<bool>& confirmed) {
            if (confirmed == true) {
                changeStatus(id, 0, QStringLiteral("重新启动成功"),
                             QStringLiteral("重新启动失败 "));
            }
        },
        QStringLiteral("重新启动"));
}

QString PushPlanActions::restartQuestion() {
    return QStringLiteral(
        "重新启动任务之后可以修改任务配置，已经送达的任务无法撤回，确定要重新启动任务吗？");
}

void PushPlanActions::testRun(qint64 planId) {
    if (_testRunning) {
        framework::Application::toast(_subjectVariant ? QStringLiteral("正在试运行中，请稍后...")
                                                      : QStringLiteral("正在试运行中，请稍后"));
        return;
    }
    _planUnderTest = planId;
    _testRunning = true;
    Q_EMIT testStateChanged();
    framework::bindTo(
        this, settled(_api->runTaskScheduleTest(planId), QStringLiteral("试运行失败 ")),
        [this](const std::optional<QList<TaskScheduleLog>>& logs) {
            _testRunning = false;
            Q_EMIT testStateChanged();
            if (!logs || !_page) return;
            framework::bindTo(
                _page,
                framework::showCustomAlertDialog(
                    logView(*logs), _page, QStringLiteral("试运行结果（最近 3 天）"),
                    {.barrierDismissible = true,
                     .titleIcon = QStringLiteral("network_check"),
                     .titleIconColor = framework::AppTheme::tokens().kit.green,
                     .titleIconSize = 10,
                     .titleSize = 16,
                     .closeText = QStringLiteral("关闭")}),
                [](const QVariant&) {}, QStringLiteral("试运行日志"));
        },
        QStringLiteral("试运行"));
}

QWidget* PushPlanActions::logView(const QList<TaskScheduleLog>& logs) {
    auto* box = new QWidget();
    box->setObjectName(QStringLiteral("testRunLog"));
    box->setFixedSize(1000, 700);
    auto* outer = new QVBoxLayout(box);
    outer->setContentsMargins(0, 0, 0, 0);
    if (logs.isEmpty()) {
        outer->addWidget(new framework::Empty(QStringLiteral("暂无日志")));
        return box;
    }
    const auto& kit = framework::AppTheme::tokens().kit;
    auto* column = new QWidget();
    auto* entries = new QVBoxLayout(column);
    entries->setSpacing(4);
    for (const TaskScheduleLog& log : logs) {
        if (log.anotherDay) entries->addWidget(logDivider(kit.red, 2));
        auto* date = new QLabel(log.dateLog);
        date->setTextFormat(Qt::PlainText);
        date->setStyleSheet(QStringLiteral("color: %1;").arg(kit.blue.name()));
        entries->addWidget(date);
        for (const QString& text : log.logs) {
            auto* markdown = new widgets::DriskMarkdown();
            markdown->setLoadRemoteImages(false);
            markdown->setOnLinkTap(
                [markdown](const QString& url, const QString&) { openLogLink(markdown, url); });
            markdown->setContent(text);
            entries->addWidget(markdown);
            entries->addWidget(logDivider(kit.green, 1));
        }
    }
    entries->addStretch(1);
    auto* scroll = new QScrollArea();
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new framework::CommonContainer(column, 0));
    outer->addWidget(scroll);
    return box;
}

}  // namespace client

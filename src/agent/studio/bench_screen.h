#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "models/studio/studio_agent.h"
#include "models/studio/studio_resource.h"
#include "models/studio/studio_template.h"
#include "models/task/task_timer.h"
#include "models/task/task_trigger.h"

class QPushButton;
class QVBoxLayout;

namespace framework {
class PageAppBar;
}

namespace models {
class AgentApi;
class ItemConfigApi;
class ResourceApi;
class TaskApi;
class TemplateApi;
}  // namespace models

namespace agent {

// Who looks at the bench: whether they may change an agent of a given owner (the owner or an
// administrator), and whether they are an administrator.
struct BenchViewer {
    std::function<bool(qint64 ownerId)> canControl;
    bool isAdmin = false;
};

// The detail and configuration page of one studio agent: its entry publication and review,
// for the scheduled type its subscription, timer, interval and triggers, its resources and its
// template. Every control that changes the agent is hidden unless the viewer may control it
// (review: administrators only); the server refuses others too. Timer, interval and triggers
// show the new value at once and go back to the old one when the server refuses. The entry
// toggle has no client yet: it reads "入口已关闭" and does nothing. UI thread only.
class BenchScreen : public QWidget {
    Q_OBJECT

public:
    struct Services {
        std::shared_ptr<models::AgentApi> agentApi;
        std::shared_ptr<models::TemplateApi> templateApi;
        std::shared_ptr<models::ResourceApi> resourceApi;
        std::shared_ptr<models::TaskApi> taskApi;
        // The navigation resource library of the "资源库" dialog.
        std::shared_ptr<models::ItemConfigApi> itemConfigApi;
        int productLine = 1;
    };
    // The run interval choices: milliseconds and label, "无" to "3个月" (a month is 28 days).
    static const QList<QPair<qint64, QString>>& intervalChoices();

    BenchScreen(qint64 agentId, Services services, BenchViewer viewer, QWidget* parent = nullptr);

    const std::optional<models::StudioAgent>& studioAgent() const { return _agent; }
    qint64 timerId() const { return _timerId; }
    qint64 intervalTime() const { return _intervalTime; }
    qint64 templateId() const { return _templateId; }
    const QList<models::TaskTrigger>& triggers() const { return _triggers; }
    const QList<models::StudioResource>& resources() const { return _resources; }
    const QList<models::TaskTimer>& timers() const { return _timers; }

    void chooseTimer(qint64 timerId);
    void chooseInterval(qint64 intervalMs);
    void toggleTrigger(int index);
    void refreshRes();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void rebuild();
    QWidget* buildHeader();
    QWidget* buildScheduledCard();
    QWidget* buildResourcesCard();
    QWidget* buildTemplatesCard();
    void updateTriggers(QList<models::TaskTrigger> before);
    // Toasts `done` when the call succeeds; else puts the old value back and redraws.
    // A toggle whose press starts the change and applies it, redraws and toasts `done` only
    // once the server has answered.
    QPushButton* answeredToggle(
        const QString& label, bool on, QWidget* parent, const char* name,
        std::function<std::pair<QCoro::Task<models::StudioAgent>, std::function<void()>>()> change,
        QString done);
    void applyOrRevert(QCoro::Task<models::StudioAgent> call, QString done,
                       std::function<void()> revert);
    bool canControl() const;
    void showResources();

    qint64 _agentId;
    Services _services;
    BenchViewer _viewer;
    std::optional<models::StudioAgent> _agent;
    qint64 _templateId = -1;
    qint64 _timerId = -1;
    qint64 _intervalTime = 0;
    QString _triggerKeys;
    QList<models::StudioTemplate> _templates;
    QList<models::StudioResource> _resources;
    QList<models::TaskTimer> _timers;
    QList<models::TaskTrigger> _triggers;
    bool _loaded = false;
    // Titled with the agent's name once it is loaded.
    framework::PageAppBar* _appBar = nullptr;
    QVBoxLayout* _column = nullptr;
};

}  // namespace agent

#pragma once

#include <memory>
#include <optional>

#include "client/features/project/schedule/plan_editor_base.h"
#include "framework/models/lobby/nav_category.h"
#include "models/research/user_subject.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace client {

class ResearchApi;

// One subject's copy of a push plan: loads it by id, edits its date range, daily window or
// fixed times, counts, validity, push switch and, for per-subject plans, its days, and saves it
// at once with "更新"; "启动计划" and "重新开始" ask first. Each success loads the plan again.
// Writes are single-flight. The content of the subject plans page's dialog. UI thread.
class ScheduleConfigSubEditView : public PlanEditorBase {
    Q_OBJECT
public:
    ScheduleConfigSubEditView(qint64 planId, qint64 navEndTime, framework::NavCategory category,
                              std::optional<models::UserSubject> subject,
                              std::shared_ptr<ResearchApi> researchApi, QWidget* parent = nullptr);

    QPushButton* updateButton() const { return _updateButton; }
    QPushButton* statusButton() const { return _statusButton; }
    QLabel* statusLabel() const { return _statusLabel; }

    void initData();

protected:
    void showEvent(QShowEvent* event) override;
    void rebuild() override;
    QAbstractButton* primaryButton() const override;

private:
    QWidget* buildResources();
    QWidget* buildPlan();
    QWidget* buildBottom();
    void save();
    void confirmStatus(qint64 status);

    qint64 _planId;
    qint64 _navEndTime;
    framework::NavCategory _category;
    std::optional<models::UserSubject> _subject;
    std::shared_ptr<ResearchApi> _research;
    bool _started = false;
    bool _busy = false;
    bool _resourcesOpen = false;
    QVBoxLayout* _root = nullptr;
    QWidget* _content = nullptr;
    QScrollArea* _scroll = nullptr;
    QPushButton* _updateButton = nullptr;
    QPushButton* _statusButton = nullptr;
    QLabel* _statusLabel = nullptr;
};

}  // namespace client

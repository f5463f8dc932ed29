#pragma once

#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/lobby/nav_category.h"
#include "framework/models/page_result.h"
#include "framework/platform/latest_only.h"
#include "models/research/user_subject.h"
#include "research/models/task_schedule.h"

class QStackedLayout;

namespace client {

class PlanRuleCache;
class ProjectApi;
class PushPlanActions;
class ResearchApi;

struct ScheduleConfigSubInputs {
    qint64 groupId = -1;
    qint64 parentId = -1;  // the group plan whose per-subject plans are listed
    qint64 navType = 11;
    qint64 navId = -1;  // the group's subject navigation
    QString title;
    qint64 navEndTime = 0;
};

// The per-subject plans of one group plan, twelve a page, each a subject plans card that opens
// the subject's plan in an editor dialog ("… 个性化配置"), previews, starts and restarts it.
// Closing the editor reloads the page last chosen. Late answers of a list are dropped. UI thread.
class ScheduleConfigSubWidget : public QWidget {
    Q_OBJECT
public:
    ScheduleConfigSubWidget(ScheduleConfigSubInputs inputs,
                            std::shared_ptr<ResearchApi> researchApi,
                            std::shared_ptr<ProjectApi> projectApi, QWidget* parent = nullptr);
    ~ScheduleConfigSubWidget() override;

    const std::optional<framework::PageResult<research::TaskSchedule>>& planPage() const {
        return _planPage;
    }
    qint64 pageNumber() const { return _pageNumber; }
    PushPlanActions* actions() const { return _actions; }
    QString titleText() const;

    void initData();

Q_SIGNALS:
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshSchedulePage(qint64 page);
    void rebuild();
    QWidget* buildPage();
    void showEditDialog(const research::TaskSchedule& plan);

    ScheduleConfigSubInputs _in;
    std::shared_ptr<ResearchApi> _research;
    std::shared_ptr<ProjectApi> _projectApi;
    std::optional<framework::PageResult<research::TaskSchedule>> _planPage;
    qint64 _pageNumber = 1;
    QList<framework::NavCategory> _categories;
    framework::LatestOnly _plansLoad;
    framework::LatestOnly _categoriesLoad;
    std::unique_ptr<PlanRuleCache> _rules;
    PushPlanActions* _actions = nullptr;
    QWidget* _body = nullptr;
    bool _started = false;
};

}  // namespace client

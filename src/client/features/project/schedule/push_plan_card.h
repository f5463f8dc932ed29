#pragma once

#include <QHash>
#include <QWidget>
#include <functional>
#include <optional>
#include <utility>

#include "framework/models/lobby/nav_category.h"
#include "framework/models/page_result.h"
#include "research/models/task_schedule.h"

class QAbstractButton;
class QLabel;

namespace framework {
class ElidedLabel;
}

namespace client {

// What a card reads from a plan's rule text.
struct PlanRule {
    qint64 executeType = 1;
    qint64 aliveTime = 0;  // ms; 0 without limit
};

// Decodes a plan's rule text once per plan id and change time; a text that cannot be read gives
// a single task without limit and a debug line. UI thread.
class PlanRuleCache {
public:
    PlanRule ruleOf(const research::TaskSchedule& plan);

private:
    QHash<std::pair<qint64, qint64>, PlanRule> _rules;
};

// A one-line text of a plan card in `fontSize` and `color` (grey when invalid), cut with an
// ellipsis where it does not fit.
framework::ElidedLabel* scheduleTipText(const QString& text, int fontSize = 14,
                                        const QColor& color = {});

// A plan status's colour: below 0 red, 0 orange, 1 green, 2 blue (grey in the subject plans'
// cards), 3 grey, above 3 black.
QColor planStatusColour(qint64 status, bool subjectVariant = false);

// The first category whose node is the plan's, none when no category matches.
std::optional<framework::NavCategory> categoryOf(const research::TaskSchedule& plan,
                                                 const QList<framework::NavCategory>& categories);

struct PushPlanCardOptions {
    // The subject plans' card: the subject as title, its enrolment time, "编辑" and "预览".
    bool subjectVariant = false;
    std::optional<framework::NavCategory> category{};
    qint64 dayStart = 0;   // local midnight of today, epoch ms
    bool testing = false;  // a test run of this plan is under way
    std::function<void()> onStart{};
    std::function<void()> onRestart{};
    std::function<void()> onTest{};
    std::function<void()> onSubjectPlans{};  // schedule page, start type 3
    std::function<void()> onEdit{};          // subject variant
};

// One push plan in a plan list: its task, start and execute type, push switch, daily times,
// date range, cycle, counts, last reset and change and status, with the status action, the test
// run or the subject plans. Holds no state: rebuilt with its page. UI thread.
class PushPlanCard : public QWidget {
    Q_OBJECT
public:
    PushPlanCard(research::TaskSchedule plan, PlanRule rule, PushPlanCardOptions options,
                 QWidget* parent = nullptr);

    // The daily time line of a plan for the day starting at `dayStart`.
    static QString dailyTimeLine(const research::TaskSchedule& plan, qint64 dayStart);
    // The category's text, or the plan id.
    static QString taskName(const research::TaskSchedule& plan,
                            const std::optional<framework::NavCategory>& category);

    const research::TaskSchedule& plan() const { return _plan; }
    framework::ElidedLabel* title() const { return _title; }
    QLabel* subtitle() const { return _subtitle; }
    QLabel* status() const { return _status; }
    // Null when the card has none.
    QAbstractButton* statusAction() const { return _statusAction; }
    QAbstractButton* testButton() const { return _testButton; }
    QAbstractButton* subjectPlansButton() const { return _subjectPlans; }
    QAbstractButton* editButton() const { return _edit; }
    QWidget* spinner() const { return _spinner; }
    // The detail lines, column by column, top to bottom.
    QStringList details() const;
    QStringList footerTexts() const;

private:
    research::TaskSchedule _plan;
    framework::ElidedLabel* _title = nullptr;
    QLabel* _subtitle = nullptr;
    QLabel* _status = nullptr;
    QAbstractButton* _statusAction = nullptr;
    QAbstractButton* _testButton = nullptr;
    QAbstractButton* _subjectPlans = nullptr;
    QAbstractButton* _edit = nullptr;
    QWidget* _spinner = nullptr;
    QList<framework::ElidedLabel*> _details;
    QList<QLabel*> _footer;
};

// A page of plans as one column of cards (made by `card`, in reply order) above a page-number
// bar on the reply's page; `onPage` gets the chosen page counted from 0.
QWidget* planCardPage(const framework::PageResult<research::TaskSchedule>& page,
                      const std::function<QWidget*(const research::TaskSchedule&)>& card,
                      const std::function<void(int)>& onPage);

}  // namespace client

#pragma once

#include <QColor>
#include <QList>
#include <QSet>
#include <QWidget>

#include "framework/platform/calendar_view.h"
#include "models/agent/plan/plan_layout.h"
#include "widgets/agent/common/agent_card.h"

namespace widgets {

// A plan of weeks: the title ("日程规划" when absent), subtitle, summary, statistics, a two-tab
// switch between a calendar of the items (each at 09:00 on its day) and the list of weeks, and
// "一键下发", which only asks for confirmation. The tab, the calendar's view and date and the set
// of expanded weeks outlive setOutput; the content follows the new plan.
class PlanLayoutCard : public AgentCard<models::PlanLayout> {
public:
    PlanLayoutCard(models::PlanLayout plan, double width, QWidget* parent = nullptr);

    // The calendar entries of a plan, in week and item order; `key` indexes `items`.
    static QList<framework::CalendarAppointment> _buildAppointments(
        const models::PlanLayout& plan, QList<models::PlanItem>* items = nullptr);
    static QColor appointmentColor(const models::PlanItem& item);

    int tabIndex() const { return _tab; }
    void setTabIndex(int index);
    framework::CalendarController* calendarController() const { return _calendar; }
    const QSet<qint64>& expandedWeeks() const { return _expanded; }
    void toggleWeek(qint64 key);
    void setCalendarView(framework::CalendarController::View view);
    // Opens the item's card in a bottom sheet as tall as its content.
    void _showItemDetail(const models::PlanItem& item);

protected:
    QWidget* build() override;

private:
    QWidget* buildCalendarView();
    QWidget* buildWeekListView();
    QWidget* buildWeekSection(const models::PlanWeek& week);

    int _tab = 0;
    framework::CalendarController* _calendar;
    QSet<qint64> _expanded;
    QList<models::PlanItem> _calendarItems;
};

}  // namespace widgets

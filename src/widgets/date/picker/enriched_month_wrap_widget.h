#pragma once

#include <QList>
#include <functional>

#include "widgets/date/month_grid_widget.h"
#include "widgets/date/picker/calendar_theme.h"

namespace widgets {

// One month of the range picker on the shared month grid: the weekday row ("星期日" first) above
// a grid of 7 columns and ceil(days / 7) + 1 rows of 40 x 40 cells; the first `leading` cells
// are blank. A press on a selectable day calls `onTap` with its local midnight.
class EnrichedMonthWrapWidget : public MonthGridWidget {
    Q_OBJECT
public:
    static constexpr int weekdayRowHeight = 20;

    EnrichedMonthWrapWidget(std::function<void(const QDateTime&)> onTap, QWidget* parent = nullptr);

    void setDays(QList<DayModel> days, int leading);
    const QList<DayModel>& days() const { return _days; }
    int rowCount() const;

    QSize sizeHint() const override;

private:
    std::function<void(const QDateTime&)> _onTap;
    QList<DayModel> _days;
};

}  // namespace widgets

#pragma once

#include <QList>
#include <QWidget>
#include <functional>

#include "widgets/date/picker/calendar_theme.h"

namespace widgets {

// One month of the range picker, painted: the weekday row ("周日" first) above a grid of 7
// columns and ceil(days / 7) + 1 rows of 40 x 40 cells; the first `leading` cells are blank.
// A press on a selectable day calls `onTap` with its local midnight.
class EnrichedMonthWrapWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int weekdayRowHeight = 20;

    EnrichedMonthWrapWidget(std::function<void(const QDateTime&)> onTap, QWidget* parent = nullptr);

    void setDays(QList<DayModel> days, int leading);
    const QList<DayModel>& days() const { return _days; }
    int leading() const { return _leading; }
    int rowCount() const;
    // The cell of the day, in this widget's coordinates; empty for a day not in the month.
    QRect dayRect(int dayOfMonth) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void(const QDateTime&)> _onTap;
    QList<DayModel> _days;
    int _leading = 0;
};

}  // namespace widgets

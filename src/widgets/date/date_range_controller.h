#pragma once

#include <QDateTime>
#include <QObject>

#include "widgets/date/picker/date_range.h"

namespace widgets {

// The span of days a data screen filters by. changed() is emitted synchronously, to its
// receivers in connection order, on every setDate (also with unchanged ends) and on every
// shift that is not refused. The ends are kept exactly as set. UI thread only.
class DateRangeController : public QObject {
    Q_OBJECT
public:
    // From now minus `initDays` x 24 h to now.
    explicit DateRangeController(int initDays = 7, QObject* parent = nullptr);

    int initDays() const { return _initDays; }
    const QDateTime& startDate() const { return _startDate; }
    const QDateTime& endDate() const { return _endDate; }
    DateRange dateRange() const { return {_startDate, _endDate}; }

    void setDate(const QDateTime& start, const QDateTime& end);
    // Moves both ends by the span's whole days (one day for a span of less than a day). Forward is
    // refused, without a notification, while the end lies after today's 00:00.
    void changeDateRange(bool forward);

Q_SIGNALS:
    void changed();

private:
    int _initDays;
    QDateTime _startDate;
    QDateTime _endDate;
};

}  // namespace widgets

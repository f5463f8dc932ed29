#pragma once

#include <QDateTime>
#include <QObject>

#include "widgets/date/picker/date_range.h"

namespace client {

// The data screen's date range: from now minus 7 days to now at first, kept exactly as set.
// changed() fires on every setDate and on every shift that is not refused. UI thread.
class UserDataController : public QObject {
    Q_OBJECT
public:
    explicit UserDataController(QObject* parent = nullptr);

    const QDateTime& startDate() const { return _startDate; }
    const QDateTime& endDate() const { return _endDate; }
    widgets::DateRange dateRange() const { return {_startDate, _endDate}; }

    void setDate(const QDateTime& start, const QDateTime& end);
    // Moves both ends by the span's whole days (0 for a span under a day, which still notifies).
    // Forward is refused, without a notification, while the end lies after today's midnight.
    void changeDateRange(bool forward);
    // Tells the listeners to query again with the same range.
    void notify() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();

private:
    QDateTime _startDate;
    QDateTime _endDate;
};

}  // namespace client

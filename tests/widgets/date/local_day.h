#pragma once

#include <QDateTime>

namespace date_test {

// A local date-time, midnight unless told.
inline QDateTime day(int y, int m, int d, int h = 0, int min = 0) {
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

}  // namespace date_test

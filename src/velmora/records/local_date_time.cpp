#include "velmora/records/local_date_time.h"

namespace velmora {

QString toIsoLocal(const QDateTime& time) { return time.toLocalTime().toString(Qt::ISODateWithMs); }

QString toLocalDateTimeText(const QDateTime& time) {
    return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

}  // namespace velmora

#include "support/local_time_zone.h"

#include <QtGlobal>
#include <ctime>

namespace testing_support {

LocalTimeZone::LocalTimeZone(const char* zone)
    : _hadZone(qEnvironmentVariableIsSet("TZ")), _previous(qgetenv("TZ")) {
    qputenv("TZ", zone);
    tzset();
}

LocalTimeZone::~LocalTimeZone() {
    if (_hadZone) {
        qputenv("TZ", _previous);
    } else {
        qunsetenv("TZ");
    }
    tzset();
}

}  // namespace testing_support

#pragma once

#include <QByteArray>

namespace testing_support {

// Sets the process's local zone (TZ) while it exists and restores the previous one after.
class LocalTimeZone {
public:
    explicit LocalTimeZone(const char* zone);
    ~LocalTimeZone();
    LocalTimeZone(const LocalTimeZone&) = delete;
    LocalTimeZone& operator=(const LocalTimeZone&) = delete;

private:
    bool _hadZone;
    QByteArray _previous;
};

}  // namespace testing_support

#pragma once

#include <QString>

namespace models {

// A record of a patient's timeline. Timelines merge the kinds of one patient and sort them by
// `time` compared as plain text, latest first.
class OraTimelineRecord {
public:
    virtual ~OraTimelineRecord() = default;

    // The record kind's constant tag ("visit", "test", "exam", ...).
    virtual QString type() const = 0;
    // The record's time text as the server sent it, "" when absent.
    virtual QString time() const = 0;

protected:
    OraTimelineRecord() = default;
    OraTimelineRecord(const OraTimelineRecord&) = default;
    OraTimelineRecord(OraTimelineRecord&&) = default;
    OraTimelineRecord& operator=(const OraTimelineRecord&) = default;
    OraTimelineRecord& operator=(OraTimelineRecord&&) = default;
};

}  // namespace models

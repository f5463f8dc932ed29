#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/learn/tip_record.h"

namespace models {

// The medical-record and diagnosis entries of a training case.
struct LearnInquiryRecord {
    QList<TipRecord> recordList;
    QList<TipRecord> diagnosisList;

    static LearnInquiryRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const LearnInquiryRecord&) const = default;
};

}  // namespace models

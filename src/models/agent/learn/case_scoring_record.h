#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/learn/parent_tip_record.h"

namespace models {

// The scoring summary of a case study with grouped tips.
struct CaseScoringRecord {
    QString summary;
    QList<ParentTipRecord> directoryList;

    static CaseScoringRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const CaseScoringRecord&) const = default;
};

}  // namespace models

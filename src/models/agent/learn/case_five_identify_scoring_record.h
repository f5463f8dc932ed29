#pragma once

#include <QList>

#include "framework/core/json/json.h"
#include "models/agent/learn/tip_record.h"

namespace models {

// The score of a five-step identification exercise.
struct CaseFiveIdentifyScoringRecord {
    qint64 score = 0;
    QList<TipRecord> tipRecords;
    QList<TipRecord> recommendRecords;

    static CaseFiveIdentifyScoringRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const CaseFiveIdentifyScoringRecord&) const = default;
};

}  // namespace models

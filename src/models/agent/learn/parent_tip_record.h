#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/learn/tip_record.h"

namespace models {

// A titled group of tips.
struct ParentTipRecord {
    QString title;
    QList<TipRecord> tipRecords;

    static ParentTipRecord fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ParentTipRecord&) const = default;
};

}  // namespace models

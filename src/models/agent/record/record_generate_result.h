#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One generated section of a clinical record (output "RECORD").
struct RecordGenerateResult {
    QString title;
    QString content;
    QList<QString> references;

    static RecordGenerateResult fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const RecordGenerateResult&) const = default;
};

}  // namespace models

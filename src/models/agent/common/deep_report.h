#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A final report with its references (output "REPORT").
struct DeepReport {
    QString content;
    QList<QString> references;

    static DeepReport fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const DeepReport&) const = default;
};

}  // namespace models

#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "models/agent/common/outline_item.h"

namespace models {

// An outline written for one role (output "OUTLINES").
struct OutlineItems {
    QString title;
    QString roleName;
    QList<OutlineItem> items;

    static OutlineItems fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const OutlineItems&) const = default;
};

}  // namespace models

#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One expert's statement in the discussion (output "SPEAK").
struct MdtExpertSpeak {
    QString expertName;
    QList<QString> corePoints;
    QList<QString> suggestions;
    QList<QString> tags;

    static MdtExpertSpeak fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const MdtExpertSpeak&) const = default;
};

}  // namespace models

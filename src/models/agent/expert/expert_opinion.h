#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace models {

// One expert's opinions.
struct ExpertOpinion {
    QString expertName;
    QList<QString> opinions;

    static ExpertOpinion fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const ExpertOpinion&) const = default;
};

}  // namespace models

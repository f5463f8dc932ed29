#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace models {

// A patient's identity and basic data; every key is required.
struct UserClinicalInfo {
    qint64 clinicalId = 0;
    QString name;
    QString clinicalNum;
    qint64 gender = 0;
    qint64 age = 0;

    static UserClinicalInfo fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const UserClinicalInfo&) const = default;
};

}  // namespace models

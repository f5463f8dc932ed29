#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// A tenant entry offered by the environment set-up and chosen on the login screen. Entries are
// built in code, never decoded.
struct MerchantInfo {
    qint64 id = -1;
    QString name;  // display name of the tenant
    QString code;  // tenant (account) code
    qint64 type = 1;
    QString tenant;  // code of the tenant group the entry belongs to

    Json toJson() const;
    bool operator==(const MerchantInfo&) const = default;
};

}  // namespace framework

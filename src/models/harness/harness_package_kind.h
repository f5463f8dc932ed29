#pragma once

#include <QString>

namespace models {

// The kinds of harness package, in the order the artifact checks dispatch on.
enum class HarnessPackageKind { plugin, skill, scenario, kb };

// The value's name: "plugin", "skill", "scenario" or "kb".
inline QString harnessPackageKindName(HarnessPackageKind kind) {
    switch (kind) {
        case HarnessPackageKind::plugin:
            return QStringLiteral("plugin");
        case HarnessPackageKind::skill:
            return QStringLiteral("skill");
        case HarnessPackageKind::scenario:
            return QStringLiteral("scenario");
        case HarnessPackageKind::kb:
            return QStringLiteral("kb");
    }
    return {};
}

}  // namespace models

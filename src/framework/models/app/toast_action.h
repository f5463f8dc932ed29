#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// The payload of the gateway's toast push; only the title is shown.
struct ToastAction {
    QString title;
    QString icon;

    static ToastAction fromJson(const Json& j) {
        json::expectObject(j, "ToastAction");
        return {json::requireString(j, "title"), json::requireString(j, "icon")};
    }
    Json toJson() const { return {{"title", title}, {"icon", icon}}; }
    bool operator==(const ToastAction&) const = default;
};

}  // namespace framework

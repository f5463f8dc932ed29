#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A workbench agent of the studio. Every key is required except `icon` and `triggers` (text or
// null); a missing key or one of another JSON type throws JsonTypeError naming it. Numbers are
// truncated to integers. The screens change `status`, `review` and `subscribe` in place.
struct StudioAgent {
    // The scheduled agent, the one with a timer, an interval and triggers.
    static constexpr qint64 kScheduledType = 4;

    qint64 id = -1;
    qint64 userId = -1;      // owner
    qint64 projectId = -1;   // -1 for the tenant-wide list
    qint64 templateId = -1;  // -1 or 0 for none
    QString name;
    QString description;
    std::optional<QString> icon;
    qint64 iconData = 0;  // key of the studio icon set
    qint64 type = 0;      // taken from the template's type at creation
    bool official = false;
    qint64 status = 0;  // 1 when the agent's entry is public
    bool subscribe = false;
    bool review = false;
    qint64 timerId = 0;               // 0 or less for none
    std::optional<QString> triggers;  // trigger keys joined by ","
    qint64 intervalTime = 0;          // milliseconds; 0 or less for none
    qint64 createTime = 0;
    qint64 updateTime = 0;

    // createTime as local "yyyy-MM-dd HH:mm"; "/" when unset.
    QString createTimeStr() const;

    static StudioAgent fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StudioAgent&) const = default;
};

}  // namespace models

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// A studio template: the blueprint of workbench agents, one template kind (flow json id, flow
// type, scene type and document-kind key) owned by a project and switched on (status 1) or
// off. Every integer key and "name", "description" and "key" are required; "config" is opaque
// text or null, carried unchanged. A missing or mistyped key throws JsonTypeError naming it.
struct StudioTemplate {
    qint64 id = -1;
    qint64 userId = -1;  // creator; it and administrators may switch and restore the template
    QString name;
    QString description;
    std::optional<QString> config;
    qint64 projectId = -1;
    qint64 jsonId = -1;
    qint64 flowType = -1;  // -1 when the kind has none
    qint64 type = 0;       // studio scene type
    QString key;           // document-kind key, such as "tmp-expert"
    qint64 status = 0;     // 1 on, anything else off
    qint64 createTime = 0;
    qint64 updateTime = 0;

    bool isOn() const { return status == 1; }
    // "<jsonId>_<id>": the template's identity among a node's expert flows.
    QString flowId() const;
    // createTime as local "yyyy-MM-dd HH:mm"; "/" when unset.
    QString createTimeStr() const;

    static StudioTemplate fromJson(const framework::Json& j);
    framework::Json toJson() const;
    bool operator==(const StudioTemplate&) const = default;
};

}  // namespace models

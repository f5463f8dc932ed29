#pragma once

#include <QString>

#include "framework/core/json/json.h"

namespace framework {

// One filled section of a clinical admission record; encode only.
struct RecordPropInfo {
    QString prop;  // the section key (a RecordProp key)
    QString content;

    Json toJson() const { return {{"prop", prop}, {"content", content}}; }
    bool operator==(const RecordPropInfo&) const = default;
};

}  // namespace framework

#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"
#include "velmora/core/citation/line_range.h"

namespace velmora {

// One footnote citation: the cited file (a virtual path), its lines and a short excerpt.
struct CitationRef {
    int index = 0;
    QString sourcePath;
    std::optional<LineRange> lineRange;
    QString excerpt;  // trimmed

    // The last segment of the source path after its last "/".
    QString fileName() const;
    framework::Json toJson() const;
    bool operator==(const CitationRef&) const = default;
};

}  // namespace velmora

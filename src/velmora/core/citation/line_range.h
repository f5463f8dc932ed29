#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

// The lines a citation points at; start equals end for one line.
struct LineRange {
    qint64 start = 0;
    qint64 end = 0;

    // "L42" or "L42-58"; nullopt when a number does not fit.
    static std::optional<LineRange> parse(const QString& text);
    framework::Json toJson() const;
    // "L42" or "L42-58".
    QString toString() const;
    // "第 42 行" or "第 42-58 行".
    QString displayText() const;
    bool operator==(const LineRange&) const = default;
};

}  // namespace velmora

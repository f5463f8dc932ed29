#pragma once

#include <QColor>
#include <QDateTime>
#include <QString>
#include <optional>

#include "solution/admin/norm_admin_records.h"

// How the norm administration screen writes lifecycles, values, dates and cut-offs.
namespace solution::normformat {

struct LifecycleLook {
    QString label;
    QColor color;
};
// "草稿" amber, "已发布" green, "已停用" grey, "已失效" red, "未知" grey.
LifecycleLook lifecycle(NormLifecycleStatus status);

// "—" for an absent or blank text, else the text.
QString display(const std::optional<QString>& text);
QString display(const std::optional<qint64>& number);
QString display(const std::optional<double>& number);
// The shortest text that reads back to the same value, with a decimal place for whole values
// ("20.0", "12.5").
QString real(double value);
// The UTC calendar date "yyyy-MM-dd", "—" when absent.
QString date(const std::optional<QDateTime>& time);
// "—" alone without both ends, else start " ~ " end.
QString validity(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to);
// UTC ISO-8601 with milliseconds and "Z"; empty when absent.
QString isoText(const std::optional<QDateTime>& time);
// A compact JSON object of label to number in the map's order; empty for an empty map.
QString cutoffsJson(const NumberMap& cutoffs);

}  // namespace solution::normformat

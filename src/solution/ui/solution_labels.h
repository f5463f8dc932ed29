#pragma once

#include <QString>
#include <optional>

#include "solution/core/solution_catalogue.h"

// The words the solution screens show for values that travel as codes.
namespace solution::labels {

// "项目", "分组", "成员", "未知".
QString bindingScope(SolutionBindingScope scope);
// The entries of a permission scope, each a scope code ("project" "项目"; another code as it is),
// joined by `separator`.
QString permissionScope(const QStringList& codes, const QString& separator);
// "待开始", "已下发", "进行中", "已完成", "已取消", "未知".
QString bindingStatus(SolutionBindingStatus status);
// "男" for "male", "女" for "female" (trimmed, any case); "—" when absent or blank; any other
// text as it is.
QString sex(const std::optional<QString>& text);
// "越高越差" for "higher_is_worse", "越高越好" for "higher_is_better", "越低越差" for
// "lower_is_worse", "越低越好" for "lower_is_better" (trimmed, any case); "—" when absent or
// blank; any other text as it is.
QString riskDirection(const std::optional<QString>& text);
// The scene table's label of a code ("科研" for "research"); "—" when absent or blank.
QString scene(const std::optional<QString>& code);
// A timepoint as the screens name it: "T0" to "T3", "自定义" for custom and "未提供" for one
// the server sent in no known form.
QString timepoint(AssessmentTimepoint point);
// A norm profile has an id and no name: it is called by its place among the profiles a version
// offers, "常模档案 1" for the first; an id that is not offered goes by itself.
QString normProfile(const QStringList& offered, const QString& id);
// The profile's name and its id on one line, "常模档案 1 · np-adult", for choosing among them.
QString normProfileChoice(const QStringList& offered, const QString& id);

}  // namespace solution::labels

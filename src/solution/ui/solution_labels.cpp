#include "solution/ui/solution_labels.h"

#include "solution/ui/solution_palette.h"

namespace solution::labels {

namespace {

const QString kDash = QStringLiteral("—");

struct CodeLabel {
    QLatin1StringView code;
    const char* label;  // UTF-8
};

// The label of a code of `table`, compared trimmed and in any case; else the text as given.
template <std::size_t N>
QString codeLabel(const CodeLabel (&table)[N], const std::optional<QString>& text) {
    if (!text || text->trimmed().isEmpty()) return kDash;
    const QString code = text->trimmed();
    for (const CodeLabel& entry : table) {
        if (code.compare(entry.code, Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(entry.label);
    }
    return *text;
}

constexpr CodeLabel kSexes[] = {{QLatin1StringView("male"), "男"},
                                {QLatin1StringView("female"), "女"}};
constexpr CodeLabel kRiskDirections[] = {{QLatin1StringView("higher_is_worse"), "越高越差"},
                                         {QLatin1StringView("higher_is_better"), "越高越好"},
                                         {QLatin1StringView("lower_is_worse"), "越低越差"},
                                         {QLatin1StringView("lower_is_better"), "越低越好"}};

}  // namespace

QString bindingScope(SolutionBindingScope scope) {
    switch (scope) {
        case SolutionBindingScope::project:
            return QStringLiteral("项目");
        case SolutionBindingScope::group:
            return QStringLiteral("分组");
        case SolutionBindingScope::member:
            return QStringLiteral("成员");
        case SolutionBindingScope::unknown:
            break;
    }
    return QStringLiteral("未知");
}

QString permissionScope(const QStringList& codes, const QString& separator) {
    QStringList words;
    for (const QString& code : codes) {
        const auto scope = fromWire<SolutionBindingScope>(std::optional<QString>(code.trimmed()));
        words.append(scope == SolutionBindingScope::unknown ? code : bindingScope(scope));
    }
    return words.join(separator);
}

QString bindingStatus(SolutionBindingStatus status) {
    switch (status) {
        case SolutionBindingStatus::pending:
            return QStringLiteral("待开始");
        case SolutionBindingStatus::assigned:
            return QStringLiteral("已下发");
        case SolutionBindingStatus::inProgress:
            return QStringLiteral("进行中");
        case SolutionBindingStatus::completed:
            return QStringLiteral("已完成");
        case SolutionBindingStatus::cancelled:
            return QStringLiteral("已取消");
        case SolutionBindingStatus::unknown:
            break;
    }
    return QStringLiteral("未知");
}

QString sex(const std::optional<QString>& text) { return codeLabel(kSexes, text); }

QString riskDirection(const std::optional<QString>& text) {
    return codeLabel(kRiskDirections, text);
}

QString scene(const std::optional<QString>& code) {
    if (!code || code->trimmed().isEmpty()) return kDash;
    return sceneMeta(SolutionPalette{}, code->trimmed()).label;
}

QString timepoint(AssessmentTimepoint point) {
    switch (point) {
        case AssessmentTimepoint::custom:
            return QStringLiteral("自定义");
        case AssessmentTimepoint::unknown:
            return QStringLiteral("未提供");
        default:
            return toWire(point);
    }
}

QString normProfile(const QStringList& offered, const QString& id) {
    const qsizetype place = offered.indexOf(id);
    return place < 0 ? id : QStringLiteral("常模档案 %1").arg(place + 1);
}

QString normProfileChoice(const QStringList& offered, const QString& id) {
    const QString name = normProfile(offered, id);
    return name == id ? id : name + QStringLiteral(" · ") + id;
}

}  // namespace solution::labels

#include "solution/ui/solution_palette.h"

namespace solution {

SolutionMeta sceneMeta(const SolutionPalette& palette, const QString& scene) {
    if (scene == u"clinical")
        return {palette.danger, QStringLiteral("hospital"), QStringLiteral("医院")};
    if (scene == u"research")
        return {palette.primary, QStringLiteral("science"), QStringLiteral("科研")};
    if (scene == u"school")
        return {palette.warning, QStringLiteral("school"), QStringLiteral("学校")};
    return {palette.neutral, QStringLiteral("label"),
            scene.isEmpty() ? QStringLiteral("通用") : scene};
}

SolutionMeta toolTypeMeta(const SolutionPalette& palette, DigitalToolType type) {
    switch (type) {
        case DigitalToolType::questionnaire:
            return {palette.info, QStringLiteral("fact_check"), QStringLiteral("问卷")};
        case DigitalToolType::assessment:
            return {palette.primary, QStringLiteral("assignment"), QStringLiteral("评估")};
        case DigitalToolType::training:
            return {palette.warning, QStringLiteral("fitness_center"), QStringLiteral("训练")};
        case DigitalToolType::unknown:
            break;
    }
    return {palette.neutral, QStringLiteral("extension"), QStringLiteral("工具")};
}

SolutionStatusMeta statusMeta(DigitalSolutionStatus status) {
    switch (status) {
        case DigitalSolutionStatus::published:
            return {QColor(0xFFE6F6EEu), QColor(0xFF2EA36Bu), QStringLiteral("已发布")};
        case DigitalSolutionStatus::offline:
            return {QColor(0xFFFFF1DDu), QColor(0xFFB26A00u), QStringLiteral("已下线")};
        case DigitalSolutionStatus::unauthorized:
            return {QColor(0xFFFFF1DDu), QColor(0xFFB26A00u), QStringLiteral("未授权")};
        case DigitalSolutionStatus::unknown:
            break;
    }
    return {QColor(0xFFF5F5F5u), QColor(0xFF9E9E9Eu), QStringLiteral("状态未知")};
}

SolutionPaletteScope::SolutionPaletteScope(SolutionPalette palette, QWidget* parent)
    : QWidget(parent), _palette(std::move(palette)) {}

const SolutionPalette& SolutionPaletteScope::of(const QWidget* widget) {
    static const SolutionPalette kDefault;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* scope = dynamic_cast<const SolutionPaletteScope*>(w)) return scope->_palette;
    }
    return kDefault;
}

}  // namespace solution

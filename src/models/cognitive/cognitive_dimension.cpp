#include "models/cognitive/cognitive_dimension.h"

namespace models {

namespace {

struct DimensionInfo {
    const char* name;
    const char* description;
    QRgb argb;
};

constexpr DimensionInfo kDimensions[] = {
    {"executive", "规划、任务切换与抑制控制", 0xFF1565C0},
    {"memory", "工作记忆与短时记忆", 0xFF00838F},
    {"attention", "持续注意与选择性注意", 0xFF2E7D32},
    {"visualPerception", "空间感知与模式识别", 0xFF6A1B9A},
    {"abstraction", "逻辑推理与类比归纳", 0xFFE65100},
    {"calculation", "数字处理与运算能力", 0xFF00695C},
};

const DimensionInfo& infoOf(CognitiveDimension dimension) {
    return kDimensions[static_cast<int>(dimension)];
}

}  // namespace

QList<CognitiveDimension> cognitiveDimensions() {
    QList<CognitiveDimension> out;
    for (int i = 0; i < int(std::size(kDimensions)); ++i) out.append(CognitiveDimension(i));
    return out;
}

QString description(CognitiveDimension dimension) {
    return QString::fromUtf8(infoOf(dimension).description);
}

QColor color(CognitiveDimension dimension) { return QColor::fromRgba(infoOf(dimension).argb); }

QString toString(CognitiveDimension dimension) {
    return QStringLiteral("CognitiveDimension.") + QString::fromLatin1(infoOf(dimension).name);
}

}  // namespace models

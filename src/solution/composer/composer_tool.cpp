#include "solution/composer/composer_tool.h"

namespace solution {

QString composerDimensionText(ComposerToolDimension dimension) {
    switch (dimension) {
        case ComposerToolDimension::attention:
            return QStringLiteral("注意");
        case ComposerToolDimension::memory:
            return QStringLiteral("记忆");
        case ComposerToolDimension::executiveFunction:
            return QStringLiteral("执行功能");
        case ComposerToolDimension::emotion:
            return QStringLiteral("情绪");
        case ComposerToolDimension::other:
            break;
    }
    return QStringLiteral("其他");
}

}  // namespace solution

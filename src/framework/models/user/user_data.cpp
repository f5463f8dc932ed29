#include "framework/models/user/user_data.h"

#include "framework/core/clock.h"
#include "framework/theme/theme_tokens.h"

namespace framework {

QColor UserData::color() const { return KitColors().green; }

QColor scheduledRowColor(qint64 createTime, qint64 status) {
    const KitColors colors;
    if (createTime > Clock::nowMs() || status == 4) return colors.grey;
    return colors.blue;
}

QString UserData::typeName() const {
    return type ? QStringLiteral("表单") : QStringLiteral("未知");
}

}  // namespace framework

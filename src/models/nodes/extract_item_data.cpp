#include "models/nodes/extract_item_data.h"

#include "framework/utils/date_utils.h"

namespace models {

QString ExtractItemData::dateTimeStr() const {
    return framework::formatTime(time.value_or(0), QStringLiteral("/"),
                                 QStringLiteral("yyyy-MM-dd"));
}

QString ExtractItemData::contentText() const { return content.value_or(QStringLiteral("无")); }

}  // namespace models

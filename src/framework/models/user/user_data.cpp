#include "framework/models/user/user_data.h"

namespace framework {

QString UserData::typeName() const {
    return type ? QStringLiteral("表单") : QStringLiteral("未知");
}

}  // namespace framework

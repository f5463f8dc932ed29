#pragma once

#include <QCoroTask>
#include <QString>

#include "framework/data/network/http/base_api.h"
#include "framework/models/app/check_update.h"

namespace framework {

// The app REST client: the version check and object-storage file paths.
class AppApi : public BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<CheckUpdate> checkUpgrade();
    // `text` is sent as it is; the reply's text is the path.
    QCoro::Task<QString> getOssFilePath(QString text);
};

}  // namespace framework

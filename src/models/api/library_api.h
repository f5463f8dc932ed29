#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/library/library_config_vo.h"
#include "models/library/res_types.h"
#include "models/library/resource_info.h"

namespace models {

// The resource library. Replies are read leniently (see ResourceInfo); a failed request goes
// through onError and is thrown again.
class LibraryApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    // The media resources of a sub-type of a resource type.
    QCoro::Task<QList<ResourceInfo>> queryResources(ResSubTypes subType, ResType type);
    // The media resources of a type and sub-type, by their integer codes.
    QCoro::Task<QList<ResourceInfo>> queryResourcesByCode(int subTypeCode, int typeCode);
    // The questionnaires and tools of the library in an interface language's code.
    QCoro::Task<QList<QuizConfig>> queryQuizConfigResource(qint64 languageCode);
    QCoro::Task<QList<ToolsConfig>> queryToolsResource(qint64 languageCode);
};

}  // namespace models

#include "models/api/library_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<QList<ResourceInfo>> LibraryApi::queryResources(ResSubTypes subType, ResType type) {
    return queryResourcesByCode(resSubTypeInfo(subType).code, resTypeInfo(type).code);
}

QCoro::Task<QList<ResourceInfo>> LibraryApi::queryResourcesByCode(int subTypeCode, int typeCode) {
    return decodeData<QList<ResourceInfo>>(
        dioClient().get(framework::Endpoints::libraryQueryResources(typeCode, subTypeCode)),
        &ResourceInfo::listFromJson);
}

QCoro::Task<QList<QuizConfig>> LibraryApi::queryQuizConfigResource(qint64 languageCode) {
    return decodeData<QList<QuizConfig>>(
        dioClient().get(framework::Endpoints::libraryQueryQuizConfigResource(languageCode)),
        &libraryVoList<QuizConfig>);
}

QCoro::Task<QList<ToolsConfig>> LibraryApi::queryToolsResource(qint64 languageCode) {
    return decodeData<QList<ToolsConfig>>(
        dioClient().get(framework::Endpoints::libraryQueryToolsResource(languageCode)),
        &libraryVoList<ToolsConfig>);
}

}  // namespace models

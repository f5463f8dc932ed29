#include "models/api/library_api.h"

#include "framework/data/network/endpoints.h"

namespace models {

QCoro::Task<QList<ResourceInfo>> LibraryApi::queryResourcesByCode(int subTypeCode, int typeCode) {
    return decodeData<QList<ResourceInfo>>(
        dioClient().get(framework::Endpoints::libraryQueryResources(typeCode, subTypeCode)),
        &ResourceInfo::listFromJson);
}

}  // namespace models

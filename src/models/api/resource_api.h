#pragma once

#include <QCoroTask>
#include <QList>

#include "framework/data/network/http/base_api.h"
#include "models/studio/studio_resource.h"

namespace framework {
struct NavContentNodeData;
}

namespace models {

// The library resources attached to a studio agent. Every failure goes through onError and is
// thrown again.
class ResourceApi : public framework::BaseAPI {
public:
    using BaseAPI::BaseAPI;

    QCoro::Task<QList<StudioResource>> queryStudioResources(qint64 agentId);
    // Attaches (`status` 1) or detaches (0) a library entry; its table type becomes the flow
    // type. An entry without a table type fails with a JsonTypeError naming "tableType"
    // before anything is sent.
    QCoro::Task<StudioResource> updateStudioResource(qint64 agentId, qint64 status,
                                                     framework::NavContentNodeData entry);
    // Detaches the attached resource `resourceId`.
    QCoro::Task<StudioResource> updateStudioResourceStatus(qint64 resourceId);
};

}  // namespace models

#include "models/api/resource_api.h"

#include "framework/data/network/endpoints.h"
#include "framework/models/lobby/nav_content_node_data.h"
#include "models/dataflow/flow_type_map.h"

namespace models {

QCoro::Task<QList<StudioResource>> ResourceApi::queryStudioResources(qint64 agentId) {
    return decodeData<QList<StudioResource>>(
        dioClient().get(framework::Endpoints::queryStudioResources() + u'/' +
                        QString::number(agentId)),
        [](const framework::Json& data) {
            return framework::json::toList<StudioResource>(data, "data", &StudioResource::fromJson);
        });
}

QCoro::Task<StudioResource> ResourceApi::updateStudioResource(qint64 agentId, qint64 status,
                                                              framework::NavContentNodeData entry) {
    try {
        if (!entry.tableType) {
            throw framework::JsonTypeError("tableType", "a library entry without a table type");
        }
        const framework::Json body = {{"agentId", agentId},
                                      {"status", status},
                                      {"jsonId", framework::json::orNull(entry.jsonId)},
                                      {"flowType", flowTypeOfTableType(*entry.tableType)},
                                      {"contentType", framework::json::orNull(entry.contentType)},
                                      {"text", entry.text},
                                      {"intro", framework::json::orNull(entry.intro)},
                                      {"img", entry.img},
                                      {"minutes", framework::json::orNull(entry.minutes)},
                                      {"stars", entry.stars}};
        const framework::Json reply =
            co_await dioClient().post(framework::Endpoints::updateStudioResource(), body);
        co_return StudioResource::fromJson(dataOf(reply));
    } catch (...) {
        onError(std::current_exception());
        throw;
    }
}

QCoro::Task<StudioResource> ResourceApi::updateStudioResourceStatus(qint64 resourceId) {
    return decodeData<StudioResource>(
        dioClient().get(framework::Endpoints::updateStudioResource() + u'/' +
                        QString::number(resourceId) + QStringLiteral("/0")),
        &StudioResource::fromJson);
}

}  // namespace models

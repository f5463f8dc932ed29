#include "client/data/compare_api.h"

#include "client/data/api_decoding.h"
#include "framework/data/network/endpoints.h"

namespace client {

QCoro::Task<QList<models::CompareDatasetNodeData>> CompareApi::queryCompareDatasets(qint64 flowId) {
    return decodeData<QList<models::CompareDatasetNodeData>>(
        dioClient().get(withId(framework::ResearchEndpoints::queryCompareDatasets(), flowId)),
        &listOfData<models::CompareDatasetNodeData>);
}

QCoro::Task<framework::CompareChatData> CompareApi::queryCompareData(qint64 flowId, qint64 nodeId) {
    return decodeData<framework::CompareChatData>(
        dioClient().get(
            withId(withId(framework::ResearchEndpoints::queryCompareData(), flowId), nodeId)),
        [](const framework::Json& data) {
            framework::json::expectObject(data, "data");
            return framework::CompareChatData::fromJson(data);
        });
}

}  // namespace client

#include "models/nodes/base_node_data.h"

#include "models/nodes/agent_node_data.h"
#include "models/nodes/exercise_node_data.h"
#include "models/nodes/journey_node_data.h"

namespace models {

namespace json = framework::json;

namespace {

constexpr auto kBaseNodeDataReadFields = json::fields<BaseNodeData>(
    "BaseNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType);
constexpr auto kBaseNodeDataFields = json::fields<BaseNodeData>(
    "BaseNodeData", node_keys::text, node_keys::nodeId, node_keys::nodeType, node_keys::marks);

}  // namespace

bool BaseNodeData::hasMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) return true;
    }
    return false;
}

MarkItemNodeData BaseNodeData::getMark(qint64 type) const {
    for (const MarkItemNodeData& mark : marks) {
        if (mark.type == type) return mark;
    }
    MarkItemNodeData detached;
    detached.type = type;
    return detached;
}

framework::Json BaseNodeData::toJson() const { return kBaseNodeDataFields.encode(*this); }

std::unique_ptr<BaseNodeData> BaseNodeData::clone() const {
    return std::make_unique<BaseNodeData>(*this);
}

BaseNodeData BaseNodeData::baseFromJson(const framework::Json& j) {
    return kBaseNodeDataReadFields.decode(j);
}

namespace {

template <class R>
std::unique_ptr<BaseNodeData> genericRecord(const framework::Json& data) {
    return std::make_unique<R>(R::fromJson(data));
}

}  // namespace

std::unique_ptr<BaseNodeData> BaseNodeData::fromJson(const framework::Json& j) {
    json::expectObject(j, "BaseNodeData");
    // The dispatch key must be a JSON integer; a real (3.0 too) is refused.
    switch (json::requireWholeInt(j, "nodeType")) {
        case 106:
            return genericRecord<AudioInfoData>(j);
        case 107:
            return genericRecord<VideoInfoData>(j);
        case 354:
            return genericRecord<PromptSendNodeData>(j);
        case 436:
            return genericRecord<CopilotConfigNodeData>(j);
        case 473:
            return genericRecord<AgentSuperNodeData>(j);
        case 474:
            return genericRecord<AgentSidecarNodeData>(j);
        case 476:
            return genericRecord<AgentCanvasNodeData>(j);
        case 478:
            return genericRecord<AgentGroupNodeData>(j);
        case 657:
            return genericRecord<TaskDistributeNodeData>(j);
        case 660:
            return genericRecord<UserTodoNodeData>(j);
        case 661:
        case 664:
            return genericRecord<JourneyNodeData>(j);
        case 662:
            return genericRecord<MultiDistributeNodeData>(j);
        case 663:
            return genericRecord<UserReportNodeData>(j);
        case 769:
            return genericRecord<WorkbenchNodeData>(j);
        case 814:
            return genericRecord<DataGenerateNodeData>(j);
        case 880:
            return genericRecord<ContentRecNodeData>(j);
        case 881:
            return genericRecord<ContentGenNodeData>(j);
        case 1200:
            return genericRecord<BabelAgentNodeData>(j);
        default:
            return std::make_unique<BaseNodeData>(baseFromJson(j));
    }
}

}  // namespace models

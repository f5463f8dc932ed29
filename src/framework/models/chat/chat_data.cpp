#include "framework/models/chat/chat_data.h"

#include <utility>

namespace framework {

CommonChatData::CommonChatData(Args args) {
    groupId = args.groupId;
    nodeId = args.nodeId;
    parentId = args.parentId;
    productLine = args.productLine;
    revertId = args.revertId;
    revertNodeId = args.revertNodeId;
    revertType = args.revertType;
    targetId = args.targetId;
    twinId = args.twinId;
    params = std::move(args.params);
}

Json CommonChatData::toJson() const {
    return {{"nodeId", json::orNull(nodeId)},
            {"contentType", json::orNull(contentType)},
            {"productLine", json::orNull(productLine)},
            {"groupId", groupId},
            {"taskId", taskId},
            {"parentId", parentId},
            {"targetId", targetId},
            {"twinId", twinId},
            {"revertId", revertId},
            {"revertType", revertType},
            {"revertNodeId", revertNodeId},
            {"journeyId", journeyId},
            {"dataId", dataId},
            {"widgetId", widgetId},
            {"language", language},
            {"params", params}};
}

CompareChatData::CompareChatData(Args args)
    : tableId(args.tableId),
      targetNodeId(args.targetNodeId),
      systemPrompt(std::move(args.systemPrompt)),
      temperature(args.temperature),
      models(std::move(args.models)) {}

CompareChatData CompareChatData::fromJson(const Json& j) {
    json::expectObject(j, "CompareChatData");
    CompareChatData d({json::requireList<QString>(
                           j, "models", [](const Json& e) { return json::toString(e, "models"); }),
                       json::requireString(j, "systemPrompt"), json::requireInt(j, "tableId"),
                       json::requireInt(j, "targetNodeId"), json::requireDouble(j, "temperature")});
    d.contentType = json::optInt(j, "contentType");
    return d;
}

Json CompareChatData::toJson() const {
    return {{"contentType", json::orNull(contentType)},
            {"tableId", tableId},
            {"targetNodeId", targetNodeId},
            {"systemPrompt", systemPrompt},
            {"temperature", temperature},
            {"models", models}};
}

Json RecordChatData::toJson() const {
    return {
        {"contentType", json::orNull(contentType)}, {"tableId", tableId}, {"tableType", tableType}};
}

}  // namespace framework

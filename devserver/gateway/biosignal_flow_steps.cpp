#include "devserver/gateway/biosignal_flow_steps.h"

#include <QDateTime>
#include <QUuid>

namespace devserver {

namespace biosignal_flow {

namespace {

using framework::Json;

constexpr qint64 kBreathNodeId = 2;
constexpr qint64 kReportNodeId = 3;

Json header(qint64 type, qint64 chatId, qint64 nodeId) {
    return {{"author", {{"id", -1}, {"nickName", "小助手"}, {"imageUrl", nullptr}, {"sendObj", 1}}},
            {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
            {"type", type},
            {"returnable", false},
            {"nodeId", nodeId},
            {"chatId", chatId},
            {"tplId", kQuizId},
            {"widgetId", 0}};
}

Json stage(const char* type, const char* position, qint64 seconds) {
    return {{"type", type}, {"position", position}, {"seconds", seconds}, {"milliseconds", 0}};
}

Json mark(qint64 type, const char* text, qint64 timestamp, qint64 nodeType) {
    return {{"type", type},
            {"text", text},
            {"value", nullptr},
            {"timestamp", timestamp},
            {"nodeType", nodeType}};
}

}  // namespace

Json tableInfo(qint64 chatId) {
    Json m = header(11, chatId, -1);
    m["widgetId"] = -1;
    m["title"] = kTitle;
    return m;
}

Json breathCard(qint64 chatId) {
    Json m = header(129, chatId, kBreathNodeId);
    m["info"] = {{"text", "请跟随提示调整呼吸"},
                 {"nodeId", kBreathNodeId},
                 {"nodeType", 140},
                 {"marks", Json::array()},
                 {"key", "breath"},
                 {"backgroundColor", "#E8F4FF"},
                 {"img", ""},
                 {"steps", Json::array({stage("inhale", "nose", 4), stage("hold", "nose", 2),
                                        stage("exhale", "mouth", 6)})},
                 {"seconds", 60}};
    return m;
}

Json reportCard(qint64 chatId) {
    // The marks frame the breathing segment the flow ran a moment ago.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    Json m = header(531, chatId, kReportNodeId);
    m["returnable"] = false;
    m["info"] = {{"text", "生理信号报告"},
                 {"nodeId", kReportNodeId},
                 {"nodeType", 469},
                 {"reportType", 1},
                 {"duration", 60},
                 {"options", Json::array({{{"text", "结束"}, {"type", "trigger_next"}}})}};
    m["marks"] = Json::array(
        {mark(1, "呼吸训练开始", now - 60000, 140), mark(2, "呼吸训练结束", now - 1000, 140)});
    return m;
}

}  // namespace biosignal_flow

}  // namespace devserver

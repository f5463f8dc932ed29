#include "devserver/gateway/training_script.h"

#include <QDateTime>
#include <QUuid>

#include "devserver/gateway/gateway_handlers.h"
#include "devserver/gateway_server.h"
#include "framework/data/network/gateway_protocol.h"

namespace devserver {

namespace {

using framework::Json;
namespace gateway = framework::gateway;

void sendProgress(const GatewaySession& session, qint64 nodeId, qint64 success, qint64 fail,
                  qint64 total) {
    const Json frame{{"author", {{"id", 0}}},
                     {"id", QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString()},
                     {"timestamp", QDateTime::currentMSecsSinceEpoch()},
                     {"type", 406},
                     {"returnable", false},
                     {"nodeId", nodeId},
                     {"success", success},
                     {"fail", fail},
                     {"total", total}};
    session.send(ServerFrame{gateway::kTrainNode, gateway::kTrainStartCmd, 0, 0,
                             gateway::kPayloadJson, framework::json::dumpUtf8(frame)});
}

}  // namespace

void answerTrainingStart(const GatewaySession& session, const Json& body) {
    const auto data = body.find("data");
    if (data == body.end() || !data->is_string()) return;
    const std::optional<Json> build =
        framework::json::tryParse(QByteArray::fromStdString(data->get<std::string>()));
    if (!build || !build->is_object()) return;
    const auto models = build->find("models");
    const auto node = build->find("targetNodeId");
    if (models == build->end() || !models->is_array() || models->empty() || node == build->end() ||
        !node->is_number_integer()) {
        return;
    }
    const qint64 nodeId = node->get<qint64>();
    const qint64 total = qint64(models->size());
    sendProgress(session, nodeId + 1000, 0, 0, 1);  // another build's node
    qint64 success = 0;
    qint64 fail = 0;
    for (const Json& model : *models) {
        if (model.is_string() && model.get<std::string>() == "m-c") {
            ++fail;
        } else {
            ++success;
        }
        sendProgress(session, nodeId, success, fail, total);
    }
}

}  // namespace devserver

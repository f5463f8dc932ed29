#include "devserver/gateway/scoring_trigger.h"

#include <QDateTime>
#include <QRegularExpression>

#include "devserver/dev_server.h"
#include "devserver/endpoints/json_record_store.h"
#include "devserver/endpoints/review_fixtures.h"
#include "devserver/gateway_server.h"

namespace devserver {

namespace {

using framework::Json;

std::optional<qint64> mapTextValue(const QString& text, const char* key) {
    const QRegularExpression pattern(
        QStringLiteral("(?:^|[{,]\\s*)%1:\\s*(-?\\d{1,18})\\s*[,}]").arg(QLatin1String(key)));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return std::nullopt;
    return match.captured(1).toLongLong();
}

}  // namespace

bool answerTriggerRecording(DevServer& server, const GatewaySession& session, const Json& body) {
    const auto type = body.find("type");
    if (type == body.end() || !type->is_string() || type->get<std::string>() != "trigger_recording")
        return false;
    const auto data = body.find("data");
    if (data == body.end() || !data->is_string()) return true;
    const QString text = QString::fromStdString(data->get<std::string>());
    const std::optional<qint64> tableId = mapTextValue(text, "tableId");
    const std::optional<qint64> tableType = mapTextValue(text, "tableType");
    if (!tableId || tableType != 12) return true;
    const std::optional<Json> admission = review::admissionById({}, *tableId);
    if (!admission) return true;
    JsonRecordStore automatics(server.database(), QStringLiteral("review_scoring_auto"));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const char* prop : {"chiefComplaint", "hisPresent"}) {
        automatics.insert(Json{{"empi", (*admission)["empi"]},
                               {"userId", session.accountId},
                               {"jsonId", -1},
                               {"flowType", 39},
                               {"tableId", *tableId},
                               {"tableType", 12},
                               {"tableProp", prop},
                               {"input", (*admission)[prop]},
                               {"output", "模型评分（演示）：要素齐全"},
                               {"score", 1},
                               {"status", 1},
                               {"createTime", now},
                               {"updateTime", now}});
    }
    return true;
}

}  // namespace devserver

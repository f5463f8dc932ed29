#include "devserver/endpoints/settle_endpoints.h"

#include <QHash>
#include <cmath>

#include "devserver/dev_server.h"
#include "devserver/endpoints/request_body.h"

namespace devserver {

namespace {

// The highest option score a question can give; 0 for a node without scored options.
double bestScore(const Json& data) {
    double best = 0;
    const auto options = data.find("options");
    if (options == data.end() || !options->is_array()) return 0;
    for (const Json& option : *options) {
        if (option.is_object() && option.contains("score") && option["score"].is_number()) {
            best = std::max(best, option["score"].get<double>());
        }
    }
    return best;
}

QHash<QString, double> totalsByDimension(const Json& nodeList) {
    QHash<QString, double> totals;
    for (const Json& node : nodeList) {
        if (!node.is_object() || !node.contains("data") || !node["data"].is_object()) continue;
        const Json& data = node["data"];
        const auto dim = data.find("dimId");
        if (dim == data.end() || !dim->is_string()) continue;
        totals[QString::fromStdString(dim->get<std::string>())] += bestScore(data);
    }
    return totals;
}

Json settleReply(const Json& resultMap, const Json& nodeList) {
    const QHash<QString, double> totals = totalsByDimension(nodeList);
    Json results = Json::array();
    for (const auto& [dimId, answers] : resultMap.items()) {
        if (!answers.is_array()) throw EnvelopeError(400, QStringLiteral("参数错误: resultMap"));
        double original = 0;
        for (const Json& answer : answers) {
            if (!answer.is_object() || !answer.contains("score") || !answer["score"].is_number()) {
                throw EnvelopeError(400, QStringLiteral("参数错误: score"));
            }
            original += answer["score"].get<double>();
        }
        const QString dim = QString::fromStdString(dimId);
        const double total = totals.value(dim);
        const qint64 score = total > 0 ? qint64(std::lround(100.0 * original / total)) : 0;
        results.push_back(Json{
            {"explain", QStringLiteral("维度 %1 得分 %2 / %3").arg(dim).arg(original).arg(total)},
            {"originalTotal", qint64(std::lround(total))},
            {"original", qint64(std::lround(original))},
            {"result", score >= 60 ? "偏高" : "正常"},
            {"dimId", dimId},
            {"score", score},
            {"text", dimId},
            {"testTotal", nullptr},
            {"value", nullptr},
            {"settleType", 1},
            {"addition", nullptr}});
    }
    return results;
}

}  // namespace

void registerSettleEndpoints(DevServer& server) {
    server.addEndpoint("/user/settle", [](const DevRequest& r) {
        if (r.method != "POST") throw EnvelopeError(405, QStringLiteral("请求方法不支持"));
        const Json& resultMap = bodyValue(r, "resultMap");
        const Json& nodeList = bodyValue(r, "nodeList");
        if (!resultMap.is_object() || !nodeList.is_array()) {
            throw EnvelopeError(400, QStringLiteral("参数错误: resultMap, nodeList"));
        }
        return ok(settleReply(resultMap, nodeList));
    });
}

}  // namespace devserver

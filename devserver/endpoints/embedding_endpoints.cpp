#include "devserver/endpoints/embedding_endpoints.h"

#include <cmath>

#include "devserver/dev_server.h"
#include "devserver/envelope.h"

namespace devserver {

namespace {

constexpr int kEmbeddingBuckets = 16;
constexpr int kDemoEmbeddingType = 1;
constexpr int kDemoEmbeddingDataId = 1;

Json embeddingJson(const QList<double>& vector) {
    Json out = Json::array();
    for (double v : vector) out.push_back(v);
    return out;
}

}  // namespace

QList<double> demoEmbedding(const QString& text) {
    // Half a count in every bucket keeps each element above 0 and below 1.
    QList<double> weights(kEmbeddingBuckets, 0.5);
    for (const QChar c : text) weights[c.unicode() % kEmbeddingBuckets] += 1;
    double norm = 0;
    for (double w : weights) norm += w * w;
    norm = std::sqrt(norm);
    for (double& w : weights) w /= norm;
    return weights;
}

QList<DemoEmbeddingItem> demoEmbeddingItems() {
    return {{101, "头痛"},     {102, "失眠多梦"}, {103, "焦虑紧张"},
            {104, "食欲不振"}, {105, "心慌胸闷"}, {106, "容易疲劳"}};
}

void registerEmbeddingEndpoints(DevServer& server) {
    server.addEndpoint(QStringLiteral("/item/queryEmbedding"), [](const DevRequest& request) {
        return ok(
            embeddingJson(demoEmbedding(framework::json::requireString(request.body, "input"))));
    });
    server.addEndpoint(QStringLiteral("/item/queryIdEmbeddings"), [](const DevRequest& request) {
        const qint64 type = framework::json::requireInt(request.body, "type");
        const qint64 dataId = framework::json::requireInt(request.body, "dataId");
        Json items = Json::array();
        if (type == kDemoEmbeddingType && dataId == kDemoEmbeddingDataId) {
            for (const DemoEmbeddingItem& item : demoEmbeddingItems()) {
                Json entry;
                entry["id"] = item.id;
                entry["vector"] = embeddingJson(demoEmbedding(QString::fromUtf8(item.text)));
                items.push_back(std::move(entry));
            }
        }
        return ok(std::move(items));
    });
}

}  // namespace devserver

#include "framework/models/embedding/id_embedding.h"

namespace framework {

QList<double> embeddingVectorFromJson(const Json& array, std::string_view what) {
    if (!array.is_array()) throw JsonTypeError(std::string(what), "expected an array of numbers");
    QList<double> out;
    out.reserve(static_cast<qsizetype>(array.size()));
    for (const Json& element : array) {
        if (!element.is_number()) throw JsonTypeError(std::string(what), "expected a number");
        out.append(element.get<double>());
    }
    return out;
}

IdEmbedding IdEmbedding::fromJson(const Json& j) {
    json::expectObject(j, "IdEmbedding");
    IdEmbedding e;
    e.id = json::intOr(j, "id", 0);
    if (const Json* vector = json::optArray(j, "vector")) {
        e.vector = embeddingVectorFromJson(*vector, "vector");
    }
    return e;
}

Json IdEmbedding::toJson() const {
    Json j;
    j["id"] = id;
    j["vector"] = Json::array();
    for (double v : vector) j["vector"].push_back(v);
    return j;
}

}  // namespace framework

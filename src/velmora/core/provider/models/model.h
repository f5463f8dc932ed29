#pragma once

#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace velmora {

using framework::Json;

enum class ModelStatus { alpha, beta, deprecated, active };

// How the model is reached: its id at the vendor, its base URL (may be empty), a package name
// that is always empty.
struct ModelAPI {
    QString id;
    QString url;
    QString npm;

    Json toJson() const;
    bool operator==(const ModelAPI&) const = default;
};

struct ModelModalities {
    bool text = false;
    bool audio = false;
    bool image = false;
    bool video = false;
    bool pdf = false;

    Json toJson() const;
    bool operator==(const ModelModalities&) const = default;
};

struct ModelCapabilities {
    bool temperature = false;
    bool reasoning = false;
    bool attachment = false;
    bool toolcall = false;
    ModelModalities input;
    ModelModalities output;
    bool interleaved = false;

    Json toJson() const;
    bool operator==(const ModelCapabilities&) const = default;
};

struct ModelCost {
    double input = 0;
    double output = 0;
    double cacheRead = 0;
    double cacheWrite = 0;
    std::optional<double> contextOver200K;

    Json toJson() const;
    bool operator==(const ModelCost&) const = default;
};

struct ModelLimit {
    qint64 context = 8192;
    std::optional<qint64> input;
    qint64 output = 4096;

    Json toJson() const;
    bool operator==(const ModelLimit&) const = default;
};

// One model of a provider. The definition loader builds it; nothing changes it afterwards.
struct Model {
    QString id;  // may itself contain "/"
    QString providerID;
    ModelAPI api;
    QString name;
    std::optional<QString> family;
    ModelCapabilities capabilities;
    ModelCost cost;
    ModelLimit limit;
    ModelStatus status = ModelStatus::active;
    Json options = Json::object();
    Json headers = Json::object();
    Json variants = Json::object();
    std::optional<QString> releaseDate;

    // The provider id, "/" and the model id: the model's key in the provider store.
    QString uniqueKey() const { return providerID + QLatin1Char('/') + id; }

    Json toJson() const;
    bool operator==(const Model&) const = default;
};

QString modelStatusName(ModelStatus status);

}  // namespace velmora

#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

#include "velmora/core/provider/models/model.h"

namespace velmora {

class ProviderManager;
class ProviderStore;

// The model selector's rules. Pure functions apart from selectableModels.

// A kit icon name and its tint; an invalid colour means the theme's colour for the role.
struct ModelIconSpec {
    QString icon;
    QColor color;

    bool operator==(const ModelIconSpec&) const = default;
};

// "Anthropic", "OpenAI", "火山引擎", "阿里云百炼"; any other id in upper case.
QString providerDisplayName(const QString& providerId);
// By provider id; any other id: the hub icon in the theme's primary colour.
ModelIconSpec providerIcon(const QString& providerId);
// By the first of "claude", "gpt", "glm", "qwen", "gemini", "deepseek" that the lower-cased
// family contains; none: the model-training icon in the theme's secondary colour.
ModelIconSpec modelIcon(const std::optional<QString>& family);
// The context window in thousands, rounded half away from zero: "128K" below 1000, else
// millions with one decimal ("1.0M").
QString contextBadgeText(qint64 context);
// The provider manager's available models (its order) whose provider holds an API key and
// streams: the chat reads every answer as a stream.
QList<Model> selectableModels(const ProviderManager& manager, const ProviderStore& store);
// One group per provider id, ids ascending, each keeping the models' order.
QList<QPair<QString, QList<Model>>> groupByProvider(const QList<Model>& models);

}  // namespace velmora

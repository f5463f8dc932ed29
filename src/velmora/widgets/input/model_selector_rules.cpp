#include "velmora/widgets/input/model_selector_rules.h"

#include <QMap>
#include <cmath>

#include "velmora/core/provider/manager/provider_manager.h"
#include "velmora/stores/provider_store.h"

namespace velmora {

namespace {

const QColor anthropicColor{0xD9, 0x77, 0x57};
const QColor openAiColor{0x10, 0xA3, 0x7F};
const QColor flameColor{0xFF, 0x6A, 0x00};

}  // namespace

QString providerDisplayName(const QString& providerId) {
    if (providerId == QLatin1String("anthropic")) return QStringLiteral("Anthropic");
    if (providerId == QLatin1String("openai")) return QStringLiteral("OpenAI");
    if (providerId == QLatin1String("volcengine")) return QStringLiteral("火山引擎");
    if (providerId == QLatin1String("aliyun")) return QStringLiteral("阿里云百炼");
    return providerId.toUpper();
}

ModelIconSpec providerIcon(const QString& providerId) {
    if (providerId == QLatin1String("anthropic")) return {"auto_awesome", anthropicColor};
    if (providerId == QLatin1String("openai")) return {"psychology", openAiColor};
    if (providerId == QLatin1String("volcengine")) return {"local_fire_department", flameColor};
    if (providerId == QLatin1String("aliyun")) return {"cloud", flameColor};
    return {"hub", QColor()};
}

ModelIconSpec modelIcon(const std::optional<QString>& family) {
    static const QList<QPair<QString, ModelIconSpec>> rows{
        {"claude", {"auto_awesome", anthropicColor}},
        {"gpt", {"psychology", openAiColor}},
        {"glm", {"local_fire_department", flameColor}},
        {"qwen", {"cloud", flameColor}},
        {"gemini", {"diamond", QColor(0x42, 0x85, 0xF4)}},
        {"deepseek", {"water_drop", QColor(0x00, 0x66, 0xFF)}},
    };
    const QString lower = family.value_or(QString()).toLower();
    for (const auto& [text, spec] : rows)
        if (lower.contains(text)) return spec;
    return {"model_training", QColor()};
}

QString contextBadgeText(qint64 context) {
    const qint64 k = std::llround(double(context) / 1000.0);
    if (k < 1000) return QString::number(k) + QLatin1Char('K');
    return QString::number(double(k) / 1000.0, 'f', 1) + QLatin1Char('M');
}

QList<Model> selectableModels(const ProviderManager& manager, const ProviderStore& store) {
    QList<Model> models;
    for (const Model& model : manager.getAvailableModels())
        if (store.hasAPIKey(model.providerID) && ProviderManager::streams(model.providerID))
            models.append(model);
    return models;
}

QList<QPair<QString, QList<Model>>> groupByProvider(const QList<Model>& models) {
    QMap<QString, QList<Model>> groups;
    for (const Model& model : models) groups[model.providerID].append(model);
    QList<QPair<QString, QList<Model>>> out;
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) out.append({it.key(), it.value()});
    return out;
}

}  // namespace velmora

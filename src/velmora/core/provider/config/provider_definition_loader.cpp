#include "velmora/core/provider/config/provider_definition_loader.h"

#include <QFile>

#include "framework/config/config.h"
#include "framework/utils/asset_path.h"
#include "velmora/core/provider/models/provider_hosts.h"
#include "velmora/core/provider/provider_logging.h"

namespace velmora {

namespace json = framework::json;

namespace {

ModelModalities parseModalities(const Json& capabilities, std::string_view key, bool output) {
    ModelModalities modalities;
    const Json* object = json::optObject(capabilities, key);
    if (!object) return modalities;
    modalities.text = json::boolOr(*object, "text", false);
    modalities.image = json::boolOr(*object, "image", false);
    modalities.audio = json::boolOr(*object, "audio", false);
    if (!output) {
        modalities.video = json::boolOr(*object, "video", false);
        modalities.pdf = json::boolOr(*object, "pdf", false);
    }
    return modalities;
}

Model parseModel(const Json& entry, const QString& providerId, const QString& providerBaseUrl) {
    json::expectObject(entry, "model");
    Model model;
    model.id = json::requireString(entry, "id");
    model.providerID = providerId;
    const QString baseUrl = json::stringOr(entry, "base_url", QString());
    model.api = ModelAPI{model.id, baseUrl.isEmpty() ? providerBaseUrl : baseUrl, QString()};
    if (const Json* capabilities = json::optObject(entry, "capabilities")) {
        model.capabilities.temperature = json::boolOr(*capabilities, "temperature", false);
        model.capabilities.reasoning = json::boolOr(*capabilities, "reasoning", false);
        model.capabilities.attachment = json::boolOr(*capabilities, "attachment", false);
        model.capabilities.toolcall = json::boolOr(*capabilities, "toolcall", false);
        model.capabilities.input = parseModalities(*capabilities, "input", false);
        model.capabilities.output = parseModalities(*capabilities, "output", true);
    }
    if (const Json* cost = json::optObject(entry, "cost")) {
        model.cost.input = json::doubleOr(*cost, "input", 0);
        model.cost.output = json::doubleOr(*cost, "output", 0);
        model.cost.cacheRead = json::doubleOr(*cost, "cache_read", 0);
        model.cost.cacheWrite = json::doubleOr(*cost, "cache_write", 0);
    }
    if (const Json* limit = json::optObject(entry, "limit")) {
        model.limit.context = json::optWholeInt(*limit, "context").value_or(8192);
        model.limit.output = json::optWholeInt(*limit, "output").value_or(4096);
    }
    model.name = json::requireString(entry, "name");
    model.family = json::optString(entry, "family");
    return model;
}

Provider parseProvider(const Json& entry) {
    json::expectObject(entry, "provider");
    Provider provider;
    provider.id = json::requireString(entry, "id");
    const QString baseUrl = json::stringOr(entry, "base_url", QString());
    if (!baseUrl.isEmpty()) provider.options.baseURL = baseUrl;
    if (const Json* models = json::optArray(entry, "models")) {
        for (const Json& modelEntry : *models) {
            try {
                Model model = parseModel(modelEntry, provider.id, baseUrl);
                const QString modelId = model.id;
                provider.models.insert(modelId, std::move(model));
            } catch (const std::exception& e) {
                qCCritical(lcVelmoraProvider).noquote()
                    << QStringLiteral("❌ Failed to parse model in provider ") + provider.id +
                           QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
        }
    }
    provider.name = json::requireString(entry, "name");
    if (const Json* env = json::optArray(entry, "env")) {
        for (const Json& name : *env) provider.env.append(json::toString(name, "env"));
    }
    provider.options.timeout = json::optWholeInt(entry, "timeout");
    return provider;
}

ProviderMap parseProviders(const Json& document) {
    ProviderMap providers;
    const Json* entries = json::optArray(document, "providers");
    if (!entries) return providers;
    for (const Json& entry : *entries) {
        try {
            Provider provider = parseProvider(entry);
            const QString id = provider.id;
            providers.insert(id, std::move(provider));
        } catch (const std::exception& e) {
            qCCritical(lcVelmoraProvider).noquote()
                << QStringLiteral("❌ Failed to parse provider: ") + QString::fromUtf8(e.what());
        }
    }
    return providers;
}

}  // namespace

QString ProviderDefinitionLoader::assetPath() {
    const QString tenant = framework::Config::defaultMerchant;
    if (framework::Config::isInternal && !tenant.isEmpty() &&
        ProviderHosts::tenantCodes().contains(tenant)) {
        return kAssetFolder + tenant + QStringLiteral(".json");
    }
    return kDefaultAsset;
}

QCoro::Task<std::optional<ProviderMap>> ProviderDefinitionLoader::loadFromAssets() {
    const QString path = assetPath();
    QFile file(framework::resolveAssetPath(QStringLiteral("assets/") + path));
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcVelmoraProvider).noquote()
            << QStringLiteral("⚠️  Failed to load providers from ") + path +
                   QStringLiteral(", using fallback: ") + file.errorString();
        co_return std::nullopt;
    }
    std::optional<ProviderMap> providers = loadFromJsonString(QString::fromUtf8(file.readAll()));
    if (providers) {
        qCInfo(lcVelmoraProvider).noquote()
            << QStringLiteral("✅ Loaded %1 providers from ").arg(providers->size()) + path;
    }
    co_return providers;
}

std::optional<ProviderMap> ProviderDefinitionLoader::loadFromJsonString(const QString& text) {
    QByteArray utf8 = text.toUtf8();
    // A definition the backend encoded twice is a JSON string holding the document.
    for (int depth = 0; depth < 2; ++depth) {
        std::optional<Json> decoded = json::tryParse(utf8);
        if (!decoded) {
            qCWarning(lcVelmoraProvider).noquote()
                << QStringLiteral("⚠️  Failed to parse provider JSON string: ") +
                       framework::json::parseError(utf8);
            return std::nullopt;
        }
        if (decoded->is_string() && depth == 0) {
            utf8 = QByteArray::fromStdString(decoded->get<std::string>());
            continue;
        }
        if (!decoded->is_object()) break;
        return loadFromJsonMap(*decoded);
    }
    qCWarning(lcVelmoraProvider).noquote() << QStringLiteral(
        "⚠️  Failed to parse provider JSON string: Provider config must be a JSON object");
    return std::nullopt;
}

std::optional<ProviderMap> ProviderDefinitionLoader::loadFromJsonMap(const Json& document) {
    try {
        if (!document.is_object()) {
            throw framework::JsonTypeError("<document>", "Provider config must be a JSON object");
        }
        return parseProviders(document);
    } catch (const std::exception& e) {
        qCWarning(lcVelmoraProvider).noquote()
            << QStringLiteral("⚠️  Failed to parse provider JSON map: ") +
                   QString::fromUtf8(e.what());
        return std::nullopt;
    }
}

}  // namespace velmora

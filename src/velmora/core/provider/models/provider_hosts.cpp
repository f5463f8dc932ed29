#include "velmora/core/provider/models/provider_hosts.h"

#include <QHostAddress>
#include <QUrl>

#include "framework/platform/deployment_settings.h"

namespace velmora {

namespace {

const QString kDevLlmHost = QStringLiteral("http://127.0.0.1:8080/llm/");

}  // namespace

QString ProviderHosts::llmHost(const QString& providerId) {
    QString host = framework::DeploymentSettings::value(QStringLiteral("llm_host_") + providerId,
                                                        kDevLlmHost + providerId);
    while (host.endsWith(QLatin1Char('/'))) host.chop(1);
    return host;
}

QString ProviderHosts::defaultProviderBaseUrl(const QString& providerId) {
    if (providerId == QLatin1String("anthropic") || providerId == QLatin1String("google") ||
        providerId == QLatin1String("deepseek") || providerId == QLatin1String("alibaba")) {
        return llmHost(providerId);
    }
    if (providerId == QLatin1String("openai")) return llmHost(providerId) + QStringLiteral("/v1");
    if (providerId == QLatin1String("volcengine")) {
        return llmHost(providerId) + QStringLiteral("/api/v3");
    }
    return {};
}

std::optional<QString> ProviderHosts::environmentKey(const QString& name) {
    static const QStringList names = {
        QStringLiteral("ANTHROPIC_API_KEY"),  QStringLiteral("OPENAI_API_KEY"),
        QStringLiteral("GOOGLE_API_KEY"),     QStringLiteral("DEEPSEEK_API_KEY"),
        QStringLiteral("DS_VELMIC"),          QStringLiteral("DASHSCOPE_API_KEY"),
        QStringLiteral("VOLCENGINE_API_KEY"), QStringLiteral("SILICONFLOW_API_KEY"),
    };
    if (!names.contains(name)) return std::nullopt;
    return framework::DeploymentSettings::value(name.toLower());
}

QString ProviderHosts::volcengineEndpointId() {
    return framework::DeploymentSettings::value(QStringLiteral("volcengine_endpoint_id"),
                                                QStringLiteral("ep-development"));
}

QString ProviderHosts::defaultModelId() {
    return framework::DeploymentSettings::value(QStringLiteral("default_model_id"),
                                                QStringLiteral("doubao-seed-1-6"));
}

QStringList ProviderHosts::tenantCodes() {
    return framework::DeploymentSettings::value(QStringLiteral("provider_tenant_codes"))
        .split(QLatin1Char(','), Qt::SkipEmptyParts);
}

bool ProviderHosts::isCleartextRemote(const QString& baseUrl) {
    const QUrl url(baseUrl);
    if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0) return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return false;
    const QHostAddress address(host);
    return address.isNull() || !address.isLoopback();
}

}  // namespace velmora

#include "agent_benches/zareve/sources/zareve_source_provider_settings.h"

#include <QUrl>

#include "agent_benches/agent_benches_logging.h"
#include "framework/platform/deployment_settings.h"
#include "velmora/core/provider/models/provider_hosts.h"

namespace agent_benches {

namespace {

enum class ZareveBaseKind { service, landing, landingWithSlash };

bool zareveBaseAccepted(const QString& base, ZareveBaseKind kind) {
    const QUrl url(base, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    return kind == ZareveBaseKind::service && url.scheme() == QLatin1String("http") &&
           !velmora::ProviderHosts::isCleartextRemote(base);
}

QString zareveBaseSetting(const char* key, const QString& fallback, ZareveBaseKind kind) {
    QString value = framework::DeploymentSettings::value(QLatin1String(key)).trimmed();
    if (value.isEmpty()) return fallback;
    if (!zareveBaseAccepted(value, kind)) {
        qCWarning(lcAgentBenches).noquote()
            << QStringLiteral("Ignoring %1 (https only, http only to loopback): %2")
                   .arg(QLatin1String(key), value);
        return fallback;
    }
    if (kind == ZareveBaseKind::service) {
        while (value.endsWith(QLatin1Char('/'))) value.chop(1);
    } else if (kind == ZareveBaseKind::landingWithSlash && !value.endsWith(QLatin1Char('/'))) {
        value += QLatin1Char('/');
    }
    return value;
}

}  // namespace

EuropePmcZareveSourceSettings zareveEuropePmcSettingsFromDeployment() {
    EuropePmcZareveSourceSettings s;
    s.serviceBaseUrl =
        zareveBaseSetting("europepmc_base_url", s.serviceBaseUrl, ZareveBaseKind::service);
    s.landingBaseUrl =
        zareveBaseSetting("europepmc_landing_base_url", s.landingBaseUrl, ZareveBaseKind::landing);
    return s;
}

OpenAlexZareveSourceSettings zareveOpenAlexSettingsFromDeployment() {
    OpenAlexZareveSourceSettings s;
    s.worksBaseUrl =
        zareveBaseSetting("openalex_base_url", s.worksBaseUrl, ZareveBaseKind::service);
    s.landingBaseUrl = zareveBaseSetting("openalex_landing_base_url", s.landingBaseUrl,
                                         ZareveBaseKind::landingWithSlash);
    s.doiResolverPrefix = zareveBaseSetting("doi_resolver_prefix", s.doiResolverPrefix,
                                            ZareveBaseKind::landingWithSlash);
    return s;
}

PubMedZareveSourceSettings zarevePubMedSettingsFromDeployment() {
    PubMedZareveSourceSettings s;
    s.eutilsBaseUrl =
        zareveBaseSetting("eutils_base_url", s.eutilsBaseUrl, ZareveBaseKind::service);
    s.landingBaseUrl = zareveBaseSetting("pubmed_landing_base_url", s.landingBaseUrl,
                                         ZareveBaseKind::landingWithSlash);
    return s;
}

}  // namespace agent_benches

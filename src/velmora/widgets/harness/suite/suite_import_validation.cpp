#include "velmora/widgets/harness/suite/suite_import_validation.h"

#include <QRegularExpression>
#include <QUrl>
#include <optional>

#include "velmora/core/package/package_downloader.h"

namespace velmora::suite_import {

namespace {

void validate(const QString& type, const QString& id, qint64 status,
              const std::optional<QString>& artifactUrl,
              const std::optional<QString>& artifactSha256, std::optional<qint64> sizeBytes,
              QStringList& messages) {
    if (status != 1) return;
    static const QRegularExpression digestPattern(QStringLiteral("^[a-fA-F0-9]{64}$"));
    const QString subject = type + u'/' + id;
    if (!artifactUrl || !isHttpAddress(*artifactUrl))
        messages.append(subject +
                        QStringLiteral(" 的 artifactUrl 必须是 http:// 或 https:// 地址"));
    else if (needsHttps(*artifactUrl))
        messages.append(subject + QStringLiteral(" 的 artifactUrl 必须使用 https:// 地址"));
    if (!artifactSha256 || !digestPattern.match(*artifactSha256).hasMatch())
        messages.append(subject + QStringLiteral(" 缺少有效的 artifactSha256"));
    if (!sizeBytes || *sizeBytes <= 0)
        messages.append(subject + QStringLiteral(" 缺少有效的 sizeBytes"));
}

template <class Entry, class Id>
void validateAll(const QList<Entry>& entries, const QString& type, Id id, QStringList& messages) {
    for (const Entry& entry : entries) {
        validate(type, id(entry), entry.status, entry.artifactUrl, entry.artifactSha256,
                 entry.sizeBytes, messages);
    }
}

}  // namespace

bool isHttpAddress(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.authority().isEmpty()) return false;
    return url.scheme() == u"http" || url.scheme() == u"https";
}

bool needsHttps(const QString& text) {
    // The downloader refuses these too, but only at the install.
    return isHttpAddress(text) && !PackageDownloader::isAllowedUrl(QUrl(text, QUrl::StrictMode));
}

QStringList validateSuiteArtifactMetadata(const models::HarnessSuiteManifest& manifest,
                                          bool importPlugins, bool importScenarios,
                                          bool importSkills) {
    QStringList messages;
    if (importPlugins) {
        validateAll(
            manifest.plugins, QStringLiteral("plugin"), [](const auto& e) { return e.pluginId; },
            messages);
    }
    if (importSkills) {
        validateAll(
            manifest.skills, QStringLiteral("skill"), [](const auto& e) { return e.skillId; },
            messages);
    }
    if (importScenarios) {
        validateAll(
            manifest.scenarios, QStringLiteral("scenario"),
            [](const auto& e) { return e.scenarioId; }, messages);
    }
    validateAll(
        manifest.kbs, QStringLiteral("kb"), [](const auto& e) { return e.kbId; }, messages);
    return messages;
}

}  // namespace velmora::suite_import

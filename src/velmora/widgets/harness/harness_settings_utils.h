#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace models {
struct HarnessPolicy;
}

namespace velmora {

// The shared texts and numbers of the harness screens. Pure functions: none throws, none keeps
// state.
namespace HarnessSettingsUtils {

// A bracketed list text read without a JSON parser: brackets and quotes dropped, split at every
// comma, blank items left out.
QList<QString> parseJsonList(const QString& text);

// Policies whose content mentions a shell or script runtime, each counted at most once.
int countRiskyCapabilityHints(const QList<models::HarnessPolicy>& pluginPolicies,
                              const QList<models::HarnessPolicy>& skillPolicies);

// "yyyy-MM-dd HH:mm" in local time; values above 9,999,999,999 are milliseconds, others
// seconds; absent, zero and negative give "-".
QString formatTimestamp(std::optional<qint64> timestamp);

// "yyyy.MM.dd-HHmmsszzz" of `now` (local time).
QString buildManifestVersion(const QDateTime& now = QDateTime::currentDateTime());

QString releaseStatusText(std::optional<qint64> status);

// "512B", "1.5KB", "2.0MB".
QString formatSizeBytes(qint64 bytes);

// The user's text for a release error code of the server.
QString localizeReleaseError(const QString& code);

}  // namespace HarnessSettingsUtils

}  // namespace velmora

#include "velmora/services/harness_package_install_coordinator.h"

#include <QRegularExpression>
#include <QUrl>

#include "velmora/services/harness_install_state.h"

namespace velmora {

namespace {

struct ParsedVersion {
    QList<qint64> numbers;
    std::optional<QString> prerelease;

    static std::optional<ParsedVersion> tryParse(const QString& raw) {
        const QString text = raw.trimmed();
        if (text.isEmpty()) return std::nullopt;
        static const QRegularExpression grammar(QStringLiteral(
            R"(^v?([0-9]+(?:\.[0-9]+)*)(?:-([0-9A-Za-z.-]+))?(?:\+[0-9A-Za-z.-]+)?$)"));
        const QRegularExpressionMatch match = grammar.match(text);
        if (!match.hasMatch()) return std::nullopt;
        ParsedVersion parsed;
        for (const QString& piece : match.captured(1).split(u'.')) {
            bool ok = false;
            const qint64 number = piece.toLongLong(&ok);
            if (!ok) return std::nullopt;
            parsed.numbers.append(number);
        }
        if (match.capturedStart(2) >= 0) parsed.prerelease = match.captured(2);
        return parsed;
    }
};

bool isBlank(const QString& text) { return text.trimmed().isEmpty(); }

QString normalizeSha(const std::optional<QString>& text) {
    return text ? text->trimmed().toLower() : QString();
}

std::optional<QString> candidateValidationError(const HarnessPackageCandidate& candidate) {
    if (isBlank(candidate.id)) return QStringLiteral("missing_package_id");
    if (!HarnessPackageInstallCoordinator::isVersion(candidate.version)) {
        return QStringLiteral("unparseable_version");
    }
    static const QRegularExpression digest(QStringLiteral("^[a-fA-F0-9]{64}$"));
    if (!digest.match(candidate.sha256).hasMatch()) return QStringLiteral("invalid_sha256");
    const QUrl url(candidate.packageUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        return QStringLiteral("invalid_package_url");
    }
    return std::nullopt;
}

}  // namespace

bool HarnessPackageInstallCoordinator::isVersion(const QString& text) {
    return ParsedVersion::tryParse(text).has_value();
}

std::optional<int> HarnessPackageInstallCoordinator::compareVersions(const QString& a,
                                                                     const QString& b) {
    const auto left = ParsedVersion::tryParse(a);
    const auto right = ParsedVersion::tryParse(b);
    if (!left || !right) return std::nullopt;
    const qsizetype length = std::max(left->numbers.size(), right->numbers.size());
    for (qsizetype i = 0; i < length; ++i) {
        const qint64 x = left->numbers.value(i, 0);
        const qint64 y = right->numbers.value(i, 0);
        if (x != y) return x < y ? -1 : 1;
    }
    if (left->prerelease == right->prerelease) return 0;
    if (!left->prerelease) return 1;
    if (!right->prerelease) return -1;
    const int order = QString::compare(*left->prerelease, *right->prerelease, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

HarnessPackageDecision HarnessPackageInstallCoordinator::decide(
    const HarnessPackageCandidate& candidate, const HarnessInstalledPackageRecord* record) const {
    using Kind = HarnessPackageDecisionKind;
    if (const auto error = candidateValidationError(candidate))
        return {Kind::invalidCandidate, *error};
    if (!record || isBlank(record->version.value_or(QString()))) {
        return {Kind::install, QStringLiteral("not_installed")};
    }
    const std::optional<int> order = compareVersions(candidate.version, *record->version);
    if (!order) return {Kind::invalidCandidate, QStringLiteral("unparseable_version")};
    if (*order < 0) return {Kind::downgradeBlocked, QStringLiteral("downgrade_blocked")};
    if (*order > 0) return {Kind::install, QStringLiteral("upgrade")};
    if (normalizeSha(candidate.sha256) == normalizeSha(record->sha256)) {
        return {Kind::skipInstalled, QStringLiteral("installed")};
    }
    return {Kind::digestConflict, QStringLiteral("digest_conflict")};
}

QString HarnessPackageInstallCoordinator::scopeKey(models::HarnessPackageKind kind,
                                                   const QString& languageCode,
                                                   const QString& merchant, const QString& id) {
    const QString language =
        kind == models::HarnessPackageKind::kb ? QStringLiteral("-") : languageCode;
    return merchant + u'|' + language + u'|' + models::harnessPackageKindName(kind) + u'|' + id;
}

QHash<QString, std::shared_ptr<HarnessPackageInstallCoordinator::Gate>>&
HarnessPackageInstallCoordinator::tails() {
    static QHash<QString, std::shared_ptr<Gate>> table;
    return table;
}

qsizetype HarnessPackageInstallCoordinator::lockedKeyCount() { return tails().size(); }

QCoro::Task<> HarnessPackageInstallCoordinator::waitFor(std::shared_ptr<Gate> previous) {
    if (!previous) co_return;
    auto done = previous->done.future();
    co_await done;
}

void HarnessPackageInstallCoordinator::release(const QString& scopeKey,
                                               const std::shared_ptr<Gate>& gate) {
    auto it = tails().find(scopeKey);
    if (it != tails().end() && it.value() == gate) tails().erase(it);
    gate->done.complete(true);
}

}  // namespace velmora

#include "velmora/services/harness_installed_artifact_verifier.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "framework/core/json/json.h"
#include "velmora/core/path/safe_path_component.h"
#include "velmora/core/scenario/scenario_loader.h"

namespace velmora {

namespace {

using Integrity = HarnessArtifactIntegrity;

const char* const kIntegrityNames[] = {"valid",
                                       "missingDirectory",
                                       "missingEntryFile",
                                       "identityMismatch",
                                       "outsideExpectedRoot",
                                       "invalidState"};

bool hasText(const std::optional<QString>& text) { return text && !text->isEmpty(); }

// A JSON value as text: strings as they are, anything else in its JSON form; none when absent.
std::optional<QString> textOf(const framework::Json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return framework::json::utf8Text(it->get<std::string>());
    return framework::json::dump(*it);
}

Integrity checkPlugin(const QString& packageId, const QString& directory,
                      const std::optional<QString>& expectedVersion) {
    QFile file(directory + QStringLiteral("/plugin.json"));
    if (!file.exists()) return Integrity::missingEntryFile;
    if (!file.open(QIODevice::ReadOnly)) return Integrity::identityMismatch;
    const std::optional<framework::Json> json = framework::json::tryParse(file.readAll());
    if (!json || !json->is_object()) return Integrity::identityMismatch;
    const std::optional<QString> name = textOf(*json, "name");
    if (!name || name->trimmed() != packageId) return Integrity::identityMismatch;
    if (hasText(expectedVersion)) {
        const std::optional<QString> version = textOf(*json, "version");
        if (!version || version->trimmed() != *expectedVersion) return Integrity::identityMismatch;
    }
    return Integrity::valid;
}

Integrity checkScenario(const QString& packageId, const QString& directory,
                        const std::optional<QString>& expectedVersion) {
    const QString path = directory + QStringLiteral("/SCENARIO.md");
    if (!QFileInfo::exists(path)) return Integrity::missingEntryFile;
    try {
        const std::optional<VelmicScenario> scenario = ScenarioLoader::readFile(path);
        if (!scenario || scenario->id != packageId) return Integrity::identityMismatch;
        if (hasText(expectedVersion) && scenario->version != *expectedVersion) {
            return Integrity::identityMismatch;
        }
    } catch (const std::exception&) {
        return Integrity::identityMismatch;
    }
    return Integrity::valid;
}

Integrity checkKb(const QString& directory) {
    QDirIterator it(directory, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (info.isFile() && !info.isSymLink()) return Integrity::valid;
    }
    return Integrity::missingEntryFile;
}

}  // namespace

QString harnessArtifactIntegrityName(HarnessArtifactIntegrity integrity) {
    return QString::fromLatin1(kIntegrityNames[int(integrity)]);
}

HarnessArtifactIntegrity HarnessInstalledArtifactVerifier::checkPackage(
    models::HarnessPackageKind kind, const QString& packageId, const QString& directory,
    const QString& installName, const std::optional<QString>& expectedVersion) {
    switch (kind) {
        case models::HarnessPackageKind::plugin:
            return checkPlugin(packageId, directory, expectedVersion);
        case models::HarnessPackageKind::skill:
            if (installName != packageId) return Integrity::missingEntryFile;
            return QFileInfo::exists(directory + QStringLiteral("/SKILL.md"))
                       ? Integrity::valid
                       : Integrity::missingEntryFile;
        case models::HarnessPackageKind::scenario:
            return checkScenario(packageId, directory, expectedVersion);
        case models::HarnessPackageKind::kb:
            return checkKb(directory);
    }
    return Integrity::invalidState;
}

QCoro::Task<HarnessArtifactVerification> HarnessInstalledArtifactVerifier::verify(
    QString rootDirectory, QString packageId, models::HarnessPackageKind kind,
    std::optional<QString> installPath, std::optional<QString> expectedVersion) const {
    const bool isKb = kind == models::HarnessPackageKind::kb;
    if (!isSafePathComponent(packageId) ||
        (isKb && !isSafePathComponent(expectedVersion.value_or(QString())))) {
        co_return HarnessArtifactVerification{Integrity::invalidState};
    }
    const QString root = QDir::cleanPath(QDir::current().absoluteFilePath(rootDirectory));
    QString expected = root + u'/' + packageId;
    if (isKb) expected += u'/' + *expectedVersion;
    expected = QDir::cleanPath(expected);
    const QString actual = installPath && !installPath->trimmed().isEmpty()
                               ? QDir::cleanPath(QDir::current().absoluteFilePath(*installPath))
                               : expected;
    if (!actual.startsWith(root + u'/') || actual != expected) {
        co_return HarnessArtifactVerification{Integrity::outsideExpectedRoot};
    }
    if (!QFileInfo(actual).isDir())
        co_return HarnessArtifactVerification{Integrity::missingDirectory};
    co_return HarnessArtifactVerification{
        checkPackage(kind, packageId, actual, QFileInfo(actual).fileName(), expectedVersion)};
}

}  // namespace velmora

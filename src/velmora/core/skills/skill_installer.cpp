#include "velmora/core/skills/skill_installer.h"

#include <QDir>
#include <QFile>

#include "velmora/core/package/package_installer_exception.h"
#include "velmora/core/package/package_logging.h"
#include "velmora/core/path/unified_path_service.h"

namespace velmora {

namespace {

const QString kException = QStringLiteral("SkillInstallerException");

QString defaultDirectory() {
    const QString directory = UnifiedPathService::instance().getSkillDirectory();
    if (!QDir(directory).exists() && QDir().mkpath(directory)) {
        qCInfo(lcVelmoraPackage).noquote()
            << "SkillInstaller: Created installation directory: " + directory;
    }
    return directory;
}

QString textOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw PackageInstallerException(kException, QStringLiteral("Cannot read ") + path, path);
    }
    return QString::fromUtf8(file.readAll());
}

}  // namespace

SkillInstallationResult SkillInstallationResult::succeeded(QString installPath, SkillInfo skill) {
    SkillInstallationResult result;
    result.success = true;
    result.skill = std::move(skill);
    result.installPath = std::move(installPath);
    return result;
}

SkillInstallationResult SkillInstallationResult::failure(QString error,
                                                         std::optional<QString> installPath) {
    SkillInstallationResult result;
    result.error = std::move(error);
    result.installPath = std::move(installPath);
    return result;
}

QString SkillInstallationResult::toString() const {
    if (success) {
        return QStringLiteral("SkillInstallationResult(success: true, skill: ") +
               (skill ? skill->name : QString()) + u')';
    }
    return QStringLiteral("SkillInstallationResult(success: false, error: ") +
           error.value_or(QString()) + u')';
}

SkillInstaller::SkillInstaller(std::optional<QString> installationDirectory,
                               PackageInstallPipeline::Options options)
    : _pipeline(PackageInstallerKind{QStringLiteral("SkillInstaller"), kException,
                                     QStringLiteral("skill"), QStringLiteral("Skill"),
                                     QStringLiteral("SKILL.md")},
                installationDirectory ? *installationDirectory : defaultDirectory(),
                std::move(options)) {}

PackageInstallerHooks SkillInstaller::hooks(std::shared_ptr<std::optional<SkillInfo>> staged) {
    PackageInstallerHooks hooks;
    hooks.validate = [](const QString&, const QString& entryFile) -> QString {
        const QString text = textOf(entryFile);
        if (!SkillInfo::isValidSkillFile(text)) {
            throw PackageInstallerException(kException, QStringLiteral("Invalid SKILL.md format"),
                                            entryFile);
        }
        return SkillInfo::fromMarkdown(entryFile, text).name;
    };
    hooks.loadStaged = [staged](const QString& staging) {
        const QString file = staging + QStringLiteral("/SKILL.md");
        *staged = SkillInfo::fromMarkdown(file, textOf(file));
    };
    return hooks;
}

SkillInstallationResult SkillInstaller::resultOf(const PackageInstallOutcome& outcome,
                                                 const std::optional<SkillInfo>& staged) {
    if (outcome.success && staged) {
        return SkillInstallationResult::succeeded(outcome.installPath.value_or(QString()), *staged);
    }
    SkillInstallationResult result = SkillInstallationResult::failure(
        outcome.error.value_or(QStringLiteral("Installation failed")), outcome.installPath);
    result.verificationFailure = outcome.verificationFailure;
    return result;
}

QCoro::Task<SkillInstallationResult> SkillInstaller::installFromUrl(QString url,
                                                                    PackageInstallChecks checks) {
    auto staged = std::make_shared<std::optional<SkillInfo>>();
    auto install = _pipeline.installFromUrl(url, hooks(staged), std::move(checks));
    const PackageInstallOutcome outcome = co_await install;
    co_return resultOf(outcome, *staged);
}

QCoro::Task<SkillInstallationResult> SkillInstaller::installFromZip(QString zipPath,
                                                                    PackageInstallChecks checks) {
    auto staged = std::make_shared<std::optional<SkillInfo>>();
    auto install = _pipeline.installFromZip(zipPath, hooks(staged), std::move(checks));
    const PackageInstallOutcome outcome = co_await install;
    co_return resultOf(outcome, *staged);
}

}  // namespace velmora

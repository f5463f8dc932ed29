#pragma once

#include <QCoroTask>
#include <QString>
#include <memory>
#include <optional>
#include <utility>

#include "velmora/core/package/package_install_pipeline.h"

namespace velmora {

// What one installation of a package that `Reader` reads gave. Never thrown.
template <class Reader>
struct PackageInstallationResult {
    using Package = typename Reader::Package;

    bool success = false;
    std::optional<Package> package;      // the staged copy's package, on success
    std::optional<QString> error;        // "Installation failed: <error text>"
    std::optional<QString> installPath;  // the target; after a failed zip install the extraction
    std::optional<QString> verificationFailure;  // the staged check's failure name

    static PackageInstallationResult succeeded(QString installPath, Package package) {
        PackageInstallationResult result;
        result.success = true;
        result.package = std::move(package);
        result.installPath = std::move(installPath);
        return result;
    }
    static PackageInstallationResult failure(QString error,
                                             std::optional<QString> installPath = std::nullopt) {
        PackageInstallationResult result;
        result.error = std::move(error);
        result.installPath = std::move(installPath);
        return result;
    }
    // "<result name>(success: true, <noun>: <package name>)" or
    // "<result name>(success: false, error: <error>)".
    QString toString() const {
        if (success) {
            return Reader::resultName() + QStringLiteral("(success: true, ") + Reader::kind().noun +
                   QStringLiteral(": ") + (package ? package->name : QString()) + u')';
        }
        return Reader::resultName() + QStringLiteral("(success: false, error: ") +
               error.value_or(QString()) + u')';
    }
};

// The default installation directory of a kind, made when missing (logged by `className`).
QString packageInstallDirectory(QString directory, const QString& className);

// Installs the packages `Reader` reads into the installation directory (the reader's default
// directory when none is given) through the package pipeline. `Reader` gives the package type,
// `kind()`, `resultName()`, `defaultDirectory()`, `validate(directory, entryFile)` (throws
// PackageInstallerException, returns the installation name) and `load(staging)` (the staged
// copy's package). Never throws: failures are results. UI thread.
template <class Reader>
class PackageInstaller {
public:
    using Package = typename Reader::Package;
    using Result = PackageInstallationResult<Reader>;

    explicit PackageInstaller(std::optional<QString> installationDirectory = std::nullopt,
                              PackageInstallPipeline::Options options = {})
        : _pipeline(Reader::kind(),
                    installationDirectory ? *installationDirectory
                                          : packageInstallDirectory(Reader::defaultDirectory(),
                                                                    Reader::kind().className),
                    std::move(options)) {}

    QCoro::Task<Result> installFromUrl(QString url, PackageInstallChecks checks) {
        auto staged = std::make_shared<std::optional<Package>>();
        auto install = _pipeline.installFromUrl(url, hooks(staged), std::move(checks));
        const PackageInstallOutcome outcome = co_await install;
        co_return resultOf(outcome, *staged);
    }
    QCoro::Task<Result> installFromZip(QString zipPath, PackageInstallChecks checks = {}) {
        auto staged = std::make_shared<std::optional<Package>>();
        auto install = _pipeline.installFromZip(zipPath, hooks(staged), std::move(checks));
        const PackageInstallOutcome outcome = co_await install;
        co_return resultOf(outcome, *staged);
    }

    const QString& installationDirectory() const { return _pipeline.installationDirectory(); }

private:
    static PackageInstallerHooks hooks(std::shared_ptr<std::optional<Package>> staged) {
        PackageInstallerHooks hooks;
        hooks.validate = &Reader::validate;
        hooks.loadStaged = [staged](const QString& staging) { *staged = Reader::load(staging); };
        return hooks;
    }
    static Result resultOf(const PackageInstallOutcome& outcome,
                           const std::optional<Package>& staged) {
        if (outcome.success && staged) {
            return Result::succeeded(outcome.installPath.value_or(QString()), *staged);
        }
        Result result = Result::failure(
            outcome.error.value_or(QStringLiteral("Installation failed")), outcome.installPath);
        result.verificationFailure = outcome.verificationFailure;
        return result;
    }

    PackageInstallPipeline _pipeline;
};

}  // namespace velmora

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/theme/theme_tokens.h"
#include "solution/ui/solution_palette.h"

// What the application hands every solution screen: data, current scope, rights, navigation
// and looks.
namespace solution {

using framework::Json;

class SolutionRepository;

enum class SolutionCapability {
    viewSolutions,
    viewSolutionDetail,
    bindSolution,
    viewReports,
    viewQuality,
    reviewReports,
    handleQuality,
};

// A project or group the application has selected: id at least 1, name never empty.
struct SolutionProjectContext {
    qint64 id = 0;
    QString name;
    bool operator==(const SolutionProjectContext&) const = default;
};
struct SolutionGroupContext {
    qint64 id = 0;
    QString name;
    bool operator==(const SolutionGroupContext&) const = default;
};

struct SolutionLibraryStyle {
    int gridPadding = 24;
    int tileWidth = 300;
    int cardRadius = 16;
};

struct SolutionTheme {
    framework::ThemeTokens themeData;
    SolutionLibraryStyle libraryStyle;
    SolutionPalette palette;
};

class SolutionTransport {
public:
    virtual ~SolutionTransport() = default;
    // The decoded reply body as the client delivers it; failures are the transport's.
    virtual QCoro::Task<Json> post(QString path, Json body) = 0;
};

// Read at the moment of use; contextChanged() tells pages to hand the new scope on.
class SolutionContextProvider : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual std::optional<SolutionProjectContext> currentProject() const = 0;
    virtual std::optional<SolutionGroupContext> currentGroup() const = 0;

Q_SIGNALS:
    void contextChanged();
};

class SolutionPermissionChecker {
public:
    virtual ~SolutionPermissionChecker() = default;
    virtual bool can(SolutionCapability capability) const = 0;
};

// Every operation returns at once; the opened page outlives the call.
class SolutionNavigation {
public:
    virtual ~SolutionNavigation() = default;
    virtual void openSolutionDetail(const QString& solutionId) = 0;
    virtual void openBinding(const QString& solutionId, const std::optional<QString>& version) = 0;
    virtual void openSnapshot(const QString& snapshotId) = 0;
    virtual void openExecutionQuality(const QString& sessionId) = 0;
    virtual void openExecutionReports(const QString& sessionId) = 0;
    virtual void closeFeature() = 0;
};

class SolutionDiagnostics {
public:
    virtual ~SolutionDiagnostics() = default;
};

class NoopSolutionDiagnostics final : public SolutionDiagnostics {
public:
    static const std::shared_ptr<const SolutionDiagnostics>& instance();
};

// Built once per mounted page and shared, never changed, by every screen that page opens.
struct SolutionHost {
    std::shared_ptr<SolutionRepository> repository;
    std::shared_ptr<SolutionContextProvider> contextProvider;
    std::shared_ptr<const SolutionPermissionChecker> permissionChecker;
    std::shared_ptr<SolutionNavigation> navigation;
    SolutionTheme theme;
    std::shared_ptr<const SolutionDiagnostics> diagnostics = NoopSolutionDiagnostics::instance();
};

}  // namespace solution

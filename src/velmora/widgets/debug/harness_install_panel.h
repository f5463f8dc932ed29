#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "velmora/services/harness_install_inspection.h"

class QVBoxLayout;

namespace velmora {

class ResourceRegistry;

// The Murn the harness panel inspects.
struct HarnessInstallMurn {
    qint64 id = 0;
    QString name;
    QString dirName;
    qint64 language = 0;
};

// What the harness panel needs of the personal-agent workspace: the active Murn (followed
// through activeMurnChanged) and the install snapshot of a Murn. The app implements it over the
// Murn store, the Murn directories and the harness client. UI thread.
class HarnessInstallSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual std::optional<HarnessInstallMurn> activeMurn() const = 0;
    // Fails with "HarnessApi 未注册" or "MurnDirectoryService 未注册" when a service is missing,
    // or with the inspection's failure (an unsafe directory name among them).
    virtual QCoro::Task<HarnessMurnInstallSnapshot> loadSnapshot(HarnessInstallMurn murn) = 0;

Q_SIGNALS:
    void activeMurnChanged();
};

// The debug dialog's "Harness 安装" tab: for the active Murn, how the manifest's plugins, skills
// and scenarios stand on this machine (counts, directories, a table of every package with
// failures first) and whether the registry's active Murn is the same one. One load per Murn (its
// id, directory and language), kept while the panel lives; "刷新" starts a new one, and only the
// newest load of the current Murn is shown. A failed load stays shown until the Murn changes.
// A new result that replaces the content holding the focus gives it to its own "刷新".
// Package addresses are shown without query string and user info. Changes nothing. UI thread.
class HarnessInstallPanel : public QWidget {
    Q_OBJECT
public:
    // `source` none: the Murn store is not registered. Both must outlive the panel.
    HarnessInstallPanel(HarnessInstallSource* source, ResourceRegistry* registry,
                        QWidget* parent = nullptr);
    ~HarnessInstallPanel() override;

    static QString _snapshotKey(const HarnessInstallMurn& murn);
    // "none" for an absent or empty digest, the first 12 characters and "…" for a longer one.
    static QString _shortSha256(const std::optional<QString>& digest);
    // Failures first (error, orphaned, stale, pending, skipped, installed), then plugin, skill,
    // scenario, then the id.
    static QList<HarnessPackageInstallSnapshot> orderedPackages(
        const HarnessMurnInstallSnapshot& snapshot);
    static QString statusLabel(HarnessPackageInstallStatus status);
    static QString kindLabel(HarnessPackageInstallKind kind);
    // The address without its query string and user info.
    static QString shownUrl(const QString& url);

    void _refresh();
    // "loading", "error", "dashboard", "empty".
    const QString& shownState() const { return _shown; }

Q_SIGNALS:
    // A load finished and its result is shown.
    void loadFinished();

private:
    struct Load;

    void rebuild();
    void startLoad(const QString& key, const HarnessInstallMurn& murn);
    void showWidget(QWidget* content, const QString& state);
    QWidget* buildLoadingState(const HarnessInstallMurn& murn);
    QWidget* _buildErrorState(const HarnessInstallMurn& murn, const QString& error);
    QWidget* _buildDashboard(const HarnessInstallMurn& murn,
                             const HarnessMurnInstallSnapshot& snapshot);
    std::optional<QString> registryMurnId() const;

    QPointer<HarnessInstallSource> _source;
    QPointer<ResourceRegistry> _registry;
    QHash<QString, std::shared_ptr<Load>> _loads;
    QVBoxLayout* _layout = nullptr;
    QWidget* _content = nullptr;
    QString _shown;
};

}  // namespace velmora

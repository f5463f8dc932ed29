#pragma once

#include <QCoroTask>
#include <QSet>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/widgets/harness_detail_record_list.h"

class QLabel;
class QStackedWidget;

namespace framework {
class VirtualListView;
}

namespace models {
class HarnessApi;
}

namespace velmora {

class ReleaseCardDelegate;

// The releases of the current context as list rows; a row is busy while its publish or rollback
// runs.
class HarnessReleaseListModel : public HarnessDetailRecordModel<models::HarnessManifestRelease> {
    Q_OBJECT
public:
    using HarnessDetailRecordModel::HarnessDetailRecordModel;

    void setBusy(qint64 id, bool busy);
    bool isBusy(qint64 id) const { return _busy.contains(id); }

private:
    QSet<qint64> _busy;
};

// The context the release centre shows and falls back to for a release's missing fields.
struct HarnessReleaseContext {
    int product = 1;
    QString layer;
    QString clientPlatform;
    QString executionProfile;
    int languageType = 1;
};

// "发布中心": the heading with the count, the context line and one card per release of the
// current context, each with its status, meta chips and actions ("详情 / 编译", "发布" for a
// draft, "回滚" for a published release). A card's actions wait while its own request runs; a
// successful publish or rollback reloads the list. UI thread.
class HarnessReleaseCenterTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> newDraft;
        std::function<void(const QVariantMap&)> openDetail;
        std::function<QCoro::Task<>()> reload;
    };
    HarnessReleaseCenterTab(std::shared_ptr<models::HarnessApi> api, Actions actions,
                            QWidget* parent = nullptr);
    ~HarnessReleaseCenterTab() override;

    void setReleasePage(
        const std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>>& page);
    void setContext(const HarnessReleaseContext& context);
    void setLoading(bool loading);

    const HarnessReleaseContext& context() const { return _context; }
    bool loading() const { return _loading; }
    HarnessReleaseListModel* model() const { return _model; }
    framework::VirtualListView* list() const { return _list; }

    // The detail extra map of a release, its missing values taken from the context.
    QVariantMap detailExtra(const models::HarnessManifestRelease& release) const;
    void openDetail(const models::HarnessManifestRelease& release);
    void publish(const models::HarnessManifestRelease& release);
    void rollback(const models::HarnessManifestRelease& release);

private:
    void redrawHeading();
    QCoro::Task<> runCardAction(qint64 id, QCoro::Task<bool> action);

    std::shared_ptr<models::HarnessApi> _api;
    Actions _actions;
    HarnessReleaseContext _context;
    bool _loading = false;
    std::optional<qint64> _total;
    HarnessReleaseListModel* _model;
    std::unique_ptr<ReleaseCardDelegate> _delegate;
    QLabel* _count;
    QLabel* _contextLine;
    QStackedWidget* _stack;
    framework::VirtualListView* _list;
};

}  // namespace velmora

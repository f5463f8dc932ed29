#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "models/harness/harness_release_records.h"
#include "velmora/widgets/harness/widgets/harness_detail_record_list.h"
#include "velmora/widgets/harness/widgets/harness_draft_diff.h"

class QPushButton;
class QVBoxLayout;

namespace framework {
class VirtualListView;
}

namespace velmora {

class HarnessDetailSettingsPageState;
class DetailReleaseCardDelegate;

// "发布前校验面板": a verified heading and "校验通过：…" for no issues, else one "• " line per
// issue in order.
QWidget* buildPreflightValidationCard(const QList<QString>& issues, QWidget* parent = nullptr);

// "草稿差异预览": the baseline line, the missing-manifest line when there is no baseline, the
// three counts and the first 12 added and removed ids.
QWidget* buildDraftDiffCard(const HarnessDraftDiffResult& diff, bool hasBaseline,
                            const std::optional<models::HarnessManifestRelease>& latest,
                            QWidget* parent = nullptr);

// The validation panel and the draft comparison of the state's current draft, rebuilt when the
// draft, its items or the loaded releases change. UI thread.
class HarnessDraftCheckCards : public QWidget {
    Q_OBJECT
public:
    HarnessDraftCheckCards(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);

private:
    void rebuild();

    HarnessDetailSettingsPageState* _state;
    QVBoxLayout* _column;
};

// The section "发布前校验": the two check cards only.
class HarnessPreflightWorkspace : public QWidget {
    Q_OBJECT
public:
    HarnessPreflightWorkspace(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);
};

// The loaded releases as virtual rows.
using HarnessDetailReleaseModel = HarnessDetailRecordModel<models::HarnessManifestRelease>;

// The section "发布中心": "编译并发布新版本", the check cards and one card per release with
// "发布" and "回滚"; every action is disabled while the page loads. UI thread.
class HarnessDetailReleaseCenter : public QWidget {
    Q_OBJECT
public:
    HarnessDetailReleaseCenter(HarnessDetailSettingsPageState* state, QWidget* parent = nullptr);
    ~HarnessDetailReleaseCenter() override;

    HarnessDetailSettingsPageState* state() const { return _state; }
    HarnessDetailReleaseModel* model() const { return _model; }

private:
    HarnessDetailSettingsPageState* _state;
    QPushButton* _create;
    HarnessDetailReleaseModel* _model;
    std::unique_ptr<DetailReleaseCardDelegate> _delegate;
    framework::VirtualListView* _list;
};

}  // namespace velmora

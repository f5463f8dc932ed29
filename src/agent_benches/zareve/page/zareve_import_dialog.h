#pragma once

#include <QCoroTask>
#include <QPointer>
#include <functional>
#include <optional>

#include "agent_benches/zareve/zareve_bench_records.h"
#include "framework/platform/modal_layer_dialog.h"

class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;

namespace agent_benches {

class ZareveImportList;

// "导入数据" of one library: its imports on the left (newest first, the remembered one marked,
// "开始导入" under them) and the shown import's detail on the right with "拒绝", "审核通过"
// (both only while pending) and "构建本地候选". Every change refreshes the page's list; failures
// of an import or a build show "导入失败：" / "构建失败：" as a toast, a failed status change shows
// nothing. A click outside does not close it (also as a layer of a shown window); Esc and its
// close button "关闭" do. UI thread.
class ZareveImportDialog : public framework::ModalLayerDialog {
    Q_OBJECT
public:
    // Builds the approved imports; none: the host's buildApproved.
    using BuildApproved = std::function<QCoro::Task<>(QStringList approvedImportIds)>;

    ZareveImportDialog(ZareveImportList* imports, BuildApproved buildApproved = {},
                       QWidget* parent = nullptr);

    QListView* listView() const { return _listView; }
    QLabel* listMessage() const { return _listMessage; }
    QPushButton* importButton() const { return _import; }
    QLabel* detailTitle() const { return _detailTitle; }
    QLabel* detailStatus() const { return _detailStatus; }
    QLabel* detailMessage() const { return _detailMessage; }
    QPlainTextEdit* detailText() const { return _detailText; }
    QPushButton* rejectButton() const { return _reject; }
    QPushButton* approveButton() const { return _approve; }
    QPushButton* buildButton() const { return _build; }
    QToolButton* closeButton() const { return _close; }
    // 0: a message, 1: the shown import.
    QStackedWidget* detailStack() const { return _detailStack; }

protected:
    void pressedOutside() override {}

private:
    void rebuildList();
    void showDetail();
    void setStatus(ZareveImportStatus status);
    void startImport();
    void buildCandidate();

    QPointer<ZareveImportList> _imports;
    BuildApproved _buildApproved;
    QToolButton* _close = nullptr;
    QStackedWidget* _listStack = nullptr;
    QLabel* _listMessage = nullptr;
    QListView* _listView = nullptr;
    QStandardItemModel* _model = nullptr;
    QPushButton* _import = nullptr;
    QStackedWidget* _detailStack = nullptr;
    QLabel* _detailMessage = nullptr;
    QLabel* _detailTitle = nullptr;
    QLabel* _detailStatus = nullptr;
    QLabel* _detailSource = nullptr;
    QLabel* _detailContentPath = nullptr;
    QPlainTextEdit* _detailText = nullptr;
    QPushButton* _reject = nullptr;
    QPushButton* _approve = nullptr;
    QPushButton* _build = nullptr;
    std::optional<QString> _detailId;
    std::optional<ZareveImportDetail> _detail;
    quint64 _detailGeneration = 0;
    // The keyboard was in the detail when it began to reload.
    bool _focusInDetail = false;
};

}  // namespace agent_benches

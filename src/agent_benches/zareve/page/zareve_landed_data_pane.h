#pragma once

#include <QList>
#include <QMap>
#include <QWidget>
#include <functional>
#include <optional>

#include "agent_benches/zareve/sources/zareve_source_review.h"
#include "agent_benches/zareve/zareve_bench_records.h"

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;

namespace agent_benches {

// What the landed-data pane shows; the page fills it from its state.
struct ZareveLandedData {
    bool hasReviewStore = false;
    bool hasImports = false;  // an import listing exists (maybe still loading)
    bool loading = false;
    QList<ZareveSourceReviewBatch> reviews;
    QList<ZareveImportedDocumentSummary> imports;
    // The staged "hit" of a source by its id; absent while unknown or missing.
    QMap<QString, Json> details;
    bool hasRuntime = false;
    bool building = false;
    std::optional<QString> databaseStatus;
};

// "本地 zareve.db 可构建 N 项已审核资料": approved reviewed sources plus approved imports.
qint64 zareveBuildableCount(const ZareveLandedData& data);
// The text member `key` of the staged hit of the source `id` in `details`, else `fallback`.
QString zareveHitText(const QMap<QString, Json>& details, const QString& id, const char* key,
                      const QString& fallback);

// The "落盘资料" tab: the local database card ("本地 zareve.db", its status and "构建 zareve.db"),
// then the reviewed sources ("来源检索落盘") and the user imports ("用户导入资料") in one
// virtualised list. Activating an import row opens its Markdown file. UI thread.
class ZareveLandedDataPane : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onBuild;
        std::function<void(const ZareveImportedDocumentSummary&)> onOpenImport;
        std::function<void(const ZareveSourceReviewBatch&, const ZareveSourceReviewItem&)>
            onOpenSource;
    };

    explicit ZareveLandedDataPane(Callbacks callbacks, QWidget* parent = nullptr);

    void setData(const ZareveLandedData& data);

    QLabel* message() const { return _message; }
    QLabel* databaseStatus() const { return _status; }
    QPushButton* buildButton() const { return _build; }
    QListView* listView() const { return _list; }

private:
    Callbacks _callbacks;
    QList<std::optional<ZareveImportedDocumentSummary>> _rowImports;
    QList<std::optional<std::pair<ZareveSourceReviewBatch, ZareveSourceReviewItem>>> _rowSources;
    QStackedWidget* _stack = nullptr;
    QLabel* _message = nullptr;
    QLabel* _status = nullptr;
    QPushButton* _build = nullptr;
    QListView* _list = nullptr;
    QStandardItemModel* _model = nullptr;
};

}  // namespace agent_benches

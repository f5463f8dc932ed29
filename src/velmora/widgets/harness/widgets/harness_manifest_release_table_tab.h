#pragma once

#include <QAbstractTableModel>
#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "models/harness/harness_paged_response.h"
#include "models/harness/harness_release_records.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;

namespace framework {
class VirtualListView;
}

namespace velmora {

class ManifestReleaseCardDelegate;
class ManifestReleaseCardModel;

// The six filters of the published-release tab; none set lets every record through.
struct ManifestReleaseFilters {
    std::optional<qint64> product;
    std::optional<QString> layer;
    std::optional<QString> clientPlatform;
    std::optional<QString> executionProfile;
    std::optional<qint64> languageType;
    std::optional<QString> releaseChannel;
};

// The records of the tab, each with its lower-case search text, and the filtered rows both
// presentations read, newest first.
class ManifestReleaseIndex {
public:
    void setRecords(QList<models::HarnessManifestRelease> records);
    // Filters and sorts; `search` is matched trimmed and in lower case.
    void apply(const ManifestReleaseFilters& filters, const QString& search);

    const QList<models::HarnessManifestRelease>& records() const { return _records; }
    const std::vector<int>& rows() const { return _rows; }
    const models::HarnessManifestRelease& row(int i) const { return _records[_rows[size_t(i)]]; }

    static bool matches(const models::HarnessManifestRelease& record,
                        const ManifestReleaseFilters& filters, const QString& lowerSearchText,
                        const QString& needle);
    static QString searchText(const models::HarnessManifestRelease& record);

private:
    QList<models::HarnessManifestRelease> _records;
    QStringList _searchTexts;
    std::vector<int> _rows;
};

// The filtered records as the wide table's rows.
class ManifestReleaseTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ManifestReleaseTableModel(const ManifestReleaseIndex* index, QObject* parent)
        : QAbstractTableModel(parent), _index(index) {}
    void reset() {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ManifestReleaseIndex* _index;
};

// "已发布": every record of the manifest release table, narrowed by six drop-downs and a
// search in the client, as a table at 1100 px and wider, else as cards; a record opens its
// details. It only reads. UI thread.
class HarnessManifestReleaseTableTab : public QWidget {
    Q_OBJECT
public:
    explicit HarnessManifestReleaseTableTab(std::function<void()> refresh,
                                            QWidget* parent = nullptr);
    ~HarnessManifestReleaseTableTab() override;

    void setPage(
        const std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>>& page);
    void setLoading(bool loading);
    // Empties the search and sets every filter back to "全部".
    void clearFilters();

    const ManifestReleaseIndex& index() const { return _index; }
    const ManifestReleaseFilters& filters() const { return _filters; }
    QTableView* table() const { return _table; }
    framework::VirtualListView* cards() const { return _cards; }
    bool showsTable() const;

    // The detail dialog of `record`; completes when it closed.
    QCoro::Task<> showDetailDialog(models::HarnessManifestRelease record);

    static QStringList distinctStrings(const QList<std::optional<QString>>& values);
    static QList<qint64> distinctInts(const QList<std::optional<qint64>>& values);
    static QString productName(std::optional<qint64> product);
    static QString languageCode(std::optional<qint64> languageType);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildOptions();
    void redraw();
    void redrawArea();
    void openDetail(int row);

    std::function<void()> _refresh;
    std::optional<models::HarnessPagedResponse<models::HarnessManifestRelease>> _page;
    ManifestReleaseIndex _index;
    ManifestReleaseFilters _filters;
    bool _loading = false;
    QLabel* _count;
    QPushButton* _refreshButton;
    QLabel* _published;
    QLabel* _filtered;
    QLineEdit* _search;
    QList<QComboBox*> _dropdowns;
    QStackedWidget* _area;
    QLabel* _empty;
    QWidget* _progress;
    QTableView* _table;
    ManifestReleaseTableModel* _tableModel;
    ManifestReleaseCardModel* _cardModel;
    std::unique_ptr<ManifestReleaseCardDelegate> _delegate;
    framework::VirtualListView* _cards;
};

}  // namespace velmora

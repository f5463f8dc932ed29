#pragma once

#include <QList>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/models/page_result.h"
#include "framework/models/user/user_info.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace framework {
class FilePicker;
class MasonryGrid;
class Paginator;
}  // namespace framework

namespace widgets {

class PermissionApi;

// The accounts of the administering account's tenant, 12 per page: cards in a masonry grid over
// a numbered paginator, searched, sorted and ordered (each reloads the current page number);
// a card's "详情" pushes "/permission/expert/<merchant>/<userId>/<type>" with the merchant
// percent-encoded. Search, sort, order and page form one request; a reply to an older one is
// dropped, and an empty page of a list that has rows loads its last page instead. For
// administrators on the clinical desktop, batch permissions and account import. The first page
// loads after the first frame. UI thread only.
class PermissionScreen : public QWidget {
    Q_OBJECT

public:
    struct Viewer {
        QString merchant;
        qint64 userType = -1;
        bool isAdministrator() const { return userType == 0 || userType == 1000; }
    };

    PermissionScreen(std::shared_ptr<PermissionApi> api,
                     std::shared_ptr<framework::FilePicker> files, Viewer viewer, QString appCode,
                     QWidget* parent = nullptr);

    void refreshUserPage(qint64 page);
    void setBatchMode(bool on);
    void toggleSelectPage();
    void setKeyword(const QString& keyword);
    void setSort(const QString& sort);
    void setOrder(const QString& order);

    const std::optional<framework::PageResult<framework::UserInfo>>& page() const { return _page; }
    qint64 pageNumber() const { return _pageNumber; }
    const QList<qint64>& selected() const { return _selected; }
    bool batchMode() const { return _batchMode; }
    framework::Paginator* paginator() const { return _paginator; }
    QPushButton* batchButton() const { return _batchButton; }
    QPushButton* importButton() const { return _importButton; }
    QWidget* cards() const { return _cards; }

private:
    void rebuild();
    void openBatchDialog();

    std::shared_ptr<PermissionApi> _api;
    std::shared_ptr<framework::FilePicker> _files;
    Viewer _viewer;
    QString _appCode;
    std::optional<framework::PageResult<framework::UserInfo>> _page;
    qint64 _pageNumber = 1;
    QString _order = QStringLiteral("DESC");
    QString _sort = QStringLiteral("createTime");
    bool _batchMode = false;
    QList<qint64> _selected;
    quint64 _request = 0;  // the latest request; older replies are dropped
    bool _refetchedLastPage = false;

    QWidget* _normalBar;
    QWidget* _batchBar;
    QLabel* _batchTitle;
    QComboBox* _sortBox;
    QComboBox* _orderBox;
    QLineEdit* _search;
    QPushButton* _batchButton;
    QPushButton* _importButton;
    QStackedWidget* _body;
    QWidget* _cards;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
};

}  // namespace widgets

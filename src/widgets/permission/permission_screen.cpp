#include "widgets/permission/permission_screen.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/screen_furniture.h"
#include "widgets/api/permission_api.h"
#include "widgets/permission/batch_permission_dialog.h"
#include "widgets/permission/expert_card.h"
#include "widgets/permission/user_import_dialog.h"

namespace widgets {

namespace {

const QString kClinicalApp = QStringLiteral("morvanet_clinical_desktop");

}  // namespace

PermissionScreen::PermissionScreen(std::shared_ptr<PermissionApi> api,
                                   std::shared_ptr<framework::FilePicker> files, Viewer viewer,
                                   QString appCode, QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _files(std::move(files)),
      _viewer(std::move(viewer)),
      _appCode(std::move(appCode)),
      _normalBar(new QWidget(this)),
      _batchBar(new QWidget(this)),
      _batchTitle(new QLabel(_batchBar)),
      _sortBox(new QComboBox(_normalBar)),
      _orderBox(new QComboBox(_normalBar)),
      _search(new QLineEdit(_normalBar)),
      _batchButton(new QPushButton(QStringLiteral("批量管理"), _normalBar)),
      _importButton(new QPushButton(QStringLiteral("批量导入"), _normalBar)),
      _body(new QStackedWidget(this)),
      _cards(new QWidget),
      _grid(new framework::MasonryGrid(400, 20, _cards)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)) {
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QHBoxLayout(_normalBar);
    bar->addWidget(new QLabel(QStringLiteral("<b>权限管理</b>"), _normalBar), 1);
    for (const auto& [label, value] :
         {std::pair{"创建时间", "createTime"}, std::pair{"更新时间", "updateTime"},
          std::pair{"登录时间", "loginTime"}, std::pair{"状态", "status"}}) {
        _sortBox->addItem(QString::fromUtf8(label), QString::fromUtf8(value));
    }
    _orderBox->addItem(QStringLiteral("正序"), QStringLiteral("ASC"));
    _orderBox->addItem(QStringLiteral("倒序"), QStringLiteral("DESC"));
    _orderBox->setCurrentIndex(1);
    _search->setFixedWidth(240);
    _search->setPlaceholderText(QStringLiteral("输入用户 ID 或手机号"));
    auto* searchButton = new QPushButton(QStringLiteral("搜索"), _normalBar);
    auto* refresh = new QPushButton(QStringLiteral("刷新"), _normalBar);
    for (QWidget* w : std::initializer_list<QWidget*>{_sortBox, _orderBox, _search, searchButton,
                                                      refresh, _batchButton, _importButton}) {
        bar->addWidget(w);
    }
    const bool batchOffered = _viewer.isAdministrator() && _appCode == kClinicalApp;
    _batchButton->setVisible(batchOffered);
    _importButton->setVisible(batchOffered);
    layout->addWidget(_normalBar);

    auto* batch = new QHBoxLayout(_batchBar);
    auto* leave = new QPushButton(QStringLiteral("✕"), _batchBar);
    auto* all = new QPushButton(QStringLiteral("全选"), _batchBar);
    auto* grant = new QPushButton(QStringLiteral("设置权限"), _batchBar);
    batch->addWidget(leave);
    batch->addWidget(_batchTitle, 1);
    batch->addWidget(all);
    batch->addWidget(grant);
    layout->addWidget(_batchBar);

    _body->addWidget(new framework::Empty(QStringLiteral("无用户数据"), {}, _body));
    auto* scroll = new QScrollArea(_body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(_cards);
    _body->addWidget(scroll);
    layout->addWidget(_body, 1);
    _paginator->setFixedHeight(48);
    layout->addWidget(_paginator, 0, Qt::AlignHCenter);

    connect(_sortBox, &QComboBox::activated, this,
            [this](int i) { setSort(_sortBox->itemData(i).toString()); });
    connect(_orderBox, &QComboBox::activated, this,
            [this](int i) { setOrder(_orderBox->itemData(i).toString()); });
    connect(searchButton, &QPushButton::clicked, this, [this] { refreshUserPage(_pageNumber); });
    connect(_search, &QLineEdit::returnPressed, this, [this] { refreshUserPage(_pageNumber); });
    connect(refresh, &QPushButton::clicked, this, [this] { refreshUserPage(_pageNumber); });
    connect(_batchButton, &QPushButton::clicked, this, [this] { setBatchMode(true); });
    connect(_importButton, &QPushButton::clicked, this, [this] {
        framework::fireAndForget(
            UserImportDialog::show(this, _api, _files, _viewer.userType == 1000,
                                   [self = QPointer<PermissionScreen>(this)] {
                                       if (self) self->refreshUserPage(self->_pageNumber);
                                   }),
            QStringLiteral("Account import dialog"));
    });
    connect(leave, &QPushButton::clicked, this, [this] { setBatchMode(false); });
    connect(all, &QPushButton::clicked, this, [this] { toggleSelectPage(); });
    connect(grant, &QPushButton::clicked, this, [this] { openBatchDialog(); });
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshUserPage(index + 1); });

    rebuild();
    QTimer::singleShot(0, this, [this] { refreshUserPage(1); });
}

void PermissionScreen::setKeyword(const QString& keyword) { _search->setText(keyword); }

void PermissionScreen::setSort(const QString& sort) {
    _sort = sort;
    refreshUserPage(_pageNumber);
}

void PermissionScreen::setOrder(const QString& order) {
    _order = order;
    refreshUserPage(_pageNumber);
}

void PermissionScreen::refreshUserPage(qint64 page) {
    _pageNumber = page;
    const quint64 request = ++_request;
    framework::bindTo(
        this,
        _api->queryExpertPage(page, _search->text(), _viewer.merchant, _order, _sort, {100, 0}),
        [this, request](const framework::PageResult<framework::UserInfo>& reply) {
            if (request != _request) return;  // an answer to an older state
            // A filtered list shorter than the current page: go to its last page, once.
            if (reply.isEmpty() && reply.total() > 0 && !_refetchedLastPage) {
                _refetchedLastPage = true;
                refreshUserPage(framework::Paginator::pageCount(reply.total(), reply.page.size));
                return;
            }
            _refetchedLastPage = false;
            _page = reply;
            rebuild();
        },
        QStringLiteral("Account page"));
}

void PermissionScreen::setBatchMode(bool on) {
    _batchMode = on;
    _selected.clear();
    rebuild();
}

void PermissionScreen::toggleSelectPage() {
    if (!_page || !_page->result) return;
    QList<qint64> ids;
    for (const auto& user : *_page->result) ids.append(user.userId);
    const bool allSelected =
        std::all_of(ids.begin(), ids.end(), [this](qint64 id) { return _selected.contains(id); });
    for (qint64 id : ids) {
        if (allSelected) {
            _selected.removeAll(id);
        } else if (!_selected.contains(id)) {
            _selected.append(id);
        }
    }
    rebuild();
}

void PermissionScreen::openBatchDialog() {
    if (_selected.isEmpty()) {
        framework::Application::toast(QStringLiteral("请先选择用户"));
        return;
    }
    framework::fireAndForget(
        BatchPermissionDialog::show(this, _api, _viewer.merchant, _selected, _appCode,
                                    [self = QPointer<PermissionScreen>(this)] {
                                        if (!self) return;
                                        self->refreshUserPage(self->_pageNumber);
                                        self->setBatchMode(false);
                                    }),
        QStringLiteral("Batch permission dialog"));
}

void PermissionScreen::rebuild() {
    _normalBar->setVisible(!_batchMode);
    _batchBar->setVisible(_batchMode);
    _batchTitle->setText(QStringLiteral("已选择 ") + QString::number(_selected.size()) +
                         QStringLiteral(" 项"));
    while (QLayoutItem* item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool empty = !_page || _page->isEmpty();
    _body->setCurrentIndex(empty ? 0 : 1);
    _paginator->setVisible(!empty);
    if (empty) return;
    for (const framework::UserInfo& user : *_page->result) {
        const qint64 id = user.userId;
        const QString path =
            QStringLiteral("/permission/expert/") +
            QString::fromLatin1(QUrl::toPercentEncoding(user.merchant.value_or(QString()))) + u'/' +
            QString::number(id) + u'/' + QString::number(user.type);
        _grid->addWidget(new ExpertCard(
            user, [path] { framework::Application::emit(framework::EventType::routerPush, path); },
            _batchMode, _selected.contains(id),
            [this, id](bool on) {
                // Deferred: the card that asks is rebuilt away.
                QTimer::singleShot(0, this, [this, id, on] {
                    if (on && !_selected.contains(id)) _selected.append(id);
                    if (!on) _selected.removeAll(id);
                    rebuild();
                });
            },
            _cards));
    }
    _paginator->setTotal(_page->total(), _page->page.size);
    _paginator->setCurrentPage(int(_pageNumber - 1));
}

}  // namespace widgets

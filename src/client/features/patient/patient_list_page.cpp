#include "client/features/patient/patient_list_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <initializer_list>

#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/patient/patient_table.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/data_grid/data_grid.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/widgets/back_arrow_button.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/profile_api.h"
#include "models/hospital/torvanel/ora_patient_profile.h"
#include "models/stores/hospital_store.h"

namespace client {

namespace {

QString genderText(qint64 gender) {
    if (gender == 1) return QStringLiteral("男");
    if (gender == 2) return QStringLiteral("女");
    return QStringLiteral("-");
}

QString ownTextOrDash(const std::optional<QString>& text) {
    return text && !text->isEmpty() ? *text : QStringLiteral("-");
}

QList<framework::DataGridColumn> ownColumns() {
    const Qt::Alignment start = Qt::AlignLeft;
    const Qt::Alignment centre = Qt::AlignHCenter;
    QList<framework::DataGridColumn> columns{
        PatientTable::column(QStringLiteral("name"), QStringLiteral("姓名"), 140, 100, false,
                             start),
        PatientTable::column(QStringLiteral("gender"), QStringLiteral("性别"), 60, 50, true,
                             centre),
        PatientTable::column(QStringLiteral("age"), QStringLiteral("年龄"), 70, 50, true, centre),
        PatientTable::column(QStringLiteral("clinicalIndex"), QStringLiteral("索引号"), 110, 80,
                             false, start),
        PatientTable::column(QStringLiteral("clinicalNum"), QStringLiteral("病案号"), 120, 80,
                             false, start),
        PatientTable::column(QStringLiteral("doctorName"), QStringLiteral("医生"), 100, 80, false,
                             start)};
    for (auto& c : columns) {
        c.sortable = false;
        c.movable = false;
    }
    return columns;
}

}  // namespace

const QList<int>& PatientListPage::pageSizes() {
    static const QList<int> sizes{10, 16, 20, 50, 100};
    return sizes;
}

QList<QStringList> PatientListPage::ownRows(const QList<models::UserProfile>& profiles) {
    QList<QStringList> rows;
    for (const auto& p : profiles) {
        rows.append(
            {p.name.isEmpty() ? QStringLiteral("-") : p.name, genderText(p.gender),
             p.age > 0 ? QString::number(p.age) + QStringLiteral("岁") : QStringLiteral("-"),
             ownTextOrDash(p.clinicalIndex), ownTextOrDash(p.clinicalNum),
             ownTextOrDash(p.doctorName)});
    }
    return rows;
}

PatientListPage::PatientListPage(QString title, PatientTable* table, const Filters& filters,
                                 const PatientServices& services, QWidget* parent)
    : QWidget(parent),
      _api(services.api),
      _store(services.store),
      _profiles(services.profiles),
      _table(table),
      _scopeMenu(new QComboBox(this)),
      _optionMenu(new QComboBox(this)),
      _keyword(new QLineEdit(this)),
      _body(new QStackedWidget(this)),
      _content(new QWidget(this)),
      _ownGrid(new framework::DataGrid(this)),
      _pager(new QWidget(this)),
      _paginator(new framework::Paginator(framework::Paginator::Style::NumberedButtons, this)),
      _pageSizeMenu(new QComboBox(this)) {
    _scopeMenu->setObjectName(filters.scopeName);
    _scopeMenu->addItem(filters.allScopesText, QStringLiteral("-1"));
    _optionMenu->setObjectName(filters.optionName);
    for (const auto& [text, value] : filters.options) _optionMenu->addItem(text, value);
    if (!filters.options.isEmpty()) _option = filters.options.first().second;
    _keyword->setObjectName(QStringLiteral("keyword"));
    _keyword->setFixedWidth(170);
    _keyword->setFrame(false);
    _keyword->setPlaceholderText(filters.keywordHint);
    auto* search = new QToolButton(this);
    search->setObjectName(QStringLiteral("search"));
    search->setAutoRaise(true);
    search->setIcon(framework::kitIcon(QStringLiteral("search"), QColor(0xFF438AFF), 20));

    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new framework::BackArrowButton(this));
    auto* heading = new QLabel(std::move(title), this);
    heading->setObjectName(QStringLiteral("pageTitle"));
    heading->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    bar->addWidget(heading);
    bar->addStretch(1);
    for (QWidget* filter :
         std::initializer_list<QWidget*>{_scopeMenu, _optionMenu, _keyword, search}) {
        bar->addWidget(filter);
    }
    auto* refresh = new framework::IconTextButton([this] { searchPatients(); },
                                                  QStringLiteral("refresh"), QStringLiteral("刷新"),
                                                  {.mainAxisSize = framework::MainAxisSize::min});
    refresh->setObjectName(QStringLiteral("refresh"));
    bar->addWidget(refresh);
    column->addLayout(bar);

    auto* spinnerPage = new QWidget(_body);
    auto* spinnerLayout = new QVBoxLayout(spinnerPage);
    spinnerLayout->addWidget(new framework::CircularSpinner(36, {}, spinnerPage), 0,
                             Qt::AlignCenter);
    _body->addWidget(spinnerPage);
    _body->addWidget(new framework::Empty(QStringLiteral("暂无患者"), {}, _body));
    auto* contentLayout = new QVBoxLayout(_content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    table->setParent(_content);
    contentLayout->addWidget(table, 1);
    contentLayout->addWidget(_ownGrid, 1);
    _ownGrid->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
    _ownGrid->setRowHeight(48);
    _ownGrid->setHeaderHeight(44);
    auto* pagerLayout = new QHBoxLayout(_pager);
    pagerLayout->setContentsMargins(0, 0, 0, 0);
    _paginator->setFixedHeight(48);
    pagerLayout->addWidget(_paginator, 1);
    for (const int size : pageSizes())
        _pageSizeMenu->addItem(QStringLiteral("%1/页").arg(size), size);
    _pageSizeMenu->setFixedWidth(80);
    _pageSizeMenu->setStyleSheet(QStringLiteral("color: #438AFF;"));
    _pageSizeMenu->setCurrentIndex(int(pageSizes().indexOf(_pageSize)));
    pagerLayout->addWidget(_pageSizeMenu);
    contentLayout->addWidget(_pager);
    _body->addWidget(_content);
    column->addWidget(_body, 1);
    column->setContentsMargins(10, 10, 10, 10);

    connect(_scopeMenu, &QComboBox::activated, this, [this](int index) {
        _scope = _scopeMenu->itemData(index).toString();
        _optionMenu->setVisible(!ownPatientsMode());
        searchPatients();
    });
    connect(_optionMenu, &QComboBox::activated, this, [this](int index) {
        _option = _optionMenu->itemData(index).toString();
        searchPatients();
    });
    connect(search, &QToolButton::clicked, this, [this] { searchPatients(); });
    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { queryMyPatient(index + 1); });
    connect(_pageSizeMenu, &QComboBox::activated, this, [this](int index) {
        _pageSize = _pageSizeMenu->itemData(index).toInt();
        searchPatients();
    });
    rebuild();
}

bool PatientListPage::isEmpty() const {
    if (_hospitalPage && _hospitalHasEntries) return false;
    if (_ownPage && _ownPage->result) return _ownPage->result->isEmpty();
    return true;
}

int PatientListPage::totalPages() const {
    if (_hospitalPage)
        return framework::Paginator::pageCount(_hospitalPage->total, _hospitalPage->size);
    if (_ownPage) return framework::Paginator::pageCount(_ownPage->page.total, _ownPage->page.size);
    return 0;
}

PatientListPage::Body PatientListPage::body() const {
    if (_loading) return Body::Loading;
    return isEmpty() ? Body::Empty : Body::Content;
}

bool PatientListPage::showsPager() const { return body() == Body::Content && !_pager->isHidden(); }

void PatientListPage::chooseFirstScope() {
    _scopeMenu->setCurrentIndex(0);
    _scope = _scopeMenu->itemData(0).toString();
}

void PatientListPage::chooseFirstOption() {
    _optionMenu->setCurrentIndex(0);
    _option = _optionMenu->itemData(0).toString();
}

void PatientListPage::openProfile(const models::OraPatientProfile& profile) {
    _store->setOraPatientProfile(profile);
    framework::bindTo(
        this, Global::push(QStringLiteral("/patients/detail")), [](const QVariant&) {},
        QStringLiteral("Patient page"));
}

void PatientListPage::rebuild() {
    const Body shown = body();
    _body->setCurrentIndex(int(shown));
    const bool own = !_hospitalPage && _ownPage;
    _table->setVisible(!own);
    _ownGrid->setVisible(own);
    _pager->setVisible(_hospitalPage || _ownPage);
    const framework::PageInfo info = _hospitalPage ? *_hospitalPage
                                     : _ownPage    ? _ownPage->page
                                                   : framework::PageInfo{};
    _paginator->setTotal(info.total, info.size);
    _paginator->setCurrentPage(_currentPage - 1);
}

void PatientListPage::queryMyPatient(int page) {
    _currentPage = page;
    _loading = true;
    const quint64 generation = ++_generation;
    rebuild();
    if (ownPatientsMode()) {
        framework::bindTo(
            this,
            settled(_profiles->queryMyPatient(-1, -1, page, _pageSize),
                    QStringLiteral("查询我的患者失败: ")),
            [this, generation](std::optional<framework::PageResult<models::UserProfile>> reply) {
                if (generation != _generation) return;
                _loading = false;
                if (reply) {
                    _ownPage = std::move(*reply);
                    _hospitalPage.reset();
                    _hospitalHasEntries = false;
                    clearHospital();
                    _ownGrid->setContent(
                        ownColumns(),
                        ownRows(_ownPage->result.value_or(QList<models::UserProfile>{})));
                }
                rebuild();
            },
            QStringLiteral("Own patients"));
        return;
    }
    framework::bindTo(
        this, settled(queryHospital(page, _pageSize), QStringLiteral("查询患者失败: ")),
        [this, generation](std::optional<HospitalReply> reply) {
            if (generation != _generation) return;
            _loading = false;
            if (reply) {
                _hospitalPage = reply->page;
                _hospitalHasEntries = reply->hasEntries;
                reply->apply();
                _ownPage.reset();
            }
            rebuild();
        },
        QStringLiteral("Hospital patients"));
}

}  // namespace client

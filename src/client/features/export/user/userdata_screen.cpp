#include "client/features/export/user/userdata_screen.h"

#include <QComboBox>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/data/research_api.h"
#include "client/data/services/export_permission.h"
#include "client/data/stores/project_store.h"
#include "client/data/stores/research_store.h"
#include "client/features/common/global.h"
#include "client/features/export/user/data_export_widget.h"
#include "client/features/export/user/grid_export.h"
#include "client/features/export/user/user_data_controller.h"
#include "client/features/export/user/user_data_history.h"
#include "client/features/export/user/user_data_record_card.h"
#include "client/features/export/user/user_data_tables.h"
#include "framework/config/application.h"
#include "framework/core/clock.h"
#include "framework/data/sharedpref/shared_preference_helper.h"
#include "framework/extensions/app_locale.h"
#include "framework/platform/atomic_file.h"
#include "framework/platform/file_picker.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/page_app_bar.h"
#include "hardware/screen/oss_file_browser.h"
#include "models/api/device_api.h"
#include "models/api/item_config_api.h"
#include "models/api/subject_api.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/date/date_range_widget.h"
#include "widgets/date/picker/date_range_field.h"
#include "widgets/date/picker/date_range_picker_widget.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcUserData, "client.userdata")

constexpr int kExportTab = 4;
constexpr int kRawTab = 3;
const QString kExportFailed = QStringLiteral("导出失败,请联系管理员~");

QToolButton* arrowButton(const QString& icon, const QString& name) {
    auto* button = new QToolButton;
    button->setIcon(framework::kitIcon(icon, Qt::black, 25));
    button->setIconSize(QSize(25, 25));
    button->setAutoRaise(true);
    button->setAccessibleName(name);
    return button;
}

QCoro::Task<> openPage(QString path, QVariant extra = {}) {
    co_await Global::push(std::move(path), std::move(extra));
}

QString cut(const QString& name) { return name.size() > 8 ? name.left(8) + "..." : name; }

// The subject a card opens: a questionnaire result's twin, an entry's or report's archive; none
// for a record of no enrolled subject.
std::optional<qint64> quizSubjectOf(const models::UserQuizSimple& quiz) {
    return quiz.twinId > 0 ? std::optional(quiz.twinId) : std::nullopt;
}

template <class Record>
std::optional<qint64> archiveSubjectOf(const Record& record) {
    return record.archiveId && *record.archiveId > 0 ? record.archiveId : std::nullopt;
}

// Questionnaire results fill one column; the other histories' columns are at most 600 wide.
constexpr int kOneHistoryColumn = QWIDGETSIZE_MAX;
constexpr int kHistoryColumnWidth = 600;

}  // namespace

const QStringList& UserDataScreen::tabNames() {
    static const QStringList names{QStringLiteral("问卷结果"), QStringLiteral("表单录入"),
                                   QStringLiteral("报告数据"), QStringLiteral("原始数据"),
                                   QStringLiteral("数据导出")};
    return names;
}

int UserDataScreen::tabOf(int pageIndex) {
    return qBound(0, pageIndex - 1, int(tabNames().size()) - 1);
}

UserDataScreen::UserDataScreen(int pageIndex, Services services, QWidget* parent)
    : QWidget(parent),
      _s(std::move(services)),
      _controller(new UserDataController(this)),
      _currentRange(_controller->dateRange()),
      _refreshKey(QDateTime::currentDateTime().toString(Qt::ISODateWithMs)),
      _projectPicker(new QComboBox),
      _groupPicker(new QComboBox),
      _tabs(new QTabBar),
      _views(new QStackedWidget) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildAppBar());
    for (const QString& name : tabNames()) _tabs->addTab(name);
    column->addWidget(_tabs);
    column->addWidget(_views, 1);
    for (int tab : {kQuizHistory, kSummaryHistory, kReportHistory}) {
        auto* history =
            new UserDataHistory(tab == kQuizHistory ? kOneHistoryColumn : kHistoryColumnWidth);
        connect(history, &UserDataHistory::pageChosen, this,
                [this, tab](int index) { fetchHistoryPage(tab, index + 1); });
        _histories.append(history);
        _views->addWidget(history);
    }
    auto* raw = new QWidget;
    _rawSlot = new QVBoxLayout(raw);
    _rawSlot->setContentsMargins(0, 0, 0, 0);
    _views->addWidget(raw);
    _views->addWidget(buildAllHistory());
    for (int tab : {kQuizHistory, kSummaryHistory, kReportHistory}) showHistory(tab);
    connect(_tabs, &QTabBar::currentChanged, this, &UserDataScreen::selectTab);
    selectTab(tabOf(pageIndex));

    connect(_controller, &UserDataController::changed, this, [this] {
        _currentRange = _controller->dateRange();
        _rangeField->setSelectedDateRange(_currentRange);
        queryData();
    });
    QMetaObject::invokeMethod(
        this,
        [this] {
            initScreen();
            refreshChatConfigs(_tableType);
        },
        Qt::QueuedConnection);
}

UserDataScreen::~UserDataScreen() {
    // The worker hands its result to this screen: it must end first.
    _worker.stop();
}

QWidget* UserDataScreen::buildAppBar() {
    auto* projectLabel = new QLabel(QStringLiteral("项目："));
    auto* groupLabel = new QLabel(QStringLiteral("分组："));
    _projectPicker->setMinimumWidth(160);
    _groupPicker->setMinimumWidth(160);
    connect(_projectPicker, &QComboBox::activated, this, [this](int index) {
        selectProject(_projectPicker->itemData(index).toString().toLongLong());
    });
    connect(_groupPicker, &QComboBox::activated, this, [this](int index) {
        selectGroup(_groupPicker->itemData(index).toString().toLongLong());
    });
    auto* cached = new QPushButton(QStringLiteral("缓存"));
    connect(cached, &QPushButton::clicked, this, [] {
        framework::fireAndForget(openPage(QStringLiteral("/data/cached")),
                                 QStringLiteral("打开本地缓存数据"));
    });
    QList<QWidget*> actions{projectLabel, _projectPicker, groupLabel, _groupPicker, cached};
    if (canExportData()) {
        _advanced = new QPushButton(QStringLiteral("高级导出"));
        connect(_advanced, &QPushButton::clicked, this, &UserDataScreen::openAdvancedExport);
        actions.append(_advanced);
    }
    _appBar = new framework::PageAppBar(QString(), actions, this);
    _appBar->showBackWhenPoppable();
    updateTitle();
    connect(&framework::AppLocale::instance(), &framework::AppLocale::changed, this,
            &UserDataScreen::updateTitle);
    return _appBar;
}

void UserDataScreen::openAdvancedExport() {
    if (_projectId == -1) {
        framework::Application::toast(QStringLiteral("请先选择项目"));
        return;
    }
    if (_groupId == -1) {
        framework::Application::toast(QStringLiteral("请先选择分组"));
        return;
    }
    const QVariantMap extra{
        {QStringLiteral("projectId"), _projectId},
        {QStringLiteral("groupId"), _groupId},
        {QStringLiteral("dataTypes"), QVariantList{_chatConfigId.toLongLong()}}};
    framework::fireAndForget(openPage(QStringLiteral("/dashboard/export/config"), extra),
                             QStringLiteral("打开科研项目数据导出"));
}

void UserDataScreen::updateTitle() {
    _appBar->title()->setText(framework::AppLocale::l10n(*this).subject() + QStringLiteral("数据"));
}

QWidget* UserDataScreen::buildAllHistory() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("exportToolbar"));
    bar->setStyleSheet(
        QStringLiteral("#exportToolbar { background: white; border-radius: 10px; }"));
    auto* row = new QHBoxLayout(bar);
    _typePicker = new QComboBox;
    _typePicker->addItem(QStringLiteral("问卷"), 7);
    _typePicker->addItem(QStringLiteral("表单"), 8);
    connect(_typePicker, &QComboBox::activated, this,
            [this](int index) { selectTableType(_typePicker->itemData(index).toInt()); });
    row->addWidget(_typePicker);
    _configPicker = new QComboBox;
    _configPicker->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_configPicker, &QComboBox::activated, this,
            [this](int index) { selectConfig(_configPicker->itemData(index).toString()); });
    row->addWidget(_configPicker, 1);
    _back = arrowButton(QStringLiteral("arrow_left"), QStringLiteral("上一段"));
    connect(_back, &QToolButton::clicked, this, [this] { _controller->changeDateRange(false); });
    row->addWidget(_back);
    _rangeField = new widgets::DateRangeField(
        {.pickerBuilder = [this](QWidget* context,
                                 widgets::RangeCallback) { return datePickerBuilder(context); },
         .hintText = QStringLiteral("请选择日期范围"),
         .dateFormat = QStringLiteral("yyyy年MM月dd日"),
         .selectedDateRange = _currentRange,
         .onDateSelected = [](const std::optional<widgets::DateRange>&) {},
         .openPicker =
             [this](QWidget* context, widgets::PickerBuilder builder) {
                 QPointer<UserDataScreen> self(this);
                 widgets::FooterBuilder footer =
                     [self](const std::optional<widgets::DateRange>&) -> QWidget* {
                     return new widgets::CustomDateRangePickerDialogFooter(
                         QStringLiteral("取消"), QStringLiteral("确认"),
                         [self] {
                             if (self) self->confirmPickedRange();
                         },
                         [self] {
                             if (self) self->cancelPickedRange();
                         });
                 };
                 const QPoint at = context->mapToGlobal(QPoint(0, 0)) + QPoint(-400, 60);
                 return widgets::showDateRangePickerDialog(context, std::move(builder),
                                                           std::move(footer), Qt::transparent, at);
             }});
    _rangeField->setFixedWidth(330);
    row->addWidget(_rangeField);
    _forward = arrowButton(QStringLiteral("arrow_right"), QStringLiteral("下一段"));
    connect(_forward, &QToolButton::clicked, this, [this] { _controller->changeDateRange(true); });
    row->addWidget(_forward);
    _refresh = new QPushButton(framework::kitIcon(QStringLiteral("refresh"), Qt::black, 18),
                               QStringLiteral("刷新"));
    connect(_refresh, &QPushButton::clicked, this, [this] { _controller->notify(); });
    row->addWidget(_refresh);
    if (canExportData()) {
        _export = new QPushButton(framework::kitIcon(QStringLiteral("download"), Qt::black, 18),
                                  QString());
        connect(_export, &QPushButton::clicked, this, &UserDataScreen::openExport);
        row->addWidget(_export);
    }
    column->addWidget(bar);
    _gridSlot = new QVBoxLayout;
    column->addLayout(_gridSlot, 1);
    updateExportButton();
    return page;
}

QWidget* UserDataScreen::datePickerBuilder(QWidget* context) {
    const QDateTime now = framework::Clock::now();
    QList<widgets::QuickDateRange> quick;
    for (int days : {3, 7, 14, 30}) {
        quick.append(
            {widgets::DateRange(now.addDays(-days), now), QStringLiteral("最近 %1 天").arg(days)});
    }
    QPointer<UserDataScreen> self(this);
    return new widgets::DateRangePickerWidget(
        {.onRangeChanged =
             [self](const std::optional<widgets::DateRange>& range) {
                 if (self && range) self->setPickedRange(range);
             },
         .quickRanges = quick,
         .initialRange = _controller->dateRange(),
         .maxRangeDays = 150,
         .minRangeDays = 1},
        context);
}

void UserDataScreen::selectTab(int index) {
    if (_tabs->currentIndex() != index) _tabs->setCurrentIndex(index);
    _views->setCurrentIndex(index);
    // The object store asks for credentials when it opens: only once the tab is looked at.
    if (index == kRawTab && _rawSlot->count() == 0 && _s.auth && _s.devices) {
        _rawSlot->addWidget(new hardware::OssFileBrowser(*_s.auth, _s.devices, _s.picker));
    }
}

void UserDataScreen::initScreen() {
    if (_s.projects->researchProjects().isEmpty()) return;
    framework::bindTo(
        this, _s.prefs->defProj(),
        [this](qint64 defaultProject) {
            framework::bindTo(
                this, _s.prefs->defGroup(),
                [this, defaultProject](qint64 defaultGroup) {
                    applyInit(defaultProject, defaultGroup);
                },
                QStringLiteral("读取默认分组"));
        },
        QStringLiteral("读取默认项目"));
}

void UserDataScreen::applyInit(qint64 defaultProject, qint64 defaultGroup) {
    const QList<framework::UserProject>& projects = _s.projects->researchProjects();
    if (projects.isEmpty()) return;
    auto chosen = std::find_if(projects.begin(), projects.end(),
                               [&](const auto& p) { return p.id == defaultProject; });
    _selectedProject = chosen != projects.end() ? *chosen : projects.first();
    _projectId = _selectedProject->id;
    framework::fireAndForget(_s.projects->setSelectedProject(_selectedProject),
                             QStringLiteral("选择项目"));
    _projectItems.clear();
    for (const auto& p : projects) _projectItems.append({QString::number(p.id), p.shortName()});
    fillPicker(_projectPicker, _projectItems, QString::number(_projectId));
    fillGroups(defaultGroup);
}

void UserDataScreen::fillGroups(qint64 preferredGroup) {
    _groups = _s.projects->queryGroups(_projectId);
    _groupItems.clear();
    if (_groups.isEmpty()) {
        _groupId = -1;
        _selectedGroup.reset();
        fillPicker(_groupPicker, _groupItems, {});
        _s.researchStore->setSubjectPage(std::nullopt);
        return;
    }
    auto chosen = std::find_if(_groups.begin(), _groups.end(),
                               [&](const auto& g) { return g.id == preferredGroup; });
    _selectedGroup = chosen != _groups.end() ? *chosen : _groups.first();
    _groupId = _selectedGroup->id;
    for (const auto& g : _groups) _groupItems.append({QString::number(g.id), cut(g.name)});
    fillPicker(_groupPicker, _groupItems, QString::number(_groupId));
    queryDataByGroup();
    queryData();
}

void UserDataScreen::fillPicker(QComboBox* picker, const QList<PickerItem>& items,
                                const QString& value) {
    picker->clear();
    for (const auto& [itemValue, label] : items) picker->addItem(label, itemValue);
    picker->setCurrentIndex(picker->findData(value));
}

void UserDataScreen::selectProject(qint64 projectId) {
    const QList<framework::UserProject>& projects = _s.projects->researchProjects();
    auto chosen = std::find_if(projects.begin(), projects.end(),
                               [&](const auto& p) { return p.id == projectId; });
    if (chosen == projects.end()) return;
    _selectedProject = *chosen;
    _projectId = projectId;
    framework::fireAndForget(_s.projects->setSelectedProject(_selectedProject),
                             QStringLiteral("选择项目"));
    fillGroups(-1);
}

void UserDataScreen::selectGroup(qint64 groupId) {
    auto chosen = std::find_if(_groups.begin(), _groups.end(),
                               [&](const auto& g) { return g.id == groupId; });
    if (chosen == _groups.end()) return;
    _selectedGroup = *chosen;
    _groupId = groupId;
    qCDebug(lcUserData).noquote() << QStringLiteral("切换的组ID: ") + QString::number(groupId);
    queryDataByGroup();
    queryData();
}

void UserDataScreen::queryDataByGroup() {
    for (int tab : {kQuizHistory, kSummaryHistory, kReportHistory}) fetchHistoryPage(tab, 1);
}

void UserDataScreen::fetchHistoryPage(int tab, qint64 page) {
    const quint64 request = ++_historyRequests[tab];
    const auto into = [this, tab, request](auto task, auto UserDataScreen::*slot,
                                           const QString& what) {
        framework::bindTo(
            this, std::move(task),
            [this, tab, request, slot](auto reply) {
                if (request != _historyRequests[tab]) return;
                this->*slot = std::move(reply);
                showHistory(tab);
            },
            what);
    };
    switch (tab) {
        case kQuizHistory:
            into(_s.research->querySubjectQuizPage(page, kHistoryPageSize, _groupId),
                 &UserDataScreen::_quizPage, QStringLiteral("查询问卷结果"));
            break;
        case kSummaryHistory:
            into(_s.research->querySubjectSummaryPage(page, kHistoryPageSize, _groupId),
                 &UserDataScreen::_summaryPage, QStringLiteral("查询表单录入"));
            break;
        case kReportHistory:
            into(_s.research->querySubjectReportPage(page, _groupId), &UserDataScreen::_reportPage,
                 QStringLiteral("查询报告数据"));
            break;
    }
}

void UserDataScreen::showHistory(int tab) {
    const auto showCards = [this, tab](const auto& page, int detailTab, auto subject) {
        _histories[tab]->showPage(page, [this, &page, detailTab, subject](qsizetype i) -> QWidget* {
            const auto& record = (*page->result)[i];
            return new UserDataRecordCard(
                UserDataRecordCard::lineOf(record),
                [this, detailTab, id = subject(record)] { openSubject(id, detailTab); });
        });
    };
    switch (tab) {
        case kQuizHistory:
            showCards(_quizPage, 1, &quizSubjectOf);
            break;
        case kSummaryHistory:
            showCards(_summaryPage, 2, &archiveSubjectOf<models::UserSummarySimple>);
            break;
        case kReportHistory:
            showCards(_reportPage, 3, &archiveSubjectOf<models::UserReport>);
            break;
    }
}

void UserDataScreen::openSubject(std::optional<qint64> id, int detailTab) {
    if (!id) {
        framework::Application::toast(QStringLiteral("无法查看未入组数据"));
        return;
    }
    framework::bindTo(
        this, _s.subjects->querySubjectById(*id),
        [this, detailTab](models::UserSubject subject) {
            _s.researchStore->setUserSubject(std::move(subject));
            framework::fireAndForget(openPage(QStringLiteral("/subject/detail/%1").arg(detailTab)),
                                     QStringLiteral("打开被试详情"));
        },
        QStringLiteral("查询被试"));
}

void UserDataScreen::queryData() {
    if (_groupId == -1) return;
    const qint64 start = _currentRange.start().date().startOfDay().toMSecsSinceEpoch();
    const qint64 end = _currentRange.end().date().addDays(1).startOfDay().toMSecsSinceEpoch() - 1;
    const qint64 configId = _chatConfigId.toLongLong();
    const quint64 request = ++_dataRequest;
    if (_tableType == 7) {
        _userSummaries.clear();
        framework::bindTo(
            this, _s.research->queryUserQuizDetailList(configId, start, end, _groupId),
            [this, request](models::UserQuizDetail detail) {
                if (request != _dataRequest) return;
                _refreshKey = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
                _quizDetail = std::move(detail);
                showGrid();
            },
            QStringLiteral("查询问卷明细"));
    } else if (_tableType == 8) {
        framework::bindTo(
            this, _s.research->queryUserSummaryDetailList(configId, start, end, _groupId),
            [this, request](QList<models::UserSummary> summaries) {
                if (request != _dataRequest) return;
                _refreshKey = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
                _userSummaries = std::move(summaries);
                showGrid();
            },
            QStringLiteral("查询表单明细"));
    }
}

void UserDataScreen::showGrid() {
    if (_table) {
        _table->hide();
        _table->deleteLater();
    }
    const quint64 shown = _dataRequest;
    auto onLoaded = [this, shown](framework::DataGridStateManager handle) {
        if (shown != _dataRequest) return;
        _stateManager = handle;
        updateExportButton();
    };
    UserDataGridView* table = nullptr;
    if (_tableType == 7) {
        table = new UserQuizDetailTable(_quizDetail);
    } else {
        table = new UserSummaryTable(_userSummaries);
    }
    connect(table, &UserDataGridView::gridReady, this, onLoaded);
    _table = table;
    _table->setObjectName((_tableType == 7 ? QStringLiteral("quiz_") : QStringLiteral("tools_")) +
                          _refreshKey);
    _gridSlot->addWidget(_table);
}

int UserDataScreen::exportDataCount() const {
    return _stateManager && _stateManager->isValid() ? int(_stateManager->rows().size()) : 0;
}

void UserDataScreen::updateExportButton() {
    if (_export) _export->setText(QStringLiteral("导出(%1)").arg(exportDataCount()));
}

void UserDataScreen::refreshChatConfigs(int tableType) {
    const quint64 request = ++_configRequest;
    framework::bindTo(
        this, _s.itemConfig->queryConfigResSimples(tableType),
        [this, request](QList<framework::ChatConfig> configs) {
            if (request != _configRequest) return;
            _chatConfigs = std::move(configs);
            _chatConfigItems.clear();
            if (_chatConfigs.isEmpty()) {
                _chatConfigId = QStringLiteral("0");
                _chatConfigItems.append({QStringLiteral("0"), QStringLiteral("无数据")});
                fillPicker(_configPicker, _chatConfigItems, _chatConfigId);
                return;
            }
            _chatConfigId = QString::number(_chatConfigs.first().id);
            for (const auto& c : _chatConfigs) {
                QString label = c.name;
                label.remove(u'\n').remove(u'\r');
                _chatConfigItems.append({QString::number(c.id), label.trimmed()});
            }
            fillPicker(_configPicker, _chatConfigItems, _chatConfigId);
            _controller->notify();
        },
        QStringLiteral("查询配置列表"));
}

void UserDataScreen::selectTableType(int tableType) {
    _tableType = tableType;
    if (_typePicker->currentData().toInt() != tableType)
        _typePicker->setCurrentIndex(_typePicker->findData(tableType));
    refreshChatConfigs(tableType);
}

void UserDataScreen::selectConfig(const QString& id) {
    _chatConfigId = id;
    const int index = _configPicker->findData(id);
    if (index >= 0 && _configPicker->currentIndex() != index) _configPicker->setCurrentIndex(index);
    _controller->notify();
}

void UserDataScreen::setPickedRange(std::optional<widgets::DateRange> range) {
    _pickedRange = std::move(range);
}

void UserDataScreen::confirmPickedRange() {
    if (!_pickedRange) {
        framework::Application::toast(QStringLiteral("请选择日期范围"));
        return;
    }
    _controller->setDate(_pickedRange->start(), _pickedRange->end());
}

void UserDataScreen::cancelPickedRange() { _pickedRange = _currentRange; }

void UserDataScreen::openExport() {
    if (!_stateManager || !_stateManager->isValid()) {
        framework::Application::toast(QStringLiteral("数据不足"));
        return;
    }
    auto threshold = std::make_shared<int>(50);
    auto* filter = new DataExportWidget;
    connect(filter, &DataExportWidget::thresholdChanged, filter,
            [threshold](int value) { *threshold = value; });
    auto* cancel = new QPushButton(QStringLiteral("取消"));
    auto* confirm = new QPushButton(QStringLiteral("导出"));
    auto* title = new QLabel(QStringLiteral("导出数据"));
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    _exportDialog = new framework::CommonAlertDialog(filter, {cancel, confirm}, title, window());
    _exportDialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(cancel, &QPushButton::clicked, _exportDialog, [this] { _exportDialog->pop(); });
    connect(confirm, &QPushButton::clicked, this, [this, threshold] {
        _exportDialog->pop();
        exportGrid(*threshold);
    });
    _exportDialog->open();
}

void UserDataScreen::exportGrid(int threshold) {
    if (!_stateManager || !_stateManager->isValid()) {
        framework::Application::toast(QStringLiteral("数据不足"));
        return;
    }
    GridSnapshot grid{_stateManager->titles(), _stateManager->rows()};
    std::optional<QString> configName;
    for (const auto& c : _chatConfigs) {
        if (QString::number(c.id) == _chatConfigId) configName = c.name;
    }
    const QString suggested = gridExportFileName(
        configName, _currentRange.start().date().startOfDay().toMSecsSinceEpoch(),
        _currentRange.end().date().startOfDay().toMSecsSinceEpoch(),
        framework::Clock::now().toMSecsSinceEpoch());
    _worker.run(
        this,
        [grid = std::move(grid), threshold]() -> std::optional<QByteArray> {
            try {
                return buildGridWorkbook(grid, threshold);
            } catch (const std::exception& e) {
                qCDebug(lcUserData).noquote() << QStringLiteral("数据处理出错 ") + e.what();
                return std::nullopt;
            }
        },
        [this, suggested](std::optional<QByteArray> bytes) {
            saveWorkbook(std::move(bytes), suggested);
        });
}

void UserDataScreen::saveWorkbook(std::optional<QByteArray> bytes, QString suggested) {
    if (!bytes) {
        framework::Application::toast(kExportFailed);
        return;
    }
    framework::bindTo(
        this,
        _s.picker->pickSaveFile(this, QStringLiteral("请选择保存位置"), suggested,
                                QStringLiteral("Excel (*.xlsx)")),
        [bytes = std::move(*bytes)](std::optional<QString> path) {
            if (!path) return;
            try {
                framework::writeFileAtomically(*path, bytes);
            } catch (const std::exception& e) {
                qCWarning(lcUserData).noquote() << "Saving the grid workbook failed:" << e.what();
                framework::Application::toast(kExportFailed);
                return;
            }
            framework::Application::toast(QStringLiteral("文件保存成功,") + *path);
        },
        QStringLiteral("保存表格"));
}

}  // namespace client

#include "client/features/subject/subject_overview.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include "client/data/services/user_mode_gate.h"
#include "client/features/common/global.h"
#include "client/features/subject/exports/export_filter_popup.h"
#include "client/features/subject/overview_result_list.h"
#include "client/features/subject/profile/user_data_header.h"
#include "client/features/subject/subject_overview_state.h"
#include "framework/platform/circular_spinner.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/bottom_sheet_controller.h"
#include "framework/widgets/buttons.h"
#include "framework/widgets/containers.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "models/api/user_api.h"
#include "widgets/date/date_range_controller.h"
#include "widgets/date/date_range_widget.h"
#include "widgets/device/device_graphic_overview.h"
#include "widgets/device/device_history_widget.h"
#include "widgets/device/device_info_widget.h"
#include "widgets/device/user_device_healthy.h"
#include "widgets/device/user_task_calendar.h"

namespace client {

namespace {

// A font and a palette rather than a style sheet of its own, which would polish it apart.
QLabel* cardTitle(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(16);
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0x7B, 0xB6, 0x62));
    label->setPalette(palette);
    return label;
}

// As tall as its row and the sideways scroll bar's room, measured whenever the row's layout
// changes: the row is filled after it is made, and its buttons change with the loads.
class TopRowScroller : public QScrollArea {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest) {
            setFixedHeight(widget()->sizeHint().height() + 24);
        }
        return QScrollArea::eventFilter(watched, event);
    }
};

// A card's top row, scrolling sideways when the card is too narrow; `line` is the row's widget.
QWidget* topRow(QHBoxLayout*& row, QWidget*& line) {
    auto* scroller = new TopRowScroller;
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    line = new QWidget;
    row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    scroller->setWidget(line);
    return scroller;
}

// A card whose body is placed before it is filled, so the filled body never joins a tree.
QWidget* emptyCard(QVBoxLayout* cards, int index, QVBoxLayout*& column) {
    auto* body = new QWidget;
    auto* card = new framework::CommonContainer(body, 0);
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    cards->insertWidget(index, card);
    return body;
}

void clearRow(QHBoxLayout* row) {
    while (QLayoutItem* item = row->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

framework::IconTextButton* cardButton(std::function<void()> onPressed, const QString& icon,
                                      const QString& text, bool busy = false,
                                      std::optional<double> fontSize = std::nullopt) {
    auto* button = new framework::IconTextButton(
        std::move(onPressed), icon, text,
        {.busy = busy, .fontSize = fontSize, .mainAxisSize = framework::MainAxisSize::min});
    button->setObjectName(text);
    return button;
}

}  // namespace

SubjectOverviewV2::SubjectOverviewV2(qint64 userId, qint64 groupId,
                                     const SubjectPageServices& services,
                                     OnSelectedMerge onSelectedMerge, QWidget* parent)
    : QWidget(parent),
      _auth(services.auth),
      _devices(services.deviceApi),
      _state(new SubjectOverviewState(userId, groupId, services.deviceApi, services.userApi,
                                      services.research, services.files, this)),
      _onSelectedMerge(std::move(onSelectedMerge)) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new QWidget;
    scroller->setWidget(column);
    root->addWidget(scroller);
    auto* cards = new QVBoxLayout(column);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(20);
    buildDeviceCard(cards);
    cards->addStretch(1);
    // What lies below the fold comes in the turns after: the health overview (which makes its
    // panels a turn at a time), then the task card. Timers rather than posted calls, so the
    // window's paints, posted at a low priority, go first.
    QTimer::singleShot(1, this, [this, cards] {
        _deviceColumn->addWidget(new widgets::UserDeviceHealthy(
            _state->userId(), false, true, _state->bindings(), _devices, _deviceBody));
        QTimer::singleShot(1, this, [this, cards] { buildTaskCard(cards); });
    });

    connect(_state, &SubjectOverviewState::deviceLoadingChanged, this,
            &SubjectOverviewV2::rebuildDeviceButtons);
    connect(_state, &SubjectOverviewState::exportRunningChanged, this, [this] {
        rebuildDeviceButtons();
        rebuildTaskButtons();
    });
    connect(_state, &SubjectOverviewState::deviceDataChanged, this,
            &SubjectOverviewV2::showDeviceData);
    connect(_state, &SubjectOverviewState::taskDataChanged, this, &SubjectOverviewV2::showTaskData);
    connect(_state, &SubjectOverviewState::daySelected, this,
            [this](const models::UserDetailMerge& records, bool hasData, const QString& day) {
                if (_onSelectedMerge) _onSelectedMerge(records, hasData, day);
            });
    QTimer::singleShot(0, _state, &SubjectOverviewState::initData);
}

void SubjectOverviewV2::buildDeviceCard(QVBoxLayout* cards) {
    QVBoxLayout* column = nullptr;
    _deviceBody = emptyCard(cards, 0, column);
    _deviceColumn = column;
    QHBoxLayout* row = nullptr;
    QWidget* line = nullptr;
    column->addWidget(topRow(row, line));
    row->addWidget(cardTitle(QStringLiteral("智能监测："), line));
    row->addWidget(new widgets::DateRangeWidget(_state->deviceRange(), 31, line));
    row->addSpacing(15);
    _selector = new widgets::DeviceHistoryWidget(
        _state->userId(), _state->bindings(), 9,
        [this](const models::DeviceHistory& binding) { _state->selectBinding(binding); }, _devices,
        line);
    row->addWidget(_selector);
    _deviceButtons = new QHBoxLayout;
    _deviceButtons->setSpacing(10);
    row->addLayout(_deviceButtons);
    row->addStretch(1);
    rebuildDeviceButtons();

    _graphic = new widgets::DeviceGraphicOverview(
        {_state->statistics(), _state->selectedBinding(), _state->mergedDetail(),
         _state->tableRows(), _state->devicePeriodStart(), _state->devicePeriodEnd()},
        _deviceBody);
    column->addWidget(_graphic);
}

void SubjectOverviewV2::buildTaskCard(QVBoxLayout* cards) {
    QVBoxLayout* column = nullptr;
    QWidget* body = emptyCard(cards, 1, column);
    QHBoxLayout* row = nullptr;
    QWidget* line = nullptr;
    column->addWidget(topRow(row, line));
    row->addWidget(cardTitle(QStringLiteral("任务数据："), line));
    row->addWidget(new widgets::DateRangeWidget(_state->taskRange(), 120, line));
    _taskButtons = new QHBoxLayout;
    _taskButtons->setSpacing(10);
    row->addLayout(_taskButtons);
    row->addStretch(1);
    rebuildTaskButtons();

    _calendar = new widgets::UserTaskCalendar(
        [this](const framework::UserData& item) { _state->selectDay(item.createTime); },
        _state->taskStatuses(), QDateTime::fromMSecsSinceEpoch(_state->taskPeriodStart()),
        QDateTime::fromMSecsSinceEpoch(_state->taskPeriodEnd()), body);
    column->addWidget(_calendar);
    column->addSpacing(10);
    _noResults = new framework::Empty(QStringLiteral("暂无已完成任务"), {.paddingTop = 20}, body);
    column->addWidget(_noResults);
    _resultHeader = new HUserDataHeader(body);
    column->addWidget(_resultHeader);
    _results = new OverviewResultList(
        [this](const framework::UserData& entry) { _state->selectDay(entry.createTime); }, 440,
        body);
    column->addWidget(_results);
    showTaskData();
}

void SubjectOverviewV2::rebuildDeviceButtons() {
    clearRow(_deviceButtons);
    if (_state->deviceLoading()) {
        _deviceButtons->addSpacing(15);
        auto* spinner = new framework::CircularSpinner(16);
        spinner->setObjectName(QStringLiteral("deviceLoading"));
        _deviceButtons->addWidget(spinner);
        return;
    }
    _deviceButtons->addWidget(cardButton([this] { _state->refreshDeviceData(); },
                                         QStringLiteral("refresh"), QStringLiteral("刷新")));
    // The dialog needs the binding's device record, which the first device refresh loads.
    auto* info = cardButton([this] { openDeviceInfo(); }, QStringLiteral("info_outline"),
                            QStringLiteral("信息"));
    info->setEnabled(_state->deviceRecord().has_value());
    _deviceButtons->addWidget(info);
    if (_auth->isAdminOrSuper() && !UserModeGate::isActive()) {
        _deviceButtons->addWidget(cardButton(
            [this] {
                if (!_state->exportRunning()) _state->exportDeviceData(this);
            },
            QStringLiteral("download"), QStringLiteral("导出"),
            _state->exportRunning() && _state->deviceExport(), 14));
    }
}

void SubjectOverviewV2::rebuildTaskButtons() {
    if (!_taskButtons) return;  // the task card comes after the first frame
    clearRow(_taskButtons);
    _taskButtons->addWidget(cardButton([this] { _state->refreshTaskData(true); },
                                       QStringLiteral("refresh"), QStringLiteral("刷新")));
    // A subject using the page alone in user mode exports nothing.
    if (UserModeGate::isActive()) return;
    _taskButtons->addWidget(cardButton(
        [this] {
            if (!_state->exportRunning()) openExportFilter();
        },
        QStringLiteral("download"), QStringLiteral("导出"),
        _state->exportRunning() && !_state->deviceExport(), 14));
}

void SubjectOverviewV2::showDeviceData() {
    _graphic->setInputs({_state->statistics(), _state->selectedBinding(), _state->mergedDetail(),
                         _state->tableRows(), _state->devicePeriodStart(),
                         _state->devicePeriodEnd()});
    rebuildDeviceButtons();
}

void SubjectOverviewV2::showTaskData() {
    if (!_calendar) return;  // the task card shows the data when it is built
    _calendar->setRange(QDateTime::fromMSecsSinceEpoch(_state->taskPeriodStart()),
                        QDateTime::fromMSecsSinceEpoch(_state->taskPeriodEnd()));
    _calendar->setItems(_state->taskStatuses());
    const auto& merged = _state->mergedTaskData();
    const bool any = merged && merged->isNotEmpty();
    _noResults->setVisible(!any);
    _resultHeader->setVisible(any);
    _results->setVisible(any);
    _results->setEntries(any ? merged->list() : models::UserDataList());
}

void SubjectOverviewV2::openDeviceInfo() {
    const auto& record = _state->deviceRecord();
    if (!record) return;
    // The sheet controller lives as long as the card inside the dialog.
    QPointer<framework::BottomSheetController> sheet = new framework::BottomSheetController;
    const qint64 id = record->id;
    auto* info = new widgets::DeviceInfoWidget(*record, [sheet, id] {
        if (sheet && sheet->context()) framework::CommonAlertDialog::popDialog(sheet->context());
        framework::fireAndForget(
            [](qint64 device) -> QCoro::Task<> {
                co_await Global::push(QStringLiteral("/subject/device/") + QString::number(device));
            }(id),
            QStringLiteral("open the device page"));
    });
    sheet->setParent(info);
    framework::fireAndForget(
        [](QWidget* card, QWidget* context,
           framework::BottomSheetController* controller) -> QCoro::Task<> {
            co_await framework::showCustomAlertDialog(card, context, QStringLiteral("设备信息"),
                                                      {.controller = controller});
        }(info, this, sheet.data()),
        QStringLiteral("the device information dialog"));
}

void SubjectOverviewV2::openExportFilter() {
    auto* popup = new ExportFilterPopup(
        [this](const QStringList& exclude, const QStringList& include, bool resident) {
            _state->exportTaskData(this, exclude, include, resident);
        },
        this);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->open();
}

}  // namespace client

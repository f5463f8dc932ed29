#include "client/features/device/device_screen.h"

#include <QButtonGroup>
#include <QCoroTask>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/features/common/global.h"
#include "client/features/device/device_bind_dialog.h"
#include "framework/config/config.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/masonry_grid.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/paginator.h"
#include "framework/stores/app_store.h"
#include "framework/stores/auth_store.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"
#include "models/api/device_api.h"
#include "widgets/card/device_card.h"

namespace client {

namespace {

Q_LOGGING_CATEGORY(lcDeviceScreen, "client.device")

struct PanelField {
    const char* key;
    const char* label;
    int minLength;
    int maxLength;
    bool editable;
    int minLines;
    int maxLines;
};

constexpr PanelField kPanelFields[] = {
    {"name", "名称", 2, 50, true, 1, 1},        {"macName", "标识", 4, 50, false, 1, 1},
    {"macAddress", "地址", 3, 50, false, 1, 1}, {"userKey", "绑定", 0, 0, false, 1, 1},
    {"remark", "备注", 1, 1000, true, 2, 5},
};

// "绑定" holds an account id: any integer text, "0" and single digits included.
std::optional<QString> checkUserKey(const QVariant& value) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) return QStringLiteral("绑定不能为空");
    bool ok = false;
    text.toLongLong(&ok);
    if (!ok) return QStringLiteral("请输入正确的绑定");
    return std::nullopt;
}

QLabel* guidanceLine(const QString& text, const QString& colour, QWidget* parent,
                     int pixelSize = 13) {
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: %2px;").arg(colour).arg(pixelSize));
    return label;
}

QCoro::Task<> openFinder() { co_await Global::push(QStringLiteral("/device/finder")); }

const QString kGrey = QStringLiteral("#888888");
const QString kGreen = QStringLiteral("#2E9E4F");
const QString kRed = QStringLiteral("#E53935");

}  // namespace

int DeviceType::toSubType(const QString& macName) {
    if (macName.contains(QLatin1String("2301A")) || macName.contains(QLatin1String("2301B")))
        return 1;
    for (const char* prefix : {"X6A", "X6B", "X6F"}) {
        if (macName.startsWith(QLatin1String(prefix))) return 2;
    }
    if (macName.startsWith(QLatin1String("X3"))) return 3;
    return 1;
}

const QStringList& DeviceScreen::typeLabels() {
    static const QStringList labels{QStringLiteral("所有"), QStringLiteral("戒指"),
                                    QStringLiteral("手表"), QStringLiteral("手环")};
    return labels;
}

DeviceScreen::DeviceScreen(qint64 deviceId, std::shared_ptr<models::DeviceApi> api,
                           std::shared_ptr<framework::AppStore> app,
                           std::shared_ptr<framework::AuthStore> auth,
                           std::shared_ptr<models::SubjectApi> subjects, QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _app(std::move(app)),
      _auth(std::move(auth)),
      _subjects(std::move(subjects)),
      _search(new QLineEdit(this)),
      _types(new QButtonGroup(this)),
      _listBody(new QStackedWidget(this)),
      _cardHost(new QWidget),
      _grid(new framework::MasonryGrid(350, 20)),
      _paginator(new framework::Paginator),
      _panelSlot(new QVBoxLayout) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(buildAppBar());

    _listBody->addWidget(new framework::Empty(QStringLiteral("暂无设备")));
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* listColumn = new QWidget;
    auto* listLayout = new QVBoxLayout(listColumn);
    _cardHost->setLayout(_grid);
    listLayout->addWidget(_cardHost);
    listLayout->addWidget(_paginator, 0, Qt::AlignHCenter);
    listLayout->addStretch(1);
    scroll->setWidget(listColumn);
    _listBody->addWidget(scroll);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(16, 8, 16, 16);
    body->addWidget(_listBody, 1);
    _panelSlot->setContentsMargins(0, 0, 0, 0);
    body->addLayout(_panelSlot);
    column->addLayout(body, 1);

    connect(_paginator, &framework::Paginator::pageChanged, this,
            [this](int index) { refreshDevices(index + 1); });
    showPage();

    QMetaObject::invokeMethod(
        this,
        [this, deviceId] {
            refreshDevices(1);
            if (deviceId <= 0) return;
            framework::bindTo(
                this, _api->queryDeviceInfo(deviceId),
                [this](models::DeviceInfo device) { selectDevice(device); },
                QStringLiteral("查询预选设备"));
        },
        Qt::QueuedConnection);
}

QWidget* DeviceScreen::buildAppBar() {
    _search->setPlaceholderText(QStringLiteral("输入设备名/标识/MAC地址"));
    _search->setFixedWidth(210);
    connect(_search, &QLineEdit::returnPressed, this, [this] { refreshDevices(1); });
    auto* find = new QToolButton;
    find->setIcon(framework::kitIcon(QStringLiteral("search"), Qt::black, 20));
    find->setAutoRaise(true);
    find->setAccessibleName(QStringLiteral("搜索"));
    connect(find, &QToolButton::clicked, this, [this] { refreshDevices(1); });

    auto* toggle = new QWidget;
    auto* toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(0, 0, 0, 0);
    toggleRow->setSpacing(0);
    for (int i = 0; i < typeLabels().size(); ++i) {
        auto* option = new QPushButton(typeLabels()[i], toggle);
        option->setCheckable(true);
        option->setChecked(i == _typeIndex);
        _types->addButton(option, i);
        toggleRow->addWidget(option);
    }
    _types->setExclusive(true);
    connect(_types, &QButtonGroup::idClicked, this, [this](int index) {
        _typeIndex = index;
        refreshDevices(1);
    });

    auto* refresh = new QPushButton(framework::kitIcon(QStringLiteral("refresh"), Qt::black, 18),
                                    QStringLiteral("刷新"));
    connect(refresh, &QPushButton::clicked, this, [this] { refreshDevices(1); });
    auto* nearby = new QPushButton(framework::kitIcon(QStringLiteral("bluetooth"), Qt::black, 18),
                                   QStringLiteral("查找附近设备"));
    connect(nearby, &QPushButton::clicked, this,
            [] { framework::fireAndForget(openFinder(), QStringLiteral("打开附近设备")); });
    auto* bar = new framework::PageAppBar(QStringLiteral("设备管理"),
                                          {_search, find, toggle, refresh, nearby}, this);
    bar->showBackWhenPoppable();
    return bar;
}

QList<QWidget*> DeviceScreen::cards() const {
    QList<QWidget*> out;
    for (int i = 0; i < _grid->count(); ++i) out.append(_grid->itemAt(i)->widget());
    return out;
}

void DeviceScreen::refreshDevices(int page) { loadPage(page, {}); }

void DeviceScreen::loadPage(int page, std::function<void()> then) {
    _currentPage = page;
    const quint64 request = ++_pageRequest;
    framework::bindTo(
        this,
        _api->queryDevicePage(page, _typeIndex, _search->text(), _auth->merchant(),
                              framework::Config::productLine),
        [this, request, then = std::move(then)](framework::PageResult<models::DeviceInfo> result) {
            if (request == _pageRequest) {
                _page = std::move(result);
                showPage();
            }
            if (then) then();
        },
        QStringLiteral("查询设备列表"));
}

void DeviceScreen::showPage() {
    while (QLayoutItem* item = _grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const bool empty = !_page || _page->isEmpty();
    _listBody->setCurrentIndex(empty ? 0 : 1);
    if (empty) return;
    for (const models::DeviceInfo& device : *_page->result) {
        const bool selected = _selected && _selected->id == device.id;
        auto* card = new widgets::DeviceCard(
            device, [this, device] { selectDevice(device); }, selected, _cardHost);
        _grid->addWidget(card);
    }
    _paginator->setTotal(_page->total(), _page->page.size);
    _paginator->setCurrentPage(_currentPage - 1);
}

void DeviceScreen::selectDevice(const models::DeviceInfo& device) {
    showSidebar(false);
    _selected = device;
    _shownName.clear();
    _chosenUserId.clear();
    _chosenName.clear();
    _cleanStrategy = device.cleanStrategy;
    showSelection();
    showPage();
}

void DeviceScreen::closePanel() {
    _selected.reset();
    showSelection();
    showPage();
    showSidebar(true);
}

void DeviceScreen::showSidebar(bool shown) {
    // A left page is hidden until its deletion runs; the sidebar is the shown page's by then.
    if (isVisible()) _app->setShowNavBar(shown);
}

void DeviceScreen::showSelection() {
    if (_panel) {
        _panel->deleteLater();
        _panel->hide();
        _panel = nullptr;
        _form = nullptr;
        _chooseUser = _unbind = _save = nullptr;
        _shownNameLabel = _resetLine = nullptr;
    }
    if (!_selected) return;
    _panel = buildPanel(*_selected);
    _panelSlot->addWidget(_panel);
}

QWidget* DeviceScreen::buildPanel(const models::DeviceInfo& device) {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("devicePanel"));
    panel->setFixedWidth(350);
    auto* layout = new QVBoxLayout(panel);
    auto* head = new QHBoxLayout;
    auto* title = new QLabel(device.name, panel);
    title->setStyleSheet(QStringLiteral("font-size: 20pt; font-weight: bold;"));
    head->addWidget(title, 1);
    auto* close = new QToolButton(panel);
    close->setIcon(framework::kitIcon(QStringLiteral("close"), Qt::red, 22));
    close->setAutoRaise(true);
    close->setAccessibleName(QStringLiteral("关闭"));
    connect(close, &QToolButton::clicked, this, &DeviceScreen::closePanel);
    head->addWidget(close);
    layout->addLayout(head);

    auto* scroll = new QScrollArea(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _form = new framework::FormBuilder;
    auto* fields = new QVBoxLayout(_form);
    const auto initial = [&device](const QString& key) -> QString {
        if (key == u"name") return device.name;
        if (key == u"macName") return device.macName;
        if (key == u"macAddress") return device.macAddress;
        if (key == u"userKey") return QString::number(device.userId);
        return device.remark.value_or(QString());
    };
    for (const PanelField& f : kPanelFields) {
        const QString key = QString::fromUtf8(f.key);
        auto* field = new framework::FormTextField(key, QString::fromUtf8(f.label), initial(key),
                                                   f.minLength, f.maxLength,
                                                   {.enabled = f.editable,
                                                    .maxLines = f.maxLines,
                                                    .minLines = f.minLines,
                                                    .require = true},
                                                   _form);
        fields->addWidget(field);
        if (key != u"userKey") continue;
        field->field()->setValidator(&checkUserKey);
        auto* bindRow = new QHBoxLayout;
        _shownNameLabel = new QLabel(_form);
        bindRow->addWidget(_shownNameLabel, 1);
        _chooseUser = new QPushButton(
            device.userId < 1 ? QStringLiteral("选择用户") : QStringLiteral("选择其他用户"), _form);
        _chooseUser->setFlat(true);
        _chooseUser->setStyleSheet(QStringLiteral("color: #438AFF;"));
        connect(_chooseUser, &QPushButton::clicked, this, &DeviceScreen::openBindDialog);
        bindRow->addWidget(_chooseUser);
        fields->addLayout(bindRow);
    }

    fields->addWidget(guidanceLine(QStringLiteral("请遵循以下操作流程："), kGreen, _form));
    fields->addWidget(
        guidanceLine(QStringLiteral("1. 解除绑定：") + device.unbindTimeText(), kGrey, _form));
    using ResetOrder = models::DeviceInfo::ResetOrder;
    const ResetOrder resetOrder = device.resetOrder();
    const QString resetColour = resetOrder == ResetOrder::never          ? kGrey
                                : resetOrder == ResetOrder::afterBinding ? kRed
                                                                         : kGreen;
    _resetLine =
        guidanceLine(QStringLiteral("2. 恢复出厂：") + device.resetTimeText(), resetColour, _form);
    fields->addWidget(_resetLine);
    fields->addWidget(guidanceLine(QStringLiteral("注：如果需要恢复出厂，请连接设备后，谨慎操作！"),
                                   kRed, _form, 11));
    fields->addWidget(
        guidanceLine(QStringLiteral("3. 绑定用户：") + device.bindTimeText(), kGrey, _form));
    QStringList logs;
    try {
        logs = device.logList();
    } catch (const std::exception& e) {
        qCDebug(lcDeviceScreen).noquote()
            << QStringLiteral("设备日志无法读取 id=%1: %2").arg(device.id).arg(e.what());
    }
    for (const QString& line : logs) fields->addWidget(guidanceLine(line, kGrey, _form));
    fields->addStretch(1);
    scroll->setWidget(_form);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    if (device.userId > 0) {
        _unbind = new QPushButton(QStringLiteral("解绑"), panel);
        connect(_unbind, &QPushButton::clicked, this, &DeviceScreen::unbind);
        buttons->addWidget(_unbind);
    }
    buttons->addStretch(1);
    _save = new QPushButton(QStringLiteral("保存"), panel);
    connect(_save, &QPushButton::clicked, this, &DeviceScreen::save);
    buttons->addWidget(_save);
    framework::EnterKeyAction::install(panel, _save);
    layout->addLayout(buttons);
    return panel;
}

void DeviceScreen::openBindDialog() {
    if (!_selected) return;
    _relationId = QStringLiteral("-1");
    // A choice counts only within the opening it was made in.
    _chosenUserId.clear();
    _chosenName.clear();
    _bindDialog = new DeviceBindDialog(
        _subjects,
        [this](const QString& userKey, const QString& relationId, const QString& label) {
            onSelectedUserSubject(userKey, relationId, label);
        },
        _selected->userId < 1 ? 0 : _selected->userId, [this] { confirmBindDialog(); }, window());
}

void DeviceScreen::onSelectedUserSubject(const QString& userKey, const QString& relationId,
                                         const QString& label) {
    if (userKey.isEmpty() || relationId.isEmpty()) return;
    _chosenUserId = userKey;
    _relationId = relationId;
    _chosenName = label;
}

void DeviceScreen::confirmBindDialog() {
    if (!_form || _chosenUserId.isEmpty()) return;
    auto* bind = _form->field(QStringLiteral("userKey"));
    if (bind && _chosenUserId != bind->value().toString()) {
        _form->setValue(QStringLiteral("userKey"), _chosenUserId);
    }
    _shownName = _chosenName;
    if (_shownNameLabel) _shownNameLabel->setText(_shownName);
}

std::optional<framework::Json> DeviceScreen::saveBody() {
    if (!_form || !_selected || !_form->saveAndValidate()) return std::nullopt;
    const QVariantMap values = _form->value();
    framework::Json body = framework::Json::object();
    for (const PanelField& f : kPanelFields) {
        body[f.key] = values.value(QString::fromUtf8(f.key)).toString().toStdString();
    }
    body["id"] = _selected->id;
    body["subType"] = DeviceType::toSubType(_selected->macName);
    bool numeric = false;
    const qint64 relation = _relationId.toLongLong(&numeric);
    if (numeric) body["relationId"] = relation;
    body["cleanStrategy"] = _cleanStrategy;
    return body;
}

std::optional<framework::Json> DeviceScreen::unbindBody() {
    if (!_form || !_selected || !_form->saveAndValidate()) return std::nullopt;
    const QVariantMap values = _form->value();
    framework::Json body = framework::Json::object();
    for (const PanelField& f : kPanelFields) {
        body[f.key] = values.value(QString::fromUtf8(f.key)).toString().toStdString();
    }
    body["userKey"] = -1;
    body["relationId"] = -1;
    body["id"] = _selected->id;
    body["cleanStrategy"] = _cleanStrategy;
    return body;
}

void DeviceScreen::save() {
    if (auto body = saveBody()) send(std::move(*body));
}

void DeviceScreen::unbind() {
    framework::bindTo(
        this,
        framework::showConfirm(this, QStringLiteral("确定解绑？"),
                               {.dialogType = framework::DialogType::warning}),
        [this](std::optional<bool> confirmed) {
            if (!confirmed.value_or(false)) return;
            if (auto body = unbindBody()) send(std::move(*body));
        },
        QStringLiteral("解绑设备"));
}

void DeviceScreen::send(framework::Json body) {
    qCDebug(lcDeviceScreen).noquote() << QStringLiteral("保存设备 id=%1").arg(_selected->id);
    framework::bindTo(
        this, _api->updateDeviceInfo(framework::json::dump(body)),
        // The reload keeps what the user filtered by, so the saved device stays in view.
        [this](const models::DeviceInfo&) { loadPage(_currentPage, [this] { closePanel(); }); },
        QStringLiteral("保存设备"));
}

}  // namespace client

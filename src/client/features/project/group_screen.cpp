#include "client/features/project/group_screen.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "client/data/project_api.h"
#include "client/data/stores/project_store.h"
#include "client/data/task_board_api.h"
#include "client/features/common/global.h"
#include "client/features/common/settled.h"
#include "client/features/project/group_list_entry.h"
#include "framework/config/application.h"
#include "framework/config/config.h"
#include "framework/core/event/event_type.h"
#include "framework/core/json/json.h"
#include "framework/platform/date_picker_dialog.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/enter_key_action.h"
#include "framework/platform/form_builder.h"
#include "framework/platform/keyed_cards.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_masonry_grid.h"
#include "framework/widgets/dialogs.h"
#include "framework/widgets/form_radio_groups.h"
#include "framework/widgets/form_text_field.h"
#include "framework/widgets/page_app_bar.h"
#include "framework/widgets/screen_furniture.h"

Q_LOGGING_CATEGORY(lcGroupScreen, "client.project.groups")

namespace client {

namespace {

const QDate kFirstPickable(2024, 1, 1);
const QDate kLastPickable(2030, 1, 1);
// A guess until a card is measured: two lines and the footer.
constexpr int kTaskCardEstimate = 110;

}  // namespace

GroupScreen::GroupScreen(std::shared_ptr<ProjectApi> api, std::shared_ptr<ProjectStore> projects,
                         std::shared_ptr<TaskBoardApi> taskBoards, QWidget* parent)
    : QWidget(parent),
      _api(std::move(api)),
      _projects(std::move(projects)),
      _taskBoards(std::move(taskBoards)),
      _add(new QPushButton(framework::kitIcon(QStringLiteral("add"), QColor(0xFF438AFF), 18),
                           QStringLiteral("新增分组"))) {
    _add->setObjectName(QStringLiteral("addTaskGroup"));
    _add->setFlat(true);
    connect(_add, &QPushButton::clicked, this, [this] {
        _adding = !_adding;
        _startText.clear();
        _endText.clear();
        rebuild();
    });
    // Another account must not see this one's groups while its own load.
    _relogin = framework::Application::on(
        framework::EventType::relogin,
        [this](const QVariant&) {
            _groupsLoad.invalidate();
            _entriesLoad.invalidate();
            _groups.clear();
            _selected.reset();
            _entries.clear();
            _renaming = false;
            rebuild();
            refreshGroups(true);
        },
        true);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->addWidget(new framework::PageAppBar(QStringLiteral("科研分组"), {_add}, this));
    _body = new QVBoxLayout;
    root->addLayout(_body, 1);
    rebuild();
}

GroupScreen::~GroupScreen() {
    framework::Application::off(framework::EventType::relogin, _relogin);
}

QString GroupScreen::typeLabel(qint64 type) {
    if (type == 2) return QStringLiteral("对话");
    if (type == 3) return QStringLiteral("被试");
    return QStringLiteral("评分");
}

QString GroupScreen::scopeLabel(qint64 scope) {
    return scope == 2 ? QStringLiteral("指定") : QStringLiteral("全部");
}

QDate GroupScreen::pickerOpening(QDate today) {
    return std::clamp(today, kFirstPickable, kLastPickable);
}

void GroupScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (_shownOnce) return;
    _shownOnce = true;
    QTimer::singleShot(0, this, [this] { refreshGroups(true); });
}

void GroupScreen::refreshGroups(bool autoSelect) {
    const auto ticket = _groupsLoad.ticket();
    framework::bindTo(
        this, _api->queryResearchGroups(-1),
        [this, ticket, autoSelect](const QList<models::ResearchGroup>& groups) {
            if (!_groupsLoad.isCurrent(ticket)) return;
            _groups = groups;
            if (autoSelect && !groups.isEmpty()) {
                selectTaskGroup(groups.first());
            } else {
                rebuild();
            }
        },
        QStringLiteral("全部分组"));
}

void GroupScreen::selectTaskGroup(const models::ResearchGroup& group) {
    _selected = group;
    _renameText = group.name;
    _entries.clear();
    loadEntries(group.id);
    rebuild();
}

void GroupScreen::loadEntries(qint64 groupId) {
    const auto ticket = _entriesLoad.ticket();
    framework::bindTo(
        this, _taskBoards->queryGroupTaskBoards(groupId),
        [this, ticket](const QList<models::TaskBoard>& entries) {
            if (!_entriesLoad.isCurrent(ticket)) return;
            _entries = entries;
            rebuild();
        },
        QStringLiteral("分组任务"));
}

void GroupScreen::changed(const models::ResearchGroup& group, bool reloadStore,
                          const QString& toast) {
    _selected = group;
    refreshGroups(false);
    if (reloadStore) {
        framework::bindTo(
            this, _projects->getAllGroups(), [](const QList<models::ResearchGroup>&) {},
            QStringLiteral("全部分组"));
    }
    framework::Application::toast(toast);
    rebuild();
}

void GroupScreen::saveName() {
    if (!_selected || !_renameSave) return;
    // An empty name would leave a group no list can tell apart.
    if (_renameText.trimmed().isEmpty()) return;
    _renameSave->setEnabled(false);
    framework::bindTo(
        this,
        settled(_api->changeGroupName(_selected->id, _renameText), QStringLiteral("改名失败 ")),
        [this](const std::optional<models::ResearchGroup>& group) {
            if (!group) {
                if (_renameSave) _renameSave->setEnabled(true);
                return;
            }
            _renaming = false;
            changed(*group, true, QStringLiteral("修改成功"));
        },
        QStringLiteral("分组改名"));
}

void GroupScreen::toggleStatus() {
    if (!_selected || !_statusBox) return;
    _statusBox->setEnabled(false);
    framework::bindTo(
        this,
        settled(_api->changeResearchGroupStatus(_selected->id, _selected->status == 0 ? 1 : 0),
                QStringLiteral("分组状态失败 ")),
        [this](const std::optional<models::ResearchGroup>& group) {
            if (!group) {
                rebuild();
                return;
            }
            changed(*group, true, QStringLiteral("设置成功"));
        },
        QStringLiteral("分组状态"));
}

void GroupScreen::toggleDefault() {
    if (!_selected || !_defaultBox) return;
    _defaultBox->setEnabled(false);
    framework::bindTo(
        this,
        settled(_api->changeResearchGroupDefault(_selected->id), QStringLiteral("默认分组失败 ")),
        [this](const std::optional<models::ResearchGroup>& group) {
            if (!group) {
                rebuild();
                return;
            }
            changed(*group, false, QStringLiteral("设置成功"));
        },
        QStringLiteral("默认分组"));
}

void GroupScreen::deleteEntry(const models::TaskBoard& entry) {
    const qint64 id = entry.id;
    framework::bindTo(
        this,
        Global::showConfirm(QStringLiteral("是否删除？"), {}, {}, QStringLiteral("删除"),
                            framework::DialogType::error, QStringLiteral("提示")),
        [this, id](const std::optional<bool>& confirmed) {
            if (!confirmed.value_or(false)) return;
            setDeletingEntry(true);
            framework::bindTo(
                this, settled(_taskBoards->deleteTaskBoard(id), QStringLiteral("删除任务失败 ")),
                [this](const std::optional<qint64>& deleted) {
                    setDeletingEntry(false);
                    if (!deleted || !_selected) return;
                    framework::Application::toast(QStringLiteral("删除成功"));
                    loadEntries(_selected->id);
                },
                QStringLiteral("删除任务"));
        },
        QStringLiteral("删除确认"));
}

void GroupScreen::setDeletingEntry(bool on) {
    _deletingEntry = on;
    // The cards, not their pooled slots: a slot shows other entries later.
    for (QWidget* slot : taskCards()) {
        if (QWidget* card = static_cast<framework::CardSlot*>(slot)->card()) card->setEnabled(!on);
    }
}

QList<QWidget*> GroupScreen::taskCards() const {
    return _taskGrid ? _taskGrid->liveWidgets() : QList<QWidget*>();
}

void GroupScreen::chooseDay(bool start) {
    framework::bindTo(
        this,
        framework::DatePickerDialog::pick(this, pickerOpening(QDate::currentDate()), kFirstPickable,
                                          kLastPickable),
        [this, start](const std::optional<QDate>& day) {
            if (day) applyDay(start, *day);
        },
        QStringLiteral("选择时间"));
}

void GroupScreen::applyDay(bool start, QDate day) {
    if (!_form) return;
    const qint64 ms = day.startOfDay().toMSecsSinceEpoch();
    const QString text =
        QDateTime::fromMSecsSinceEpoch(ms).toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    _form->setValue(start ? QStringLiteral("startTime") : QStringLiteral("endTime"), ms);
    (start ? _startText : _endText) = text;
    (start ? _startLabel : _endLabel)->setText(text);
}

void GroupScreen::submit() {
    if (!_form || !_submit->isEnabled()) return;
    if (!_form->saveAndValidate()) return;
    const QVariantMap values = _form->value();
    framework::Json body = framework::Json::object();
    body["name"] = values.value(QStringLiteral("name")).toString().toStdString();
    body["description"] = values.value(QStringLiteral("description")).toString().toStdString();
    body["scope"] = values.value(QStringLiteral("scope")).toLongLong();
    body["type"] = values.value(QStringLiteral("type")).toLongLong();
    for (const char* key : {"startTime", "endTime"}) {
        const QVariant v = values.value(QLatin1String(key));
        if (v.isValid()) body[key] = v.toLongLong();
    }
    const QString text = framework::json::dump(body);
    qCDebug(lcGroupScreen).noquote() << text;
    _submit->setEnabled(false);
    framework::bindTo(
        this, settled(_api->createResearchGroup(text), QStringLiteral("新增分组失败 ")),
        [this](const std::optional<models::ResearchGroup>& created) {
            if (!created) {
                if (_submit) _submit->setEnabled(true);
                return;
            }
            _adding = false;
            framework::Application::toast(QStringLiteral("新增成功"));
            refreshGroups(false);
            rebuild();
        },
        QStringLiteral("新增分组"));
}

void GroupScreen::rebuild() {
    if (_content) {
        // Deferred: the rebuild may come from an event of a widget inside the old content.
        _content->hide();
        _body->removeWidget(_content);
        _content->deleteLater();
    }
    _groupEntries.clear();
    _taskGrid = nullptr;
    _statusBox = nullptr;
    _defaultBox = nullptr;
    _renameButton = nullptr;
    _renameField = nullptr;
    _renameSave = nullptr;
    _form = nullptr;
    _submit = nullptr;
    _startLabel = nullptr;
    _endLabel = nullptr;
    _content = _adding ? buildForm() : buildList();
    _body->addWidget(_content, 1);
    Q_EMIT rebuilt();
}

QWidget* GroupScreen::buildList() {
    if (_groups.isEmpty()) return new framework::Empty(QStringLiteral("暂无分组"));
    auto* tab = new QWidget;
    auto* row = new QHBoxLayout(tab);
    auto* list = new QWidget;
    auto* column = new QVBoxLayout(list);
    for (const auto& group : _groups) {
        const bool selected = _selected && _selected->id == group.id;
        auto* entry =
            new GroupListEntry(group, selected, {typeLabel(group.type), scopeLabel(group.scope)},
                               18, [this, group] { selectTaskGroup(group); });
        _groupEntries.append(entry);
        column->addWidget(entry);
    }
    column->addStretch();
    auto* scroll = groupListScroll(list);
    const int screen = window() ? window()->width() : 1280;
    scroll->setFixedWidth(int(framework::Config::calcSideWidth(screen)));
    row->addWidget(scroll);
    if (_selected) {
        row->addWidget(buildPanel(), 1);
    } else {
        row->addStretch(1);
    }
    return tab;
}

QWidget* GroupScreen::buildPanel() {
    const models::ResearchGroup& group = *_selected;
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    auto* first = new QHBoxLayout;
    if (_renaming) {
        _renameField = new QLineEdit(_renameText);
        _renameField->setObjectName(QStringLiteral("renameField"));
        _renameField->setPlaceholderText(QStringLiteral("输入分组名称"));
        _renameField->setStyleSheet(
            QStringLiteral("border: none; border-bottom: 1px solid #438AFF; background: #F5F7FA;"));
        _renameSave = new QPushButton(QStringLiteral("保存"));
        _renameSave->setEnabled(!_renameText.trimmed().isEmpty());
        connect(_renameField, &QLineEdit::textEdited, this, [this](const QString& text) {
            _renameText = text;
            _renameSave->setEnabled(!text.trimmed().isEmpty());
        });
        connect(_renameField, &QLineEdit::returnPressed, this, [this] { saveName(); });
        connect(_renameSave, &QPushButton::clicked, this, [this] { saveName(); });
        auto* cancel = new QPushButton(QStringLiteral("取消"));
        connect(cancel, &QPushButton::clicked, this, [this] {
            _renaming = false;
            rebuild();
        });
        first->addWidget(new QLabel(QStringLiteral("输入分组名称")));
        first->addWidget(_renameField, 1);
        first->addWidget(_renameSave);
        first->addWidget(cancel);
    } else {
        auto* name = new QLabel(group.name);
        name->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold;"));
        first->addWidget(name);
        _renameButton = new QPushButton(
            framework::kitIcon(QStringLiteral("build"), QColor(0xFF438AFF), 18), QString());
        _renameButton->setObjectName(QStringLiteral("renameGroup"));
        _renameButton->setFlat(true);
        connect(_renameButton, &QPushButton::clicked, this, [this] {
            _renaming = true;
            rebuild();
        });
        first->addWidget(_renameButton);
        first->addStretch();
    }
    _statusBox = new QCheckBox(QStringLiteral("启用"));
    _statusBox->setChecked(group.status == 1);
    connect(_statusBox, &QCheckBox::clicked, this, [this] { toggleStatus(); });
    first->addWidget(_statusBox);
    _defaultBox = new QCheckBox(QStringLiteral("默认分组"));
    _defaultBox->setChecked(group.selected);
    connect(_defaultBox, &QCheckBox::clicked, this, [this] { toggleDefault(); });
    first->addWidget(_defaultBox);
    column->addLayout(first);
    column->addWidget(new QLabel(group.description.value_or(QString())));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(line);

    if (!_entries.isEmpty()) {
        auto* grid = new framework::VirtualMasonryGrid(350, 20);
        // A card is made anew when its entry comes near the viewport.
        auto* cards =
            new framework::KeyedCards(framework::KeyedCards::madePerEntry(
                                          [this](const framework::KeyedCards::Entry& entry) {
                                              QWidget* card = taskCard(_entries[entry.source]);
                                              card->setEnabled(!_deletingEntry);
                                              return card;
                                          },
                                          kTaskCardEstimate),
                                      grid);
        QList<framework::KeyedCards::Entry> entries;
        for (qsizetype i = 0; i < _entries.size(); ++i)
            entries.append({QString::number(_entries[i].id), 1, 0, i});
        cards->setEntries(std::move(entries));
        grid->setDelegate(cards);
        grid->setModel(cards);
        _taskGrid = grid;
        column->addWidget(grid, 1);
    } else {
        column->addStretch(1);
    }
    return panel;
}

QWidget* GroupScreen::taskCard(const models::TaskBoard& entry) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("taskEntry"));
    card->setStyleSheet(QStringLiteral("#taskEntry { background: white; border-radius: 8px; }"));
    auto* texts = new QVBoxLayout(card);
    auto* title = new framework::ElidedLabel(
        QString::number(entry.id) + QStringLiteral(". ") + entry.code + u' ' + entry.name, 1, card);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    texts->addWidget(title);
    auto* table =
        new framework::ElidedLabel(QString::number(entry.tableId) + u'.' + entry.empi, 1, card);
    table->setStyleSheet(QStringLiteral("color: grey;"));
    texts->addWidget(table);
    auto* footer = new QHBoxLayout;
    footer->addWidget(new QLabel(entry.createTimeStr(), card), 1);
    auto* remove =
        new QPushButton(framework::kitIcon(QStringLiteral("delete"), QColor(244, 67, 54, 128), 18),
                        QString(), card);
    remove->setObjectName(QStringLiteral("deleteTaskEntry"));
    remove->setFlat(true);
    connect(remove, &QPushButton::clicked, this, [this, entry] { deleteEntry(entry); });
    footer->addWidget(remove);
    texts->addLayout(footer);
    return card;
}

QWidget* GroupScreen::buildForm() {
    auto* host = new QWidget;
    auto* centre = new QHBoxLayout(host);
    _form = new framework::FormBuilder;
    auto* scroll = groupListScroll(_form);
    scroll->setMaximumWidth(800);
    centre->addWidget(scroll);
    auto* column = new QVBoxLayout(_form);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("新增任务分组"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    header->addWidget(title);
    header->addStretch();
    auto* close =
        new QPushButton(framework::kitIcon(QStringLiteral("close"), Qt::red, 20), QString());
    close->setObjectName(QStringLiteral("closeTaskGroupForm"));
    close->setFlat(true);
    connect(close, &QPushButton::clicked, this, [this] {
        _adding = false;
        rebuild();
    });
    header->addWidget(close);
    column->addLayout(header);
    column->addWidget(new framework::FormTextField(QStringLiteral("name"), QStringLiteral("名称"),
                                                   QString(), 2, 20, {.require = true}));
    column->addWidget(new framework::FormTextField(
        QStringLiteral("description"), QStringLiteral("描述"), QString(), 2, 500,
        {.maxLines = 5, .minLines = 5, .require = true}));
    column->addWidget(new framework::FormRadioGroup(QStringLiteral("scope"), QStringLiteral("范围"),
                                                    QVariant(), {{1, QStringLiteral("全部")}}));
    column->addWidget(new framework::FormRadioGroup(
        QStringLiteral("type"), QStringLiteral("类型"), QVariant(),
        {{1, QStringLiteral("评分")}, {2, QStringLiteral("对话")}, {3, QStringLiteral("被试")}}));
    for (const bool start : {true, false}) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(start ? QStringLiteral("开始时间") : QStringLiteral("截止时间")));
        auto* text = new QLabel(start ? _startText : _endText);
        (start ? _startLabel : _endLabel) = text;
        row->addWidget(text, 1);
        auto* pick = new QPushButton(QStringLiteral("选择时间"));
        pick->setObjectName(start ? QStringLiteral("pickStart") : QStringLiteral("pickEnd"));
        connect(pick, &QPushButton::clicked, this, [this, start] { chooseDay(start); });
        row->addWidget(pick);
        column->addLayout(row);
    }
    _submit = new QPushButton(QStringLiteral("新增"));
    _submit->setObjectName(QStringLiteral("submitTaskGroup"));
    connect(_submit, &QPushButton::clicked, this, [this] { submit(); });
    framework::EnterKeyAction::install(_form, _submit);
    column->addWidget(_submit, 0, Qt::AlignHCenter);
    column->addStretch();
    return host;
}

}  // namespace client

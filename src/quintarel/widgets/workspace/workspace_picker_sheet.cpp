#include "quintarel/widgets/workspace/workspace_picker_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/constants/app_colors.h"
#include "framework/platform/elided_label.h"
#include "framework/platform/fire_and_forget.h"
#include "framework/platform/kit_icon.h"
#include "framework/platform/owner_bound.h"
#include "framework/platform/virtual_list_delegate.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/widgets/bottom_sheet_overlay.h"
#include "framework/widgets/dialogs.h"
#include "quintarel/stores/extended_workspace_store.h"
#include "quintarel/widgets/workspace/add_workspace_dialog.h"
#include "velmora/widgets/common/chat_widget_kit.h"

namespace quintarel {

namespace {

const QColor kPickerAmber(0xFFFFB300);

QString pickerTypeIcon(ExtendedWorkspaceType type) {
    switch (type) {
        case ExtendedWorkspaceType::project:
            return QStringLiteral("account_tree");
        case ExtendedWorkspaceType::knowledgeBase:
            return QStringLiteral("school");
        case ExtendedWorkspaceType::client:
            return QStringLiteral("person");
        case ExtendedWorkspaceType::custom:
            break;
    }
    return QStringLiteral("folder");
}

QString pickerBadgeStyle(const QColor& background, const QColor& text) {
    return QStringLiteral(
               "QLabel { background: %1; color: %2; border-radius: 4px;"
               " padding: 1px 6px; font-size: 11px; }")
        .arg(background.name(QColor::HexArgb), text.name(QColor::HexArgb));
}

// The rounded tile of the kind's icon, with the green dot of a mounted workspace.
QPixmap pickerIconTile(ExtendedWorkspaceType type, bool mounted, bool current) {
    const auto& scheme = velmora::chatScheme();
    QPixmap tile(36, 36);
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill = current   ? velmora::withAlpha(kPickerAmber, 0.2)
                        : mounted ? scheme.primaryContainer
                                  : scheme.surfaceContainerHigh;
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(0, 0, 36, 36), 8, 8);
    const QColor ink = current ? kPickerAmber : mounted ? scheme.primary : scheme.onSurfaceVariant;
    painter.drawPixmap(8, 8, framework::kitIconPixmap(pickerTypeIcon(type), ink, 20));
    if (mounted) {
        painter.setBrush(QColor(0xFF4CAF50));
        painter.setPen(QPen(scheme.surface, 1.5));
        painter.drawEllipse(QRectF(26, 26, 9, 9));
    }
    return tile;
}

}  // namespace

class WorkspacePickerDelegate : public framework::VirtualListDelegate {
public:
    explicit WorkspacePickerDelegate(WorkspacePickerList* list) : _list(list) {}

    QWidget* createWidget(int, QWidget* parent) override { return new WorkspacePickerItem(parent); }
    void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash&) override {
        const auto workspace =
            index.data(WorkspacePickerModel::WorkspaceRole).value<ExtendedWorkspace>();
        static_cast<WorkspacePickerItem*>(widget)->bind(
            workspace, index.data(WorkspacePickerModel::MountedRole).toBool(),
            index.data(WorkspacePickerModel::CurrentRole).toBool(), _list->actionsFor(workspace));
    }
    void releaseWidget(QWidget* widget, QVariantHash&) override {
        static_cast<WorkspacePickerItem*>(widget)->clear();
    }
    int estimateHeight(const QModelIndex& index, int) const override {
        const auto workspace =
            index.data(WorkspacePickerModel::WorkspaceRole).value<ExtendedWorkspace>();
        return workspace.description ? 84 : 64;
    }

private:
    WorkspacePickerList* _list;
};

WorkspacePickerItem::WorkspacePickerItem(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("workspacePickerItem"));
    const auto& scheme = velmora::chatScheme();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(10);
    _icon = new QLabel(this);
    _icon->setFixedSize(36, 36);
    row->addWidget(_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    _name = new QLabel(this);
    _name->setTextFormat(Qt::PlainText);
    _name->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titleRow->addWidget(_name);
    _auto = new QLabel(this);
    _auto->setToolTip(QStringLiteral("每次启动自动挂载"));
    _auto->setPixmap(
        framework::kitIconPixmap(QStringLiteral("refresh"), scheme.onSurfaceVariant, 14));
    titleRow->addWidget(_auto);
    _current = new QLabel(QStringLiteral("当前客户"), this);
    _current->setStyleSheet(
        pickerBadgeStyle(velmora::withAlpha(kPickerAmber, 0.18), QColor(0xFFB26A00)));
    titleRow->addWidget(_current);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    _path = new framework::ElidedLabel(QString(), 1, this);
    _path->setStyleSheet(
        QStringLiteral("color: %1; font-size: 12px;").arg(scheme.onSurfaceVariant.name()));
    texts->addWidget(_path);
    _description = new framework::ElidedLabel(QString(), 2, this);
    _description->setStyleSheet(QStringLiteral("font-style: italic; font-size: 12px;"));
    texts->addWidget(_description);
    row->addLayout(texts, 1);
    _permission = new QLabel(this);
    row->addWidget(_permission, 0, Qt::AlignVCenter);
    _mount = new QPushButton(this);
    _mount->setObjectName(QStringLiteral("pickerMount"));
    // Each action runs from a copy: it may rebuild the list, which clears this row.
    connect(_mount, &QPushButton::clicked, this, [this] {
        const std::function<void()> act = _mounted ? _actions.unmount : _actions.mount;
        if (act) act();
    });
    row->addWidget(_mount);
    _client = new QPushButton(this);
    _client->setObjectName(QStringLiteral("pickerClient"));
    connect(_client, &QPushButton::clicked, this, [this] {
        const std::function<void()> act =
            _actions.exitClient ? _actions.exitClient : _actions.setClient;
        if (act) act();
    });
    row->addWidget(_client);
    _remove = new QToolButton(this);
    _remove->setObjectName(QStringLiteral("pickerRemove"));
    _remove->setAutoRaise(true);
    _remove->setToolTip(QStringLiteral("移除"));
    _remove->setIcon(framework::kitIcon(QStringLiteral("close"), scheme.onSurfaceVariant, 16));
    connect(_remove, &QToolButton::clicked, this, [this] {
        const std::function<void()> act = _actions.remove;
        if (act) act();
    });
    row->addWidget(_remove);
}

void WorkspacePickerItem::bind(const ExtendedWorkspace& workspace, bool mounted, bool currentClient,
                               Actions actions) {
    const auto& scheme = velmora::chatScheme();
    _actions = std::move(actions);
    _mounted = mounted;
    _icon->setPixmap(pickerIconTile(workspace.type, mounted, currentClient));
    _name->setText(workspace.name);
    _auto->setVisible(workspace.autoMount);
    _current->setVisible(currentClient);
    _path->setFullText(workspace.localPath);
    _description->setVisible(workspace.description.has_value());
    _description->setFullText(workspace.description.value_or(QString()));
    const bool write = workspace.permissions.write;
    _permission->setText(write ? QStringLiteral("读写") : QStringLiteral("只读"));
    _permission->setStyleSheet(
        write ? pickerBadgeStyle(velmora::withAlpha(QColor(0xFF4CAF50), 0.12), QColor(0xFF388E3C))
              : pickerBadgeStyle(velmora::withAlpha(scheme.onSurfaceVariant, 0.12),
                                 scheme.onSurfaceVariant));
    if (mounted) {
        _mount->setText(QStringLiteral("卸载"));
        _mount->setEnabled(true);
    } else if (workspace.exists()) {
        _mount->setText(QStringLiteral("挂载"));
        _mount->setEnabled(true);
    } else {
        _mount->setText(QStringLiteral("路径不存在"));
        _mount->setEnabled(false);
    }
    const bool isClient = workspace.type == ExtendedWorkspaceType::client;
    _client->setVisible(isClient);
    _client->setText(currentClient ? QStringLiteral("退出") : QStringLiteral("设为客户"));
    _client->setStyleSheet(currentClient ? QStringLiteral("color: %1;").arg(kPickerAmber.name())
                                         : QString());
}

void WorkspacePickerItem::clear() {
    _actions = {};
    _mounted = false;
}

WorkspacePickerModel::WorkspacePickerModel(std::shared_ptr<ExtendedWorkspaceStore> store,
                                           std::optional<QString> currentClientId, QObject* parent)
    : QAbstractListModel(parent),
      _store(std::move(store)),
      _currentClientId(std::move(currentClientId)) {}

int WorkspacePickerModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !_store ? 0 : int(_store->workspaces().size());
}

QVariant WorkspacePickerModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const ExtendedWorkspace& workspace = _store->workspaces().at(index.row());
    const bool mounted = _store->mountedIds().contains(workspace.id);
    const bool current = _currentClientId == workspace.id;
    switch (role) {
        case framework::VirtualListView::KeyRole:
            return workspace.id;
        case framework::VirtualListView::RevisionRole:
            return QVariant::fromValue<quint64>(
                qHash(QString::fromStdString(workspace.toJson().dump())) * 4 + mounted * 2 +
                current);
        case framework::VirtualListView::KindRole:
            return 0;
        case WorkspaceRole:
            return QVariant::fromValue(workspace);
        case MountedRole:
            return mounted;
        case CurrentRole:
            return current;
        default:
            return {};
    }
}

void WorkspacePickerModel::reload() {
    beginResetModel();
    endResetModel();
}

WorkspacePickerList::WorkspacePickerList(std::shared_ptr<ExtendedWorkspaceStore> store,
                                         std::optional<QString> currentClientId,
                                         WorkspacePickerActions actions,
                                         std::shared_ptr<framework::FilePicker> folders,
                                         QWidget* parent)
    : QWidget(parent),
      _store(std::move(store)),
      _actions(std::move(actions)),
      _folders(std::move(folders)) {
    setObjectName(QStringLiteral("workspacePicker"));
    const auto& scheme = velmora::chatScheme();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 4, 12, 8);
    auto* icon = new QLabel(this);
    icon->setPixmap(framework::kitIconPixmap(QStringLiteral("folder_special"),
                                             framework::AppColors::mainColor(), 20));
    header->addWidget(icon);
    auto* title = new QLabel(QStringLiteral("资料夹"), this);
    title->setStyleSheet(QStringLiteral("font-size: 16px; font-weight: 600;"));
    header->addWidget(title, 1);
    _add = new QPushButton(
        framework::kitIcon(QStringLiteral("add"), framework::AppColors::mainColor(), 16),
        QStringLiteral("添加"), this);
    _add->setFlat(true);
    connect(_add, &QPushButton::clicked, this, [this] {
        framework::bindTo(
            this, _showAddDialog(), [] {}, QStringLiteral("WorkspacePicker.add"));
    });
    header->addWidget(_add);
    column->addLayout(header);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outlineVariant.name()));
    column->addWidget(line);

    _empty = new QWidget(this);
    auto* emptyColumn = new QVBoxLayout(_empty);
    emptyColumn->addStretch(1);
    auto* emptyIcon = new QLabel(_empty);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyIcon->setPixmap(framework::kitIconPixmap(
        QStringLiteral("folder"), velmora::withAlpha(scheme.onSurfaceVariant, 0.4), 56));
    emptyColumn->addWidget(emptyIcon);
    auto* emptyText = new QLabel(
        QStringLiteral("暂无扩展工作区\n点击「添加」挂载项目目录、知识库等文件夹"), _empty);
    emptyText->setAlignment(Qt::AlignCenter);
    emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name()));
    emptyColumn->addWidget(emptyText);
    emptyColumn->addStretch(1);
    column->addWidget(_empty, 1);

    _model = new WorkspacePickerModel(_store, std::move(currentClientId), this);
    _delegate = std::make_unique<WorkspacePickerDelegate>(this);
    _list = new framework::VirtualListView(this);
    _list->setFrameShape(QFrame::NoFrame);
    _list->setDelegate(_delegate.get());
    _list->setModel(_model);
    column->addWidget(_list, 1);
    if (_store) {
        connect(_store.get(), &ExtendedWorkspaceStore::workspacesChanged, this, [this] {
            _model->reload();
            refreshEmpty();
        });
        connect(_store.get(), &ExtendedWorkspaceStore::mountedIdsChanged, _model,
                &WorkspacePickerModel::reload);
    }
    refreshEmpty();
}

WorkspacePickerList::~WorkspacePickerList() {
    // The view releases its rows through the delegate while it goes.
    delete _list;
}

WorkspacePickerItem* WorkspacePickerList::item(const QString& id) const {
    return qobject_cast<WorkspacePickerItem*>(_list->liveWidget(id));
}

void WorkspacePickerList::refreshEmpty() {
    const bool empty = _model->rowCount() == 0;
    _empty->setVisible(empty);
    _list->setVisible(!empty);
}

WorkspacePickerItem::Actions WorkspacePickerList::actionsFor(const ExtendedWorkspace& workspace) {
    WorkspacePickerItem::Actions out;
    QPointer<WorkspacePickerList> self(this);
    const WorkspacePickerActions actions = _actions;
    out.mount = [actions, workspace] {
        if (actions.onMountToggle)
            framework::fireAndForget(actions.onMountToggle(workspace, true),
                                     QStringLiteral("WorkspacePicker.mount"));
    };
    out.unmount = [actions, workspace] {
        if (actions.onMountToggle)
            framework::fireAndForget(actions.onMountToggle(workspace, false),
                                     QStringLiteral("WorkspacePicker.unmount"));
    };
    out.remove = [self, workspace] {
        if (self)
            framework::bindTo(
                self, self->_confirmRemove(workspace), [] {},
                QStringLiteral("WorkspacePicker.remove"));
    };
    if (workspace.type == ExtendedWorkspaceType::client) {
        if (_model
                ->data(_model->index(int(_store->workspaces().indexOf(workspace))),
                       WorkspacePickerModel::CurrentRole)
                .toBool()) {
            out.exitClient = [self, actions] {
                if (actions.onClearSelection)
                    framework::fireAndForget(actions.onClearSelection(),
                                             QStringLiteral("WorkspacePicker.exitClient"));
                if (self) Q_EMIT self->closeRequested();
            };
        } else {
            out.setClient = [self, actions, workspace] {
                if (actions.onSelect)
                    framework::fireAndForget(actions.onSelect(workspace),
                                             QStringLiteral("WorkspacePicker.setClient"));
                if (self) Q_EMIT self->closeRequested();
            };
        }
    }
    return out;
}

QCoro::Task<> WorkspacePickerList::_showAddDialog() {
    QStringList aliases;
    if (_store) {
        for (const ExtendedWorkspace& w : _store->workspaces()) aliases << w.vfsAlias;
    }
    const WorkspacePickerActions actions = _actions;
    const std::optional<ExtendedWorkspace> added =
        co_await AddWorkspaceDialog::show(this, aliases, _folders);
    if (added && actions.onAdd) co_await actions.onAdd(*added);
}

QCoro::Task<> WorkspacePickerList::_confirmRemove(ExtendedWorkspace workspace) {
    const WorkspacePickerActions actions = _actions;
    const std::optional<bool> yes = co_await framework::showConfirm(
        this,
        QStringLiteral("确定要移除「") + workspace.name +
            QStringLiteral("」吗？\n（仅移除配置，不删除本地文件夹）"),
        {.confirmButtonText = QStringLiteral("移除"), .title = QStringLiteral("移除资料夹")});
    if (yes.value_or(false) && actions.onRemove) co_await actions.onRemove(workspace.id);
}

BottomSheetWorkspacePicker::BottomSheetWorkspacePicker(
    std::shared_ptr<framework::FilePicker> folders)
    : _folders(std::move(folders)) {}

void BottomSheetWorkspacePicker::show(QWidget* context,
                                      std::shared_ptr<ExtendedWorkspaceStore> store,
                                      std::optional<QString> selectedWorkspaceId,
                                      WorkspacePickerActions actions) {
    auto* list = new WorkspacePickerList(std::move(store), std::move(selectedWorkspaceId),
                                         std::move(actions), _folders);
    framework::BottomSheetOverlay* sheet = framework::BottomSheetOverlay::open(
        context, list, {.initial = 0.55, .minimum = 0.35, .maximum = 0.85}, {.topRadius = 16});
    QObject::connect(list, &WorkspacePickerList::closeRequested, sheet,
                     &framework::BottomSheetOverlay::close);
}

}  // namespace quintarel

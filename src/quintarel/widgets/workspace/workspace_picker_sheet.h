#pragma once

#include <QAbstractListModel>
#include <QCoroTask>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "quintarel/widgets/workspace/workspace_picker_panel.h"

class QLabel;
class QPushButton;
class QToolButton;

namespace framework {
class ElidedLabel;
class FilePicker;
class VirtualListView;
}  // namespace framework

namespace quintarel {

class WorkspacePickerDelegate;

// One row of the picker: the kind's icon (amber for the current client, tinted when mounted,
// with a green dot), name, auto-mount mark, "当前客户", path and description, then "读写"/"只读",
// "卸载" / "挂载" / a disabled "路径不存在", for a client "设为客户" or "退出", and "移除".
// UI thread.
class WorkspacePickerItem : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> mount, unmount, setClient, exitClient, remove;
    };

    explicit WorkspacePickerItem(QWidget* parent = nullptr);
    void bind(const ExtendedWorkspace& workspace, bool mounted, bool currentClient,
              Actions actions);
    void clear();

    QPushButton* mountButton() const { return _mount; }
    QPushButton* clientButton() const { return _client; }
    QToolButton* removeButton() const { return _remove; }
    QLabel* permissionBadge() const { return _permission; }
    QLabel* currentBadge() const { return _current; }
    QLabel* iconTile() const { return _icon; }

private:
    Actions _actions;
    QLabel* _icon = nullptr;
    QLabel* _name = nullptr;
    QLabel* _auto = nullptr;
    QLabel* _current = nullptr;
    framework::ElidedLabel* _path = nullptr;
    framework::ElidedLabel* _description = nullptr;
    QLabel* _permission = nullptr;
    QPushButton* _mount = nullptr;
    QPushButton* _client = nullptr;
    QToolButton* _remove = nullptr;
    bool _mounted = false;
};

// The rows of the picker over the store's list: key the id, the revision changing with the
// workspace, its mount and its client role.
class WorkspacePickerModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { WorkspaceRole = Qt::UserRole + 1, MountedRole, CurrentRole };

    WorkspacePickerModel(std::shared_ptr<ExtendedWorkspaceStore> store,
                         std::optional<QString> currentClientId, QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // The store changed.
    void reload();

private:
    std::shared_ptr<ExtendedWorkspaceStore> _store;
    std::optional<QString> _currentClientId;
};

// The body of the "资料夹" sheet: a header with "添加", then the store's workspaces (or the
// empty hint), rebuilt from the store's signals. Every action goes to the host's callbacks; it
// keeps no state of its own. "设为客户" and "退出" ask the sheet to close. "添加" opens
// AddWorkspaceDialog with `folders` (may be null) for its folder button. UI thread.
class WorkspacePickerList : public QWidget {
    Q_OBJECT
public:
    WorkspacePickerList(std::shared_ptr<ExtendedWorkspaceStore> store,
                        std::optional<QString> currentClientId, WorkspacePickerActions actions,
                        std::shared_ptr<framework::FilePicker> folders, QWidget* parent = nullptr);
    ~WorkspacePickerList() override;

    QPushButton* addButton() const { return _add; }
    QWidget* emptyHint() const { return _empty; }
    framework::VirtualListView* list() const { return _list; }
    // The live row of a workspace, or null.
    WorkspacePickerItem* item(const QString& id) const;

    QCoro::Task<> _showAddDialog();
    QCoro::Task<> _confirmRemove(ExtendedWorkspace workspace);

Q_SIGNALS:
    void closeRequested();

private:
    friend class WorkspacePickerDelegate;
    WorkspacePickerItem::Actions actionsFor(const ExtendedWorkspace& workspace);
    void refreshEmpty();

    std::shared_ptr<ExtendedWorkspaceStore> _store;
    WorkspacePickerActions _actions;
    std::shared_ptr<framework::FilePicker> _folders;
    WorkspacePickerModel* _model = nullptr;
    std::unique_ptr<WorkspacePickerDelegate> _delegate;
    framework::VirtualListView* _list = nullptr;
    QWidget* _empty = nullptr;
    QPushButton* _add = nullptr;
};

// Opens WorkspacePickerList in a bottom sheet (0.55 of the window, dragged within 0.35–0.85,
// top corners of radius 16), its add dialog choosing folders with `folders` (may be null). UI
// thread.
class BottomSheetWorkspacePicker : public WorkspacePickerPanel {
public:
    explicit BottomSheetWorkspacePicker(std::shared_ptr<framework::FilePicker> folders);

    void show(QWidget* context, std::shared_ptr<ExtendedWorkspaceStore> store,
              std::optional<QString> selectedWorkspaceId, WorkspacePickerActions actions) override;

private:
    std::shared_ptr<framework::FilePicker> _folders;
};

}  // namespace quintarel

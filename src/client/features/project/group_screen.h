#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>

#include "framework/core/event/event_bus.h"
#include "framework/platform/latest_only.h"
#include "models/research/research_group.h"
#include "models/research/task_board.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace framework {
class FormBuilder;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class ProjectApi;
class ProjectStore;
class TaskBoardApi;

// "科研分组" on "/group": every group on the left (name, description, type and scope tags,
// period), the selected group on the right (rename, "启用", "默认分组", its task entries with
// deletion) and the in-page form "新增任务分组". The page loads after its first frame and
// selects the first group; after each change the selection is the group the server returned
// and the list is reloaded. A write disables its control until it answers; a failure changes
// nothing. On "relogin" the page is emptied before it loads again. UI thread.
class GroupScreen : public QWidget {
    Q_OBJECT
public:
    GroupScreen(std::shared_ptr<ProjectApi> api, std::shared_ptr<ProjectStore> projects,
                std::shared_ptr<TaskBoardApi> taskBoards, QWidget* parent = nullptr);
    ~GroupScreen() override;

    // The labels of the list's tags.
    static QString typeLabel(qint64 type);
    static QString scopeLabel(qint64 scope);
    // The day the date pickers open on: today, clamped into their range.
    static QDate pickerOpening(QDate today);

    const QList<models::ResearchGroup>& groups() const { return _groups; }
    const std::optional<models::ResearchGroup>& selectedGroup() const { return _selected; }
    const QList<models::TaskBoard>& taskEntries() const { return _entries; }
    QList<QWidget*> groupEntries() const { return _groupEntries; }
    // The task cards near the viewport (all of a short list), in list order.
    QList<QWidget*> taskCards() const;
    QPushButton* addButton() const { return _add; }
    // Null while their view is not shown.
    QCheckBox* statusBox() const { return _statusBox; }
    QCheckBox* defaultBox() const { return _defaultBox; }
    QPushButton* renameButton() const { return _renameButton; }
    QLineEdit* renameField() const { return _renameField; }
    QPushButton* renameSave() const { return _renameSave; }
    framework::FormBuilder* addForm() const { return _form; }
    QPushButton* submitButton() const { return _submit; }
    // Sets the form's "startTime" or "endTime" to the day's local midnight and shows it.
    void applyDay(bool start, QDate day);

    void selectTaskGroup(const models::ResearchGroup& group);

Q_SIGNALS:
    void rebuilt();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshGroups(bool autoSelect);
    void loadEntries(qint64 groupId);
    // The server's group becomes the selection, the list reloads, the store too when asked.
    void changed(const models::ResearchGroup& group, bool reloadStore, const QString& toast);
    void saveName();
    void toggleStatus();
    void toggleDefault();
    void deleteEntry(const models::TaskBoard& entry);
    void setDeletingEntry(bool on);
    void chooseDay(bool start);
    void submit();
    void rebuild();
    QWidget* buildList();
    QWidget* buildPanel();
    QWidget* buildForm();
    QWidget* taskCard(const models::TaskBoard& entry);

    std::shared_ptr<ProjectApi> _api;
    std::shared_ptr<ProjectStore> _projects;
    std::shared_ptr<TaskBoardApi> _taskBoards;
    QList<models::ResearchGroup> _groups;
    std::optional<models::ResearchGroup> _selected;
    QList<models::TaskBoard> _entries;
    bool _renaming = false;
    QString _renameText;
    bool _adding = false;
    QString _startText;
    QString _endText;
    bool _shownOnce = false;
    framework::EventBus::Handle _relogin{};
    framework::LatestOnly _groupsLoad;
    framework::LatestOnly _entriesLoad;

    QPushButton* _add;
    QVBoxLayout* _body;
    QWidget* _content = nullptr;
    QList<QWidget*> _groupEntries;
    framework::VirtualMasonryGrid* _taskGrid = nullptr;
    bool _deletingEntry = false;  // the cards stay disabled until the delete answers
    QCheckBox* _statusBox = nullptr;
    QCheckBox* _defaultBox = nullptr;
    QPushButton* _renameButton = nullptr;
    QLineEdit* _renameField = nullptr;
    QPushButton* _renameSave = nullptr;
    framework::FormBuilder* _form = nullptr;
    QPushButton* _submit = nullptr;
    QLabel* _startLabel = nullptr;
    QLabel* _endLabel = nullptr;
};

}  // namespace client

#pragma once

#include <QDate>
#include <QList>
#include <QWidget>
#include <memory>
#include <optional>
#include <utility>

#include "framework/core/event/event_bus.h"
#include "framework/models/user/user_project.h"
#include "framework/platform/latest_only.h"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
class FormBuilder;
class KeyedCards;
class ListPlaceholder;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class ProjectApi;

// The days the project form's range picker offers and the range it opens on: from the edited
// project's start day (today when creating) to 3,650 days later; the edited project's range
// clamped into that span, none when creating or when nothing of it lies inside.
struct ProjectRangeBounds {
    QDate first;
    QDate last;
    std::optional<std::pair<QDate, QDate>> initial;

    static ProjectRangeBounds of(const std::optional<framework::UserProject>& edited, QDate today);
};

// "科研项目": the account's research projects as cards in a virtualised grid (detail opens
// "/project/detail/<id>"), and one in-page form that creates a project or edits one (name,
// description, follow-up mode, date range). "新增项目" shows for administrators, or for
// holders of "project:create" while not editing; a card's "编辑" for administrators, or on the
// caller's own projects with "project:edit". Without projects the list's place shows
// "加载中..." while the list loads, the failure with "重试" when it could not, and "暂无项目"
// only for an empty answer; a failed reload keeps the projects shown. A write disables the submit
// button until it answers; a failure leaves the form as it was. On "relogin" the list is emptied
// before it loads again, and an answer older than the newest request is dropped. UI thread.
class ProjectScreen : public QWidget {
    Q_OBJECT
public:
    ProjectScreen(std::shared_ptr<ProjectApi> api, std::shared_ptr<framework::AuthStore> auth,
                  QWidget* parent = nullptr);
    ~ProjectScreen() override;

    const QList<framework::UserProject>& projects() const { return _projects; }
    bool isAdding() const { return _adding; }
    bool isEditing() const { return _editing; }
    QPushButton* addButton() const { return _addButton; }
    // Null while the form is closed.
    framework::FormBuilder* form() const { return _form; }
    QPushButton* submitButton() const { return _submit; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* rangeButton() const { return _rangeButton; }
    QLabel* startText() const { return _startText; }
    QLabel* endText() const { return _endText; }
    QLabel* formTitle() const { return _formTitle; }
    framework::VirtualMasonryGrid* gridView() const { return _grid; }
    // Loading, failed or "暂无项目": what stands in the grid's place without projects.
    framework::ListPlaceholder* placeholder() const { return _placeholder; }
    // The cards near the viewport (all of a short list), in list order.
    QList<QWidget*> cards() const;

    // What a confirmed range picker does: the hidden start and end times and the two texts.
    void applyRange(QDate first, QDate last);
    // The edit action of the project's card.
    void editProject(const framework::UserProject& project);

Q_SIGNALS:
    // The list or the form was rebuilt (tests wait for it).
    void rebuilt();
    // A write answered, successfully or not.
    void submitted(bool ok);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshResearchProject();
    void onReLogin();
    void toggleAdding();
    void closeForm();
    void openForm();
    void chooseRange();
    void submit();
    void rebuildGrid();
    // The grid, or the placeholder without projects; neither while the form is open.
    void showGrid();
    void showBody();
    void updateTitles();
    bool mayAdd() const;
    bool mayEdit(const framework::UserProject& project) const;

    std::shared_ptr<ProjectApi> _api;
    std::shared_ptr<framework::AuthStore> _auth;
    QList<framework::UserProject> _projects;
    bool _adding = false;
    bool _editing = false;
    bool _shownOnce = false;
    std::optional<framework::UserProject> _edited;
    framework::LatestOnly _listLoad;
    framework::EventBus::Handle _relogin{};

    QLabel* _title;
    QPushButton* _addButton;
    QVBoxLayout* _body;
    QWidget* _empty;
    framework::ListPlaceholder* _placeholder;
    framework::KeyedCards* _cards;
    framework::VirtualMasonryGrid* _grid;
    quint64 _gridRevision = 0;
    QWidget* _formHost = nullptr;
    framework::FormBuilder* _form = nullptr;
    QPushButton* _submit = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _rangeButton = nullptr;
    QLabel* _startText = nullptr;
    QLabel* _endText = nullptr;
    QLabel* _formTitle = nullptr;
};

}  // namespace client

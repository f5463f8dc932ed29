#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "client/features/subject/subject_project_choice.h"
#include "models/research/user_subject.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

namespace framework {
class LanguageStore;
class MasonryGrid;
class Paginator;
class SharedPreferenceHelper;
class Vibration;
}  // namespace framework

namespace models {
class SubjectApi;
}

namespace client {

class ProjectStore;
class ResearchStore;
class SubjectEnrolmentForm;

// The subject selection of the quiz evaluator: a tab "被试" with the subjects of one group of
// one of the account's projects (36 a page as cards, searched by name or number, each with
// "立即开始"), and a tab "新增被试" that enrols a subject into that group. Choosing a subject
// makes it the research store's current subject and calls `onSelected` with it. The last
// listed project and group are kept as the defaults the subject list reads too. Projects reload
// on "relogin" and "needUpdateSubjectPage". It reads and writes what `Services` holds; a choice
// vibrates where a vibration is given. UI thread.
class SelectSubjectScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 36;

    struct Services {
        std::shared_ptr<models::SubjectApi> subjects;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<framework::SharedPreferenceHelper> prefs;
        std::shared_ptr<framework::LanguageStore> languages;
        std::shared_ptr<framework::Vibration> vibration;  // optional
    };

    SelectSubjectScreen(std::function<void(const models::UserSubject&)> onSelected,
                        Services services, QWidget* parent = nullptr);
    ~SelectSubjectScreen() override;

    QTabBar* tabBar() const { return _tabBar; }
    QComboBox* projectMenu() const { return _projectMenu; }
    QComboBox* groupMenu() const { return _groupMenu; }
    QLineEdit* searchField() const { return _search; }
    QPushButton* searchButton() const { return _searchButton; }
    QPushButton* refreshButton() const { return _refreshButton; }
    framework::Paginator* paginator() const { return _paginator; }
    SubjectEnrolmentForm* enrolmentForm() const { return _form; }
    QPushButton* submitButton() const { return _submit; }
    // The subject cards shown, in page order.
    QList<QWidget*> cards() const;
    qint64 selectedGroupId() const { return _choice.groupId(); }

    // Loads a page (from 1) of the selected group.
    void refreshSubjectPage(qint64 page);
    // "立即开始" of a card.
    void select(const models::UserSubject& subject);
    // "提交": enrols the form's subject into the selected group, then lists page 1 again.
    void submit();

private:
    void initScreen(qint64 defProj, qint64 defGroup);
    void selectProject(qint64 projectId);
    // Shows the chosen group, or empties the list without one.
    void useGroups();
    void buildMenus();
    void buildSubjects();
    void newForm();

    std::function<void(const models::UserSubject&)> _onSelected;
    Services _services;

    SubjectProjectChoice _choice;
    quint64 _pageRequest = 0;

    QTabBar* _tabBar;
    QStackedWidget* _tabs;
    QComboBox* _projectMenu;
    QComboBox* _groupMenu;
    QLineEdit* _search;
    QPushButton* _searchButton;
    QPushButton* _refreshButton;
    QStackedWidget* _body;
    QWidget* _cards;
    framework::MasonryGrid* _grid;
    framework::Paginator* _paginator;
    QVBoxLayout* _formColumn;
    SubjectEnrolmentForm* _form = nullptr;
    QPushButton* _submit;
};

}  // namespace client

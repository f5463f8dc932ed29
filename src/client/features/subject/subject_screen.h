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

namespace framework {
class AuthStore;
class LanguageStore;
class KeyedCards;
class Paginator;
class SharedPreferenceHelper;
class Vibration;
class VirtualMasonryGrid;
}  // namespace framework

namespace models {
class SubjectApi;
class UserStore;
}  // namespace models

namespace client {

class ProjectStore;
class ResearchStore;

// The page of "/subject": the subjects of one group of one of the account's projects, 36 a
// page as cards, filtered by examiner and searched by name or number, with enrolment of a new
// subject. The last used project and group are kept as defaults, saved once a page of that
// group has loaded. Projects reload on "relogin" and "needUpdateSubjectPage". The shown page
// lives in the research store. It reads and writes what `Services` holds; a subject opens with a
// vibration where one is given. UI thread.
class SubjectScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kPageSize = 36;

    struct Services {
        std::shared_ptr<models::SubjectApi> subjects;
        std::shared_ptr<ProjectStore> projects;
        std::shared_ptr<ResearchStore> research;
        std::shared_ptr<framework::AuthStore> auth;
        std::shared_ptr<models::UserStore> users;
        std::shared_ptr<framework::SharedPreferenceHelper> prefs;
        std::shared_ptr<framework::LanguageStore> languages;
        std::shared_ptr<framework::Vibration> vibration;  // optional
    };

    explicit SubjectScreen(Services services, QWidget* parent = nullptr);
    ~SubjectScreen() override;

    QComboBox* projectMenu() const { return _projectMenu; }
    QComboBox* groupMenu() const { return _groupMenu; }
    QComboBox* examinerMenu() const { return _examinerMenu; }
    QComboBox* completionMenu() const { return _completionMenu; }
    QLineEdit* searchField() const { return _search; }
    QPushButton* searchButton() const { return _searchButton; }
    QPushButton* enrolButton() const { return _enrolButton; }
    QPushButton* refreshButton() const { return _refreshButton; }
    framework::Paginator* paginator() const { return _paginator; }
    // The page's cards: how many, and those live near the view, in page order.
    int cardCount() const;
    QList<QWidget*> cards() const;
    framework::VirtualMasonryGrid* cardGrid() const { return _grid; }
    qint64 selectedGroupId() const { return _choice.groupId(); }
    qint64 pageNumber() const { return _pageNumber; }

    // Whether the subject is the signed-in user's: its researcher or its assistant.
    bool isMy(const models::UserSubject& subject) const;
    // The phase list of that group of the selected project, else of the selected group.
    std::optional<QString> groupPhases(qint64 groupId) const;

    // Loads a page (from 1) of the selected group; a page past the last one loads the last.
    void refreshSubjectPage(qint64 page);
    // Opens a subject's detail page; the shown page reloads when it closes.
    void openSubject(const models::UserSubject& subject);
    // "入组": in the internal environment asks for the way of enrolment first.
    void startEnrolment();

private:
    void initScreen(qint64 defProj, qint64 defGroup);
    void selectProject(qint64 projectId);
    // Shows the chosen group (none: the list empties and enrolment is off) and loads the
    // examiners, then `then`.
    void useGroups(std::function<void()> then);
    void buildProjectMenu();
    void buildGroupMenu();
    void showPopup();
    void buildSubjects();
    QWidget* subjectCard(const models::UserSubject& subject);

    Services _services;

    SubjectProjectChoice _choice;
    qint64 _researchId = -1;
    bool _quality = false;
    qint64 _pageNumber = 1;
    quint64 _pageRequest = 0;

    QComboBox* _projectMenu;
    QComboBox* _groupMenu;
    QComboBox* _examinerMenu;
    QComboBox* _completionMenu;
    QLineEdit* _search;
    QPushButton* _searchButton;
    QPushButton* _enrolButton;
    QPushButton* _refreshButton;
    QStackedWidget* _body;
    framework::VirtualMasonryGrid* _grid;
    framework::KeyedCards* _cards;
    quint64 _cardsRevision = 0;
    framework::Paginator* _paginator;
};

}  // namespace client

#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "models/research/user_subject.h"

class QLabel;
class QStackedWidget;
class QTabBar;

namespace framework {
class AuthStore;
}

namespace models {
class HospitalStore;
class UserStore;
}  // namespace models

namespace widgets {
class HospitalApi;
}

namespace client {

class ResearchApi;
class ResearchStore;

// The ten route segments of the data entry page, in route order; -1 where one does not apply.
struct DataEntryRoute {
    qint64 tableType = -1;
    qint64 jsonId = -1;
    qint64 targetId = -1;
    qint64 parentId = -1;
    qint64 groupId = -1;
    qint64 nodeId = -1;
    qint64 revertId = -1;
    qint64 revertType = -1;
    qint64 revertNodeId = -1;
    qint64 twinId = -1;

    // "/subject/detail/entry/" and the ten segments joined by "/".
    QString path() const;
};

// The subject detail page of the internal environment, on the research store's current subject:
// the title with "我的被试" or "他人被试" (outside open projects), "刷新", and the tab bar over
// the tabs' views. The tabs of the examiner and subject trees, the assessment data and the
// hospital records are not shown yet; "基本" shows the subject's card with its edit button and,
// once the hospital answers, its patient's name and numbers. A saved edit becomes the research
// store's subject and is announced as "needUpdateSubjectPage"; a refused one shows the server's
// message. The hospital store's profile is replaced only while
// the page's subject is still the current one. Stores and clients come from the service
// locator. UI thread.
class InternalSubject : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTabCount = 13;

    // Opens on initialTab(tabIndex, …) once that tab is shown, else on "基本".
    explicit InternalSubject(int tabIndex, QWidget* parent = nullptr);

    // The tab a route number opens: "基本" in the research edition, else the number minus 1,
    // held within the tabs.
    static int initialTab(int tabIndex, bool researchEdition);
    // The data entry table type of a flow type; 0 for one without a page.
    static qint64 tableTypeOf(qint64 flowType);

    // Open projects let everyone run questionnaires; else the subject's researcher or assistant.
    bool allowQuiz() const;

    int currentTab() const { return _currentTab; }
    QTabBar* tabBar() const { return _tabs; }
    // Null in open projects.
    QLabel* ownerTag() const { return _ownerTag; }
    QWidget* basicTab() const { return _basic; }
    // The edit popup of the basic tab; without the quiz permission the toast "您没有权限进行测验".
    void showEditPopup();

private:
    void loadPatientProfile();
    void buildBasic();

    std::shared_ptr<ResearchStore> _research;
    std::shared_ptr<models::UserStore> _users;
    std::shared_ptr<framework::AuthStore> _auth;
    std::shared_ptr<models::HospitalStore> _hospital;
    std::shared_ptr<widgets::HospitalApi> _hospitalApi;
    std::shared_ptr<ResearchApi> _researchApi;
    models::UserSubject _subject;
    int _currentTab = 0;
    QLabel* _ownerTag = nullptr;
    QTabBar* _tabs;
    QStackedWidget* _views;
    QWidget* _basic;
};

}  // namespace client

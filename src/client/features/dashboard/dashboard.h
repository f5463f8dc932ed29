#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <memory>
#include <optional>

#include "client/features/dashboard/murn_chat_entry.h"
#include "framework/models/page_result.h"
#include "framework/platform/cancel_token.h"
#include "models/research/user_session.h"
#include "models/user/user_quiz.h"
#include "models/user/user_summary.h"
#include "research/models/research_statistic.h"

class QLabel;
class QMenu;
class QToolButton;
class QVBoxLayout;

namespace framework {
class AuthStore;
class CompactStatItemWidget;
class SharedPreferenceHelper;
}  // namespace framework

namespace models {
class SessionApi;
class SubjectApi;
}  // namespace models

namespace client {

class AccountOpenProblem;
class ResearchApi;
class ResearchStore;
class SectionHeader;

// The home screen of "/dashboard": the product title, the notice of why the account's files
// could not be opened (while that lasts), the prompt box to the research assistant, the
// workspace figures, the chart of daily answers and entries, the ten latest
// questionnaire answers and data entries, and the environment menu in the top right corner.
// It loads once after its first frame: the figures first, then both lists side by side. The
// page owns its requests: they are aborted when it is destroyed or the signed-in account goes.
// Takes its clients and stores in `Services`; a null optional one skips what needs it.
class Dashboard : public QWidget {
    Q_OBJECT
public:
    struct Services {
        // The signed-in user: the greeting, the history's sessions, the administration entry.
        std::shared_ptr<framework::AuthStore> auth;
        // Optional: the figures and both lists.
        std::shared_ptr<ResearchApi> api;
        // Optional: takes the subject a list row opens.
        std::shared_ptr<ResearchStore> research;
        // Optional: loads the subject a list row opens.
        std::shared_ptr<models::SubjectApi> subjects;
        // Optional: the history's sessions.
        std::shared_ptr<models::SessionApi> sessions;
        MurnChatEntry::MurnLookup murns;
        // Optional: the prompt box's "新建助理".
        MurnChatEntry::CreateAction createMurn;
        // Optional: the prompt box's "我的助理", the agents' list.
        MurnChatEntry::ListAction openMurnList;
        // Where the settings menu's environment switch stores the choice.
        std::shared_ptr<framework::SharedPreferenceHelper> prefs;
        // Optional: why the account's files could not be opened, shown above the prompt box
        // while it lasts.
        std::shared_ptr<AccountOpenProblem> accountProblem;
    };

    explicit Dashboard(Services services, QWidget* parent = nullptr);
    ~Dashboard() override;

    // The token every request of the page goes with; cancelled when the page is destroyed or
    // the auth store's account changes.
    const framework::CancelToken& requests() const { return _requests; }

    const std::optional<research::ResearchStatistic>& statistic() const { return _statistic; }
    const std::optional<framework::PageResult<models::UserQuizSimple>>& quizPage() const {
        return _quizPage;
    }
    const std::optional<framework::PageResult<models::UserSummarySimple>>& summaryPage() const {
        return _summaryPage;
    }
    QList<framework::CompactStatItemWidget*> statItems() const { return _statItems; }
    QWidget* chart() const { return _chart; }
    QWidget* quizList() const { return _quizList; }
    QWidget* summaryList() const { return _summaryList; }
    QToolButton* settingsButton() const { return _settingsButton; }
    QMenu* settingsMenu() const { return _settingsMenu; }
    MurnChatEntry* chatEntry() const { return _chatEntry; }
    // The notice of the account's open problem; hidden while there is none.
    QLabel* accountProblemNotice() const { return _accountProblem; }

    // "院内模拟", "内网" or "外网" after the environment flags.
    static QString environmentName();
    // The first agent of the personal-agent store, when it has started and has one.
    std::optional<QString> resolveTargetMurnId() const;
    // The conversation id of a session: its uuid, else "uuid" in its detail object.
    static std::optional<QString> extractUuidFromSession(const models::UserSession& session);

    // Opens the agent's chat with the trimmed prompt as its first message, or resuming its
    // latest conversation when the prompt is empty. False (after a toast) when no agent is
    // there to open.
    bool openResearchMurnChat(QString prompt, std::optional<QString> murnId);
    // Shows the agent's stored conversations; "继续会话" reopens the chosen one.
    void openResearchMurnHistory(std::optional<QString> murnId);
    // Opens the detail page of the subject of a list row; rows without one raise a toast.
    void openSubject(qint64 id);

    // Called as the load proceeds; each rebuilds its part of the screen.
    void setStatistic(research::ResearchStatistic statistic);
    void setQuizPage(framework::PageResult<models::UserQuizSimple> page);
    void setSummaryPage(framework::PageResult<models::UserSummarySimple> page);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildStatCards();
    QMenu* buildSettingsMenu();
    void rebuildStatCards();
    void rebuildChart();
    void rebuildQuizList();
    void rebuildSummaryList();

    Services _services;
    QWidget* _background;
    QVBoxLayout* _content;
    MurnChatEntry* _chatEntry;
    QLabel* _accountProblem = nullptr;
    QWidget* _statCard;
    QList<framework::CompactStatItemWidget*> _statItems;
    QVBoxLayout* _chartSlot;
    QPointer<QWidget> _chart;
    QVBoxLayout* _quizColumn;
    QVBoxLayout* _summaryColumn;
    SectionHeader* _quizHeader;
    SectionHeader* _summaryHeader;
    QWidget* _quizList;
    QWidget* _summaryList;
    QToolButton* _settingsButton;
    QMenu* _settingsMenu;
    std::optional<research::ResearchStatistic> _statistic;
    std::optional<framework::PageResult<models::UserQuizSimple>> _quizPage;
    std::optional<framework::PageResult<models::UserSummarySimple>> _summaryPage;
    framework::CancelToken _requests;
};

}  // namespace client

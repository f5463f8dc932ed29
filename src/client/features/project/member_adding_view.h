#pragma once

#include <QList>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/user/user_info.h"

class QLineEdit;
class QScrollArea;
class QToolButton;

namespace framework {
class Empty;
}

namespace client {

class ProjectApi;
struct ProjectDetailState;

// "新增科研成员": the accounts of the page's candidate users, one card each, narrowed by the
// keyword (a plain substring of the nick name or of the phone text, "无" without a phone). A
// keystroke only shows and hides cards; setCandidates() makes the cards again. "添加" adds the
// account to the project; a card's button is disabled until its answer. UI thread.
class MemberAddingView : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> close;
        std::function<void()> added;  // after "添加成功": the page reloads its members
    };

    MemberAddingView(ProjectDetailState& state, qint64 projectId, std::shared_ptr<ProjectApi> api,
                     Actions actions, QWidget* parent = nullptr);

    // Whether the account is listed under the keyword.
    static bool matches(const framework::UserInfo& user, const QString& keyword);
    // The accounts that are not members yet, in answer order.
    static QList<framework::UserInfo> candidatesOf(const QList<framework::UserInfo>& accounts,
                                                   const QSet<qint64>& memberUserIds);

    // Makes one card per candidate of the state again, then filters.
    void setCandidates();
    void setKeyword(const QString& keyword);

    QLineEdit* searchField() const { return _search; }
    // The cards of the listed accounts, in candidate order.
    QList<QWidget*> shownCards() const;

private:
    // Beyond this many changed cards a keystroke changes them inside the hidden container.
    static constexpr qsizetype kFewChanges = 64;

    void filter();
    // Adds the candidate at `index`; its card's button stays disabled until the answer.
    void add(qsizetype index);

    ProjectDetailState& _state;
    qint64 _projectId;
    std::shared_ptr<ProjectApi> _api;
    Actions _actions;
    QLineEdit* _search;
    QToolButton* _clear;
    QWidget* _cards;
    QScrollArea* _scroll;
    framework::Empty* _empty;
    QList<QWidget*> _cardList;  // parallel to the state's candidates
    QList<bool> _cardShown;     // what the last filter set on each card; false for a new card
};

}  // namespace client

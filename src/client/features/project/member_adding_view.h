#pragma once

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>

#include "framework/models/user/user_info.h"

class QLineEdit;
class QToolButton;

namespace framework {
class Empty;
class KeyedCards;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

class ProjectApi;
struct ProjectDetailState;

// "新增科研成员": the accounts of the page's candidate users, one card each in a virtualised
// grid, narrowed by the keyword (a plain substring of the nick name or of the phone text, "无"
// without a phone). A keystroke changes the listed accounts; only the cards near the viewport
// are widgets. "添加" adds the account to the project; its card's button is disabled until the
// answer. UI thread.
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

    // Lists the candidates of the state again, then filters.
    void setCandidates();
    void setKeyword(const QString& keyword);

    QLineEdit* searchField() const { return _search; }
    framework::VirtualMasonryGrid* grid() const { return _grid; }
    // The listed accounts, in candidate order.
    QList<framework::UserInfo> listed() const;
    // The card of a listed account, scrolled into view; null when it is not listed.
    QWidget* cardFor(qint64 userId);

private:
    void filter();
    // Adds the candidate at `index`; its card's button stays disabled until the answer.
    void add(qsizetype index);
    void bindCard(QWidget* card, qsizetype index);
    // Hands the keys to the "添加" of the listed account at `row` (the last when fewer are
    // listed), or to the search field when none is.
    void focusRow(int row);

    ProjectDetailState& _state;
    qint64 _projectId;
    std::shared_ptr<ProjectApi> _api;
    Actions _actions;
    QLineEdit* _search;
    QToolButton* _clear;
    framework::Empty* _empty;
    framework::KeyedCards* _cards;
    framework::VirtualMasonryGrid* _grid;
    quint64 _candidatesRevision = 0;
    QSet<qint64> _adding;  // accounts whose add waits for its answer
    // An add pressed from the keyboard: its account and list row, until the account has left
    // the list and the keys have gone to the row's new account.
    qint64 _refocusUser = -1;
    int _refocusRow = -1;
    QPointer<QWidget> _parkedFocus;
};

}  // namespace client

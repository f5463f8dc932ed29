#pragma once

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "framework/models/chat/prompt_item_data.h"
#include "models/research/user_session.h"

class QComboBox;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace framework {
class IconTextButton;
}

namespace models {
class SessionApi;
}

namespace widgets {

class SessionDetailPane;
class SessionListItem;

// A user's stored conversation sessions of one kind: at 600 pixels wide or more, a paged list
// on the left (260 wide, "加载更多" for the next page) beside the selected session's
// conversation; narrower, a drop-down of titles above it. The first page loads at once and its
// first session is selected; the session is fetched anew on every selection and reported to
// `onSessionSelected`. Only the answer to the latest selection is applied, so quick clicks end
// on the last session clicked. A deletion is asked for, shown at once and rolled back (the
// session back at its place, selected again when it was) when the server refuses it.
// UI thread only.
class UserSessionList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideLayoutWidth = 600;
    static constexpr int kListPaneWidth = 260;

    UserSessionList(qint64 userId, qint64 twinId, std::shared_ptr<models::SessionApi> sessionApi,
                    int tableType,
                    std::function<void(const models::UserSession&)> onSessionSelected,
                    QWidget* parent = nullptr);
    ~UserSessionList() override;

    const QList<models::UserSession>& sessions() const { return _sessions; }
    const std::optional<models::UserSession>& selectedSession() const { return _selectedSession; }
    const QList<framework::PromptItemData>& promptItems() const { return _promptItems; }
    bool isLoading() const { return _loading; }
    bool hasMore() const { return _hasMore; }
    int nextPage() const { return _nextPage; }
    bool isWide() const { return _wide; }

    // What shows now: the list's items and its "加载更多" button (wide), the drop-down
    // (narrow), the detail pane.
    QList<SessionListItem*> sessionItems() const;
    framework::IconTextButton* loadMoreButton() const { return _loadMore; }
    QComboBox* sessionPicker() const { return _picker; }
    SessionDetailPane* detailPane() const { return _detail; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void _loadSessions(bool refresh = false);
    void _selectSession(qint64 id);
    void _deleteSession(const models::UserSession& session);

    void buildLayout();
    void rebuildSessions();
    void rebuildSessionColumn();
    void rebuildPicker();
    void rebuildDetail();
    void orderFocus();
    // Forgets the selection; an answer still on its way for an earlier one is dropped.
    void clearSelection();

    qint64 _userId;
    qint64 _twinId;
    std::shared_ptr<models::SessionApi> _sessionApi;
    int _tableType;
    std::function<void(const models::UserSession&)> _onSessionSelected;

    QList<models::UserSession> _sessions;
    std::optional<models::UserSession> _selectedSession;
    QList<framework::PromptItemData> _promptItems;
    bool _loading = false;
    bool _hasMore = false;
    int _nextPage = 1;
    quint64 _selection = 0;  // counts selections; an answer applies only to the latest

    // Holds the list's place in its window's focus chain; what Tab reaches comes after it.
    QWidget* _focusAnchor;
    bool _wide = false;
    QVBoxLayout* _detailHolder = nullptr;
    SessionDetailPane* _detail = nullptr;
    // Wide: the list pane's pages (spinner, empty tip, list) and the list's column.
    QStackedWidget* _listPages = nullptr;
    QScrollArea* _listScroll = nullptr;
    QVBoxLayout* _listColumn = nullptr;
    framework::IconTextButton* _loadMore = nullptr;
    // Narrow: a progress bar or the drop-down.
    QStackedWidget* _pickerPages = nullptr;
    QComboBox* _picker = nullptr;
};

}  // namespace widgets

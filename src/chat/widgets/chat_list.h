#pragma once

#include <QTimer>
#include <QVariantAnimation>

#include "chat/widgets/chat_entry_model.h"
#include "framework/platform/virtual_list_view.h"

namespace chat {

// The conversation's animated list: the display entries (given newest first, shown oldest at
// the top) in a virtualised list whose rows grow in and shrink out, following its end. An
// update that is more than kMaxAnimatedEdits edits (a history load, a cleared conversation)
// is shown at once instead. When the newest message changed and is the current user's, the
// list scrolls to its end after kScrollDelayMs, animated over kScrollMs (ease-in-quad). Rows are
// found by the tags "scroll-<message id>" and "unread_header". The builder makes and binds the
// rows' widgets and must outlive the list. UI thread only.
class ChatList : public framework::VirtualListView {
    Q_OBJECT
public:
    static constexpr int kMaxAnimatedEdits = 24;
    static constexpr int kScrollDelayMs = 100;
    static constexpr int kScrollMs = 200;

    explicit ChatList(framework::VirtualListDelegate* builder, QWidget* parent = nullptr);

    ChatEntryModel& entryModel() { return _model; }
    // The entries newest first, as grouping gives them; `userId` decides the scroll to the end.
    void setEntries(const QList<ChatEntry>& newestFirst, qint64 userId);
    void touchMessage(const QString& id) { _model.touchMessage(id); }

    // The row of a tag, -1 when no row has it.
    int rowOfTag(const QString& tag) const;
    void scrollToTag(const QString& tag);
    bool isScrollToEndPending() const {
        return _scrollDelay.isActive() || _scroll.state() == QAbstractAnimation::Running;
    }

private:
    void startScrollToEnd();

    ChatEntryModel _model;
    QTimer _scrollDelay;
    QVariantAnimation _scroll;
    int _scrollFrom = 0;
};

}  // namespace chat

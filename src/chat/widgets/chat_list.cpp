#include "chat/widgets/chat_list.h"

#include <QEasingCurve>
#include <QScrollBar>

#include "models/messages/message_body.h"

namespace chat {

namespace {

const QString kScrollTag = QStringLiteral("scroll-");
const QString kUnreadTag = QStringLiteral("unread_header");

// The newest message of a newest-first list: position 0 is the spacer below it.
std::shared_ptr<models::MessageBody> newestMessage(const QList<ChatEntry>& newestFirst) {
    if (newestFirst.size() < 2) return nullptr;
    const auto* entry = std::get_if<MessageEntry>(&newestFirst[1]);
    return entry ? entry->message : nullptr;
}

}  // namespace

ChatList::ChatList(framework::VirtualListDelegate* builder, QWidget* parent)
    : VirtualListView(parent) {
    setDelegate(builder);
    setModel(&_model);
    setAnimatesRows(true);
    setAlignedToBottom(true);
    follower().setFollowing(true);
    setBottomInset(4);
    _scrollDelay.setSingleShot(true);
    _scrollDelay.setInterval(kScrollDelayMs);
    connect(&_scrollDelay, &QTimer::timeout, this, &ChatList::startScrollToEnd);
    _scroll.setDuration(kScrollMs);
    _scroll.setStartValue(0.0);
    _scroll.setEndValue(1.0);
    connect(&_scroll, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        // Towards the end of this moment: the rows growing in move it on.
        QScrollBar* bar = verticalScrollBar();
        const double eased = QEasingCurve(QEasingCurve::InQuad).valueForProgress(value.toDouble());
        bar->setValue(_scrollFrom + qRound((bar->maximum() - _scrollFrom) * eased));
    });
}

void ChatList::setEntries(const QList<ChatEntry>& newestFirst, qint64 userId) {
    QList<ChatEntry> displayOrder(newestFirst.crbegin(), newestFirst.crend());
    const QList<ChatEntry> old = _model.entries();
    const QList<ChatEntry> oldNewestFirst(old.crbegin(), old.crend());
    if (_model.setEntries(std::move(displayOrder), kMaxAnimatedEdits) > kMaxAnimatedEdits) {
        // A whole conversation at once: it opens at its end.
        follower().setFollowing(true);
        follower().scheduleScrollToEnd();
    }
    const auto before = newestMessage(oldNewestFirst);
    const auto now = newestMessage(newestFirst);
    if (now && before != now && now->author.id == userId) {
        follower().setFollowing(true);
        _scrollDelay.start();
    }
}

int ChatList::rowOfTag(const QString& tag) const {
    if (tag.startsWith(kScrollTag)) {
        const QString id = tag.mid(kScrollTag.size());
        const auto& entries = _model.entries();
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const auto* m = std::get_if<MessageEntry>(&entries[i]);
            if (m && m->message && m->message->id == id) return rowOfKey(_model.keys()[i]);
        }
        return -1;
    }
    if (tag == kUnreadTag) return rowOfKey(kUnreadTag);
    return -1;
}

void ChatList::scrollToTag(const QString& tag) {
    const int row = rowOfTag(tag);
    if (row < 0) return;
    follower().setFollowing(false);
    scrollToRow(row);
}

void ChatList::startScrollToEnd() {
    relayout();
    _scrollFrom = verticalScrollBar()->value();
    _scroll.stop();
    _scroll.start();
}

}  // namespace chat

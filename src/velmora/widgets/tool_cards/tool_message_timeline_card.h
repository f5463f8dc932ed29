#pragma once

#include <QList>
#include <QWidget>
#include <memory>

#include "velmora/records/chat_message.h"

namespace velmora {

class ToolCallIndex;
class ToolMessageTimelineCardContent;
struct ChatItemViewState;

// One run of consecutive tool messages as a collapsible timeline: a header with the step and
// failure counts that toggles the steps, one row per message (tool icon, status dot, name and
// arguments, result summary or a skill or subagent badge), and the technical details of a step,
// opened and closed by a click on its row. The header and the rows are Tab stops, in that order;
// Enter or Space does what a click does.
//
// A leaf of the host's recycle pool: bind() shows a group (`messages` in chat order, at least
// one; `calls` resolves each message's tool-call record and must outlive the binding), reset()
// empties it. Binding the same group again after it grew reuses the rows of the messages that
// did not change. Expansion (timelineExpanded, expandedDetailIds) is the item's view state: taken
// from `state` when the card binds another group than the one it shows (by its first message id),
// handed back by viewState() before reset(). The height for a width is known right after bind(),
// also while hidden. contentHeightChanged() tells the host that a toggle changed the height. UI
// thread.
class ToolMessageTimelineCard : public QWidget {
    Q_OBJECT
public:
    explicit ToolMessageTimelineCard(QWidget* parent = nullptr);
    ~ToolMessageTimelineCard() override;

    void bind(const QList<ChatMessage>& messages, const ToolCallIndex& calls,
              const ChatItemViewState& state);
    void reset();
    bool isBound() const;
    const ChatItemViewState& viewState() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void contentHeightChanged();

private:
    std::unique_ptr<ToolMessageTimelineCardContent> _content;
};

}  // namespace velmora

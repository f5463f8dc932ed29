#pragma once

#include <QWidget>
#include <memory>

#include "velmora/records/chat_message.h"
#include "velmora/widgets/parts/attachment_view_model.h"

namespace velmora {

class ChatBubbleContent;
class FilePreviewOpener;
class IScenarioUiRenderer;
class MessageStore;
class ScenarioRuntimeController;
struct ChatItemViewState;

// What the chat panel passes a bubble beside the message: the message's own streaming flag
// (only the "..." placeholder of an empty assistant body reads it), the chat's store and the
// chat's scenario runtime controller (both may be null; the bubble reads neither, and hands no
// controller to a scenario UI panel, whose document comes from message metadata and so renders
// read-only), and the folders attachments and a panel's local pictures may be read from (the
// account directory and the sandbox's workspace roots; a file elsewhere shows as missing).
struct ChatBubbleInput {
    ChatMessage message;
    bool streaming = false;
    MessageStore* messageStore = nullptr;
    ScenarioRuntimeController* scenarioController = nullptr;
    AttachmentRoots attachmentRoots;
};

// One message of the chat list: a right-aligned bubble in the primary colour for a user message
// (its display text and attachment cards), a full-width column for any other role (thinking chip,
// reasoning, markdown body with citation badges, output blocks or a scenario panel).
//
// A leaf of the host's recycle pool: bind() shows a message (a bound bubble can be bound again
// to the next revision of the same message or to another message), reset() empties it for the
// pool. Binding the same message id with a text that extends the previous one lays out only the
// markdown's tail. The height for a width is known right after bind(), also while the bubble is
// not shown (heightForWidth). `state` is the item's view state (the reasoning tile, field texts,
// table offsets), taken when the bubble binds another message than the one it shows; the host
// takes viewState() back before reset(). contentHeightChanged() tells the host that the height
// changed on its own (an image decoded, a formula typeset, the reasoning tile toggled). The
// markdown body paints its own ground with the brush of the background role it inherits (the
// list viewport's), so a bubble sits on a plain ground of that brush. A scenario panel is built
// by `scenarioRenderer` (the plain artifact panel without one or when it fails) and a tapped file
// opens in `previewOpener` (the read-only pages without one); both may be null and must outlive
// the bubble. UI thread only.
class ChatBubble : public QWidget {
    Q_OBJECT
public:
    ChatBubble(IScenarioUiRenderer* scenarioRenderer, FilePreviewOpener* previewOpener,
               QWidget* parent = nullptr);
    ~ChatBubble() override;

    void bind(const ChatBubbleInput& input, const ChatItemViewState& state);
    void reset();
    bool isBound() const;
    const ChatMessage& message() const;
    const ChatItemViewState& viewState() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void contentHeightChanged();

private:
    std::unique_ptr<ChatBubbleContent> _content;
};

}  // namespace velmora

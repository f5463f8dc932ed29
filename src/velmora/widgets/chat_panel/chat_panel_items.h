#pragma once

#include <functional>

#include "velmora/widgets/chat_panel/chat_item_binder.h"

namespace velmora {

class ChatStore;
class FilePreviewOpener;
class IScenarioUiRenderer;
class MessageStore;
class ScenarioRuntimeController;
class TodoListStore;
class ToolCallIndex;
struct AttachmentRoots;

// What the chat list's rows read when they are bound, asked anew at every bind: the chat's
// transcript, its message store (handed to the bubbles; may be null) and tool-call index, the
// todo list the card shows (null: an empty row), the scenario controller handed to the bubbles
// and the folders attachments may be read from; and, fixed for the bubbles' life, their scenario
// renderer and file preview opener (either may be null; both outlive the list).
struct ChatPanelItemSources {
    std::function<const ChatStore*()> chatStore;
    std::function<MessageStore*()> messageStore;
    std::function<const ToolCallIndex*()> toolCalls;
    std::function<TodoListStore*()> todoListStore;
    std::function<AttachmentRoots()> attachmentRoots;
    ScenarioRuntimeController* scenarioController = nullptr;
    IScenarioUiRenderer* scenarioRenderer = nullptr;
    FilePreviewOpener* previewOpener = nullptr;
};

// The rows of the chat panel's list: a ChatBubble per message, a ToolMessageTimelineCard per tool
// group and the TodoListCard, each keeping its view state under the item's key and telling the
// list when it changed its own height.
ChatItemBinders chatPanelItemBinders(ChatPanelItemSources sources);

}  // namespace velmora

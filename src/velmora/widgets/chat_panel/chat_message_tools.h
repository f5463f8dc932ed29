#pragma once

namespace velmora {

struct ChatMessage;

// Whether a message shows in a conversation at all: hidden, system and tool-calling assistant
// messages never do; the others when they have text, reasoning, parts, a running turn, or
// metadata that renders (a structured output, a scenario UI, attachments). Linear in nothing
// but the content's leading white space.
bool isRenderableChatMessage(const ChatMessage& message);

}  // namespace velmora

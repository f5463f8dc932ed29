#pragma once

#include "chat/widgets/card/text_speaker.h"

namespace chat_testing {

// A speech engine that has no voice: text cards fall back to showing their text only.
class SilentSpeaker : public chat::TextSpeaker {
public:
    bool say(const QString&) override { return false; }
    bool stop() override { return true; }
};

}  // namespace chat_testing

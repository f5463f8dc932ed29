#include "chat/chat_logging.h"

namespace chat {
Q_LOGGING_CATEGORY(lcChat, "chat")
}

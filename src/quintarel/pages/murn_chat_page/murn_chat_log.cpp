#include "quintarel/pages/murn_chat_page/murn_chat_log.h"

#include "quintarel/quintarel_logging.h"

namespace quintarel {

void MurnChatLogger::debug(const QString& line) const { qCDebug(lcQuintarel).noquote() << line; }
void MurnChatLogger::info(const QString& line) const { qCInfo(lcQuintarel).noquote() << line; }
void MurnChatLogger::warning(const QString& line) const {
    qCWarning(lcQuintarel).noquote() << line;
}
void MurnChatLogger::error(const QString& line) const { qCCritical(lcQuintarel).noquote() << line; }

const MurnChatLogger& murnLog() {
    static const MurnChatLogger logger;
    return logger;
}

}  // namespace quintarel

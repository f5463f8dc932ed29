#pragma once

#include <memory>

#include "velmora/core/murn/session_fts_service.h"

namespace quintarel {

class SessionFTSService;

// The personal agents' chat history as the conversation loop uses it, over the full-text
// service: its sessions, its "<memory-context>" block and its message store. UI thread only.
class ChatExperienceSearch : public velmora::SessionFTSService {
public:
    explicit ChatExperienceSearch(std::shared_ptr<quintarel::SessionFTSService> service);

    QCoro::Task<QString> getOrCreateSessionId(QString murnId) override;
    QCoro::Task<QString> searchExperienceBlock(QString murnId, QString query, int limit,
                                               std::optional<QString> excludeSessionId) override;
    QCoro::Task<> writeMessage(QString murnId, QString content, QString role,
                               QString sessionId) override;

private:
    std::shared_ptr<quintarel::SessionFTSService> _service;
};

}  // namespace quintarel

#pragma once

#include <QList>
#include <QString>

#include "devserver/endpoints/session_endpoints.h"
#include "framework/core/json/json.h"

namespace devserver {

// Stands for the stand-in's own address in seeded session texts; replaced on every read, since
// the port is chosen after the seed is written.
inline const QString kSeedSiteMarker = QStringLiteral("{stand-in-site}");

// The demo account's personal-agent session "随访仪表盘演示": a follow-up dashboard document shown
// as the product preview and again in the workbench view, a "top-tabs" document, and a blocked,
// a module-bound, a legacy and a failed output, each an assistant answer whose message state
// carries the scenario UI.
SeededUserSession scenarioDemoSession();

// One question and its answer, whose message state carries what the chat shows with it.
struct SeededTurn {
    const char* question;
    const char* answer;
    framework::Json state;
};
// A personal-agent session of those turns, its last answer as the session's message.
SeededUserSession seededChatSession(QString uuid, QString title, const QList<SeededTurn>& turns,
                                    qint64 ageMs);

}  // namespace devserver

#pragma once

#include <QByteArray>
#include <QList>

namespace devserver {
class DevServer;
}

namespace bench_support {

// About `targetBytes` of event-stream payloads as a vendor streams an answer: content deltas
// in Chinese, reasoning deltas and tool-call fragments, in turns.
QList<QByteArray> answerPayloads(qsizetype targetBytes);
// The body the stand-in sends for `payloads` (one event each, then "[DONE]"), as a client
// reads it from the socket.
QByteArray recordStream(devserver::DevServer& server, const QList<QByteArray>& payloads);

}  // namespace bench_support

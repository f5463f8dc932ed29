#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

namespace agent_benches {

// "sha256:" and the lower-case hexadecimal SHA-256 of the bytes.
QString zareveSha256Digest(const QByteArray& bytes);
// The same, computed on a worker thread for more than 1 MiB so a large file never stalls a frame.
QCoro::Task<QString> zareveSha256DigestOffThread(QByteArray bytes);

}  // namespace agent_benches

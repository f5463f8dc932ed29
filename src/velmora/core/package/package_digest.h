#pragma once

#include <QCoroTask>
#include <QString>

namespace velmora {

// The digests that stand between a package host and the disk. Failures throw
// std::runtime_error with the installers' texts.

// "Package digest required" when `expected` is empty.
void requirePackageDigest(const QString& expected);
// "Package digest mismatch: expected <expected>, got <actual>" unless equal ignoring case.
void checkPackageDigest(const QString& expected, const QString& actual);
// The lower-case hex SHA-256 of a file's bytes; throws when it cannot be read. Any thread.
QString sha256OfFile(const QString& path);
// The same on a worker thread of the global pool.
QCoro::Task<QString> sha256OfFileOnWorker(QString path);

}  // namespace velmora

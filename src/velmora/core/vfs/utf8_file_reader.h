#pragma once

#include <QString>

namespace velmora {

// What reading a file as UTF-8 gave: the text, or why not ("File not found", "Cannot read
// file", "Invalid UTF-8"); `failure` is empty on success.
struct Utf8FileRead {
    QString text;
    QString failure;
};

// Reads the whole file and decodes it strictly: an invalid byte sequence is a failure, not a
// replacement character. Blocks; any thread.
Utf8FileRead readUtf8File(const QString& path);
// The text of readUtf8File; throws framework::IoError "<failure>: <path>" instead of a failure.
QString requireUtf8File(const QString& path);

}  // namespace velmora

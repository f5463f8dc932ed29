#pragma once

#include <QByteArray>
#include <QString>

namespace chat {

// Where scanned forms wait for their upload: a private folder "scanned-forms" (0700) under the
// application's local data, files 0600 named "scan_<millis>.jpg". The files are removed after
// their upload, when their card goes, and all at the logout. Any thread.
struct ScannedFormStore {
    static QString directory();
    // Writes the JPEG bytes atomically; the path, or empty when the folder or file failed.
    static QString write(const QByteArray& jpeg);
    // Removes one file of the folder; a path outside it is left alone.
    static void remove(const QString& path);
    static void purge();
};

}  // namespace chat

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <optional>

namespace chat {

// Where the card conversation keeps the speech replies it plays: a private folder
// "chat-audio" (0700) under the application's local data, files 0600 with random names.
struct SpeechFileStore {
    // The largest decoded reply written.
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

    static QString directory();
    // Decodes the Base64 text and writes it as a new ".mp3" file; the path, or none with the
    // reason in `error` (bad Base64, too large, folder or file errors). Any thread.
    static std::optional<QString> write(const QByteArray& base64, QString* error);
    // write() on a worker thread: the path, or none (the reason logged as "textToSpeech
    // failed"). Awaited from the UI thread.
    static QCoro::Task<std::optional<QString>> writeOnWorker(QByteArray base64);
    // A path for a new file of the folder (made when missing), named by a fresh UUID with the
    // suffix (".m4a"); none with the reason in `error` when the folder cannot be made.
    static std::optional<QString> newFilePath(const QString& suffix, QString* error);
    // Removes one file written here; a path outside the folder is left alone.
    static void remove(const QString& path);
    // Removes every file of the folder (at exit).
    static void purge();
};

}  // namespace chat

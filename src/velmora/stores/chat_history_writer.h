#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include "framework/platform/unsaved_work.h"

namespace velmora {

class ChatStore;
class SessionFTSService;
class TurnLifetime;

// Writes one chat's messages into the personal agent's chat history, in order, and with them
// what else a turn writes of its messages (keep: the turn's memory entry). An entry whose
// write fails (a full disk, an I/O error) is kept in memory: its message is marked unsaved in
// the chat with the cause, and a toast says why, once per cause. Every kept entry is written
// again, oldest first, before the next entry and at every retry tick until writes succeed; then
// the marks go and a toast says the messages are saved. An entry without a history session
// (its creation failed too) gets a new one when it is written. While entries are kept, the quit
// question names them ("kUnsavedDescription"). When the writer goes, a waiting write ends
// without touching it. UI thread only.
class ChatHistoryWriter : public QObject {
    Q_OBJECT
public:
    struct Entry {
        QString messageId;
        QString murnId;
        QString content;
        QString role;
        std::optional<QString> sessionId;
        // Set for an entry that is no history message: the write it stands for, in its place.
        std::function<QCoro::Task<>()> write;
    };

    static constexpr std::chrono::seconds kRetryInterval{20};
    static inline const QString kUnsavedDescription = QStringLiteral("未保存的智能助手对话消息");

    explicit ChatHistoryWriter(std::shared_ptr<ChatStore> chat, QObject* parent = nullptr);
    ~ChatHistoryWriter() override;

    // Keeps the entry and writes every kept one through `service`; never throws.
    QCoro::Task<> write(std::shared_ptr<SessionFTSService> service, Entry entry);
    // Keeps `write`, what else the message `messageId` needs written, and runs it in order with
    // the messages, again until it succeeds (a failure is the exception it throws); never throws.
    QCoro::Task<> keep(QString messageId, std::function<QCoro::Task<>()> write);
    // Writes the kept entries again now (the retry tick does the same); never throws.
    QCoro::Task<> retry();
    // Entries not yet written.
    int unsavedCount() const { return int(_kept.size()); }

Q_SIGNALS:
    void unsavedCountChanged();
    // A history session was created for entries that had none.
    void sessionCreated(const QString& murnId, const QString& sessionId);

private:
    QCoro::Task<> flush();
    void markKept(const QString& reason);

    std::shared_ptr<ChatStore> _chat;
    std::shared_ptr<SessionFTSService> _service;
    QList<Entry> _kept;
    bool _flushing = false;
    std::optional<QString> _toldReason;
    QTimer _retryTimer;
    framework::UnsavedWork _unsaved{kUnsavedDescription};
    std::shared_ptr<TurnLifetime> _alive;
};

}  // namespace velmora

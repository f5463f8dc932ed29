#include "velmora/stores/chat_history_writer.h"

#include "framework/config/application.h"
#include "framework/core/errors.h"
#include "framework/platform/fire_and_forget.h"
#include "velmora/core/murn/session_fts_service.h"
#include "velmora/stores/chat_store.h"
#include "velmora/stores/execution_store_guard.h"
#include "velmora/stores/store_logging.h"

namespace velmora {

ChatHistoryWriter::ChatHistoryWriter(std::shared_ptr<ChatStore> chat, QObject* parent)
    : QObject(parent), _chat(std::move(chat)), _alive(std::make_shared<TurnLifetime>()) {
    _retryTimer.setInterval(kRetryInterval);
    connect(&_retryTimer, &QTimer::timeout, this,
            [this] { framework::fireAndForget(retry(), QStringLiteral("chat history retry")); });
}

ChatHistoryWriter::~ChatHistoryWriter() {
    const std::shared_ptr<TurnLifetime> lifetime = std::move(_alive);
    lifetime->end();
}

QCoro::Task<> ChatHistoryWriter::write(std::shared_ptr<SessionFTSService> service, Entry entry) {
    _service = std::move(service);
    _kept.append(std::move(entry));
    _unsaved.mark();
    Q_EMIT unsavedCountChanged();
    auto flushing = flush();
    co_await flushing;
}

QCoro::Task<> ChatHistoryWriter::keep(QString messageId, std::function<QCoro::Task<>()> write) {
    Entry entry;
    entry.messageId = std::move(messageId);
    entry.write = std::move(write);
    _kept.append(std::move(entry));
    _unsaved.mark();
    Q_EMIT unsavedCountChanged();
    auto flushing = flush();
    co_await flushing;
}

QCoro::Task<> ChatHistoryWriter::retry() {
    auto flushing = flush();
    co_await flushing;
}

QCoro::Task<> ChatHistoryWriter::flush() {
    // A running flush takes the entries kept meanwhile too.
    if (_flushing) co_return;
    _flushing = true;
    const std::weak_ptr<TurnLifetime> alive = _alive;
    const std::shared_ptr<SessionFTSService> service = _service;
    try {
        while (!_kept.isEmpty()) {
            Entry next = _kept.first();
            // A message waits for the history its first write brings.
            if (!next.write && !service) break;
            std::exception_ptr failure;
            try {
                if (next.write) {
                    QCoro::Task<> own = next.write();
                    auto writing = whileAlive(alive, std::move(own));
                    co_await writing;
                } else {
                    if (!next.sessionId) {
                        QCoro::Task<QString> create = service->getOrCreateSessionId(next.murnId);
                        auto creating = whileAlive(alive, std::move(create));
                        const QString id = co_await creating;
                        for (Entry& kept : _kept) {
                            if (!kept.write && !kept.sessionId && kept.murnId == next.murnId)
                                kept.sessionId = id;
                        }
                        next.sessionId = id;
                        Q_EMIT sessionCreated(next.murnId, id);
                    }
                    QCoro::Task<> write = service->writeMessage(next.murnId, next.content,
                                                                next.role, *next.sessionId);
                    auto writing = whileAlive(alive, std::move(write));
                    co_await writing;
                }
            } catch (const ExecutionStoreGone&) {
                throw;
            } catch (...) {
                failure = std::current_exception();
            }
            if (failure) {
                markKept(framework::errorText(failure));
                break;
            }
            _kept.removeFirst();
            _unsaved.mark(!_kept.isEmpty());
            _chat->setSaveFailure(next.messageId, std::nullopt);
            Q_EMIT unsavedCountChanged();
        }
    } catch (const ExecutionStoreGone&) {
        // The writer is gone: nothing of it may be touched.
        co_return;
    }
    _flushing = false;
    if (!_kept.isEmpty()) co_return;
    _retryTimer.stop();
    if (_toldReason) {
        _toldReason.reset();
        framework::Application::toast(QStringLiteral("之前未能保存的消息已保存。"));
    }
}

void ChatHistoryWriter::markKept(const QString& reason) {
    qCWarning(lcVelmoraStore).noquote()
        << QStringLiteral("Chat history write failed, %1 message(s) kept for a retry: ")
                   .arg(_kept.size()) +
               reason;
    for (const Entry& kept : _kept) _chat->setSaveFailure(kept.messageId, reason);
    if (!_retryTimer.isActive()) _retryTimer.start();
    if (_toldReason == reason) return;
    _toldReason = reason;
    framework::Application::toast(QStringLiteral("消息未能保存：") + reason +
                                  QStringLiteral(" 消息已保留在对话中，可以写入时会自动保存。"));
}

}  // namespace velmora

#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QToolButton;

namespace framework {
class AuthStore;
}

namespace quintarel {
class MurnStore;
}

namespace client {

// The dashboard's prompt box to one of the account's personal agents: a greeting, an input
// line and one chip per agent of the MurnStore (the chosen one highlighted, the first one when
// none is chosen or the chosen one is gone). The greeting names the signed-in user of `auth`.
// The personal agents start after login, so until `murns` finds their store the box looks for
// it again every 300 ms.
class MurnChatEntry : public QWidget {
    Q_OBJECT
public:
    // True when the text went out; otherwise the box keeps it for another try.
    using SendAction = std::function<bool(QString text, std::optional<QString> murnId)>;
    using HistoryAction = std::function<void(std::optional<QString> murnId)>;
    // The personal agents' store, null while they have not started.
    using MurnLookup = std::function<std::shared_ptr<quintarel::MurnStore>()>;

    static constexpr int kStoreRetryMs = 300;

    MurnChatEntry(SendAction onSend, HistoryAction onHistory, QString title, QString hint,
                  const std::shared_ptr<framework::AuthStore>& auth, MurnLookup murns,
                  QWidget* parent = nullptr);

    QLineEdit* input() const { return _input; }
    QToolButton* historyButton() const { return _history; }
    QLabel* greeting() const { return _greeting; }
    std::optional<qint64> chosenMurnId() const { return _chosen; }
    QList<QToolButton*> chips() const { return _chips; }

    // Sends the trimmed input with the chosen agent and clears the box once it went out;
    // ignored while the input method is composing.
    void send();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attachStore();
    void rebuildChips();
    std::optional<QString> chosenIdText() const;

    SendAction _onSend;
    HistoryAction _onHistory;
    QString _title;
    QLabel* _greeting;
    QLineEdit* _input;
    QToolButton* _history;
    QHBoxLayout* _chipRow;
    QList<QToolButton*> _chips;
    MurnLookup _murns;
    QTimer _storeRetry;
    std::shared_ptr<quintarel::MurnStore> _store;
    std::optional<qint64> _chosen;
    bool _composing = false;
};

}  // namespace client

#pragma once

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QHBoxLayout;
class QPlainTextEdit;
class QToolButton;

namespace framework {
class AuthStore;
}

namespace quintarel {
class MurnInputBox;
class MurnStore;
}  // namespace quintarel

namespace client {

// The dashboard's prompt box to one of the account's personal agents: the greeting input box
// (`MurnInputBox`) with the history button and, below the box, one chip per agent of the MurnStore
// (icon and name; the chosen one in the main colour, the first one when none is chosen or the
// chosen one is gone) followed, while there are fewer than five agents, by "新建助理", which opens
// the dialog `openCreate` makes and rebuilds once it closes; at the row's end "我的助理" runs
// `openList` (the agents' list page), shown only when given. The greeting names the signed-in user
// of `auth`. The personal agents start after login, so until `murns` finds their store the box
// looks for it again every 300 ms.
class MurnChatEntry : public QWidget {
    Q_OBJECT
public:
    // True when the text went out; otherwise the box keeps it for another try.
    using SendAction = std::function<bool(QString text, std::optional<QString> murnId)>;
    using HistoryAction = std::function<void(std::optional<QString> murnId)>;
    // The personal agents' store, null while they have not started.
    using MurnLookup = std::function<std::shared_ptr<quintarel::MurnStore>()>;
    // Opens the create-agent dialog over the given widget's window; null when none opened.
    using CreateAction = std::function<QDialog*(QWidget* context)>;
    using ListAction = std::function<void()>;

    static constexpr int kStoreRetryMs = 300;
    static constexpr int kMaxMurnsForAdd = 5;
    static constexpr int kChipNameWidth = 80;
    static constexpr int kChipAnimationMs = 220;
    // Both the box and the chip row take this width where the page has it.
    static constexpr int kMaxWidth = 680;

    MurnChatEntry(SendAction onSend, HistoryAction onHistory, QString title, QString hint,
                  const std::shared_ptr<framework::AuthStore>& auth, MurnLookup murns,
                  CreateAction openCreate = {}, ListAction openList = {},
                  QWidget* parent = nullptr);

    QPlainTextEdit* input() const;
    QToolButton* historyButton() const { return _history; }
    quintarel::MurnInputBox* inputBox() const { return _box; }
    std::optional<qint64> chosenMurnId() const { return _chosen; }
    QList<QToolButton*> chips() const { return _chips; }
    // Shown while fewer than five agents are listed.
    QToolButton* addButton() const { return _add; }
    QToolButton* listButton() const { return _list; }

    // Sends the trimmed input with the chosen agent and clears the box once it went out;
    // ignored while the input method is composing.
    void send();

    // kMaxWidth wide, whatever chips the row holds: a centred entry took its content's width.
    QSize sizeHint() const override;

private:
    void attachStore();
    void rebuildChips();
    // The chips' looks; a tap fades the two that change over kChipAnimationMs.
    void paintChips(bool animate = false);
    static void styleChip(QToolButton* chip, double chosenness);
    void openCreateDialog();
    std::optional<QString> chosenIdText() const;

    SendAction _onSend;
    HistoryAction _onHistory;
    quintarel::MurnInputBox* _box = nullptr;
    QToolButton* _history;
    QHBoxLayout* _chipRow;
    QList<QToolButton*> _chips;
    QToolButton* _add;
    QToolButton* _list;
    CreateAction _openCreate;
    MurnLookup _murns;
    QTimer _storeRetry;
    std::shared_ptr<quintarel::MurnStore> _store;
    std::optional<qint64> _chosen;
};

}  // namespace client

#pragma once

#include <QDateTime>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace velmora {

class TodoEditDialog;
class TodoListStore;
class TodoListCardContent;
struct TodoItem;

// The agent's todo list of a sandbox as one card: a header with the list's state and "全部确认",
// and the visible items sorted by order, each with its check box, texts, chips and the confirm,
// edit and ignore buttons, which call the store's actions (nothing is awaited but the edit
// dialog; every change comes back through the store).
//
// A leaf of the host's recycle pool: bind() shows a store and follows its changes until reset()
// or the next bind(); a store destroyed while bound leaves the card empty. The card holds no
// view state. The height for a width is known right after bind(), also while hidden;
// contentHeightChanged() tells the host that the store's change altered it. UI thread only.
class TodoListCard : public QWidget {
    Q_OBJECT
public:
    explicit TodoListCard(QWidget* parent = nullptr);
    ~TodoListCard() override;

    void bind(TodoListStore* store);
    void reset();
    TodoListStore* store() const;
    // The edit dialog while it is open, else null.
    TodoEditDialog* editDialog() const;

    // "5/22 21:00": month and day without leading zeros, 24-hour time, in local time.
    static QString _formatDateTime(const QDateTime& time);
    // Opens the edit dialog of `item` and applies it when saved with a title.
    void _showEditDialog(const TodoItem& item);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    void contentHeightChanged();

private:
    std::unique_ptr<TodoListCardContent> _content;
};

}  // namespace velmora

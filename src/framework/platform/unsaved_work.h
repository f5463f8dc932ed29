#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace framework {

// Work the user would lose, registered where it is held so that every way out asks first.
//
// A component that holds unsaved input (a page's typed changes, a draft, chat turns not yet
// written) keeps an UnsavedWork as a member, names it in a few Chinese words ("智能助手配置",
// "图表草稿") and marks it while the work is unsaved:
//
//     framework::UnsavedWork _unsaved{QStringLiteral("智能助手配置"), this};
//     ...  _unsaved.mark(edited != saved);   // or mark() / clear()
//
// - The quit question lists the descriptions of every marked entry (UnsavedWork::pending()),
//   whoever holds them; an entry without an owner (a store's unsaved turns) counts there only.
// - The router asks before it removes a page that holds (in `owner` or a widget inside it) a
//   marked entry, on back and on every go (sidebar tiles, route changes): the page's LeaveGuard
//   when it has one, otherwise the standard question (askToLeaveUnsaved in leave_guard.h), which
//   starts on the button that keeps the work.
// An entry is unmarked when it is destroyed. Entries may be marked from any thread; heldBy()
// and the questions run on the UI thread.
class UnsavedWork {
public:
    explicit UnsavedWork(QString description, QWidget* owner = nullptr);
    ~UnsavedWork();
    UnsavedWork(const UnsavedWork&) = delete;
    UnsavedWork& operator=(const UnsavedWork&) = delete;

    void mark(bool unsaved = true);
    void clear() { mark(false); }
    bool isMarked() const;
    void setDescription(QString description);
    QString description() const;
    QWidget* owner() const { return _owner; }

    // The descriptions of all marked entries, in the order they were marked, each once.
    static QStringList pending();
    // The descriptions of the marked entries whose owner is `root` or lies inside it, each once.
    static QStringList heldBy(const QWidget* root);

private:
    // Marked entries, all of them or those held inside `within`.
    static QStringList collect(const QWidget* within);

    QString _description;
    QPointer<QWidget> _owner;
    bool _marked = false;
    quint64 _markedAt = 0;
};

}  // namespace framework

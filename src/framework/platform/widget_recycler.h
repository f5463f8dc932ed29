#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantHash>

class QModelIndex;
class QWidget;

namespace framework {

class VirtualListDelegate;

// The widgets of a virtualised view: one live widget per item key near the viewport, and the
// widgets of items that left, pooled per kind and bound again to the next item of their kind.
// What a delegate keeps for an item (its state) outlives the item's widget. Pooled widgets wait
// hidden, under the pool parent when one is set (else where they were). UI thread only.
class WidgetRecycler {
public:
    struct Live {
        QWidget* widget = nullptr;
        int kind = 0;
        quint64 boundRevision = 0;
    };

    // Where pooled widgets wait; null keeps them under the parent they were shown in.
    void setPoolParent(QWidget* parent) { _poolParent = parent; }

    // The key's widget, bound to `index` at `revision`: the live one (bound again when the
    // revision moved), else a pooled widget of `kind` moved into `parent` or a new one the delegate
    // creates there. `fresh` says it was not live, so the caller places and shows it.
    QWidget* acquire(VirtualListDelegate& delegate, const QString& key, int kind, quint64 revision,
                     const QModelIndex& index, QWidget* parent, bool& fresh);
    // Releases the key's widget through the delegate, hides it and pools it; nothing when not live.
    void release(VirtualListDelegate& delegate, const QString& key);
    void releaseAll(VirtualListDelegate& delegate);
    // Releases every live widget (when a delegate is set) and deletes every pooled one.
    void clear(VirtualListDelegate* delegate);

    const QHash<QString, Live>& live() const { return _live; }
    QWidget* liveWidget(const QString& key) const;
    int pooledCount(int kind) const { return static_cast<int>(_pools.value(kind).size()); }
    QHash<QString, QVariantHash>& states() { return _states; }
    const QHash<QString, QVariantHash>& states() const { return _states; }

private:
    QHash<QString, Live> _live;
    QHash<int, QList<QWidget*>> _pools;
    QHash<QString, QVariantHash> _states;
    QWidget* _poolParent = nullptr;
};

}  // namespace framework

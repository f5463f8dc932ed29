#include "widget_recycler.h"

#include <QWidget>

#include "virtual_list_delegate.h"

namespace framework {

QWidget* WidgetRecycler::acquire(VirtualListDelegate& delegate, const QString& key, int kind,
                                 quint64 revision, const QModelIndex& index, QWidget* parent,
                                 bool& fresh) {
    auto it = _live.find(key);
    if (it != _live.end()) {
        fresh = false;
        if (it->boundRevision != revision) {
            delegate.bindWidget(it->widget, index, _states[key]);
            it->boundRevision = revision;
        }
        return it->widget;
    }
    fresh = true;
    QList<QWidget*>& pool = _pools[kind];
    QWidget* widget = pool.isEmpty() ? delegate.createWidget(kind, parent) : pool.takeLast();
    if (widget->parentWidget() != parent) widget->setParent(parent);
    delegate.bindWidget(widget, index, _states[key]);
    _live.insert(key, Live{widget, kind, revision});
    return widget;
}

void WidgetRecycler::release(VirtualListDelegate& delegate, const QString& key) {
    const auto it = _live.find(key);
    if (it == _live.end()) return;
    QVariantHash& state = _states[key];
    delegate.releaseWidget(it->widget, state);
    if (state.isEmpty()) _states.remove(key);
    it->widget->hide();
    if (_poolParent) it->widget->setParent(_poolParent);
    _pools[it->kind].append(it->widget);
    _live.erase(it);
}

void WidgetRecycler::releaseAll(VirtualListDelegate& delegate) {
    const QList<QString> keys = _live.keys();
    for (const QString& key : keys) release(delegate, key);
}

void WidgetRecycler::clear(VirtualListDelegate* delegate) {
    if (delegate) releaseAll(*delegate);
    for (auto& pool : _pools) qDeleteAll(pool);
    _pools.clear();
}

QWidget* WidgetRecycler::liveWidget(const QString& key) const {
    const auto it = _live.constFind(key);
    return it == _live.constEnd() ? nullptr : it->widget;
}

}  // namespace framework

#pragma once

#include <QVariantHash>

class QModelIndex;
class QWidget;

namespace framework {

// What a VirtualListView asks of the list it shows: a widget per kind of item, bound to one row
// at a time and handed back when the row leaves the live window. A widget is reused across rows
// of its kind, so `releaseWidget` must reset it fully. `state` is the view state of the item's
// key (expansions, scroll offsets, edited text); it outlives the widget. UI thread only.
class VirtualListDelegate {
public:
    virtual ~VirtualListDelegate() = default;

    virtual QWidget* createWidget(int kind, QWidget* parent) = 0;
    // Shows the row; called again on the same widget when the row's revision changes. The
    // state stays where it is while the row is live, so a widget may keep a reference to what
    // it stores there (a shared pointer to a typed state).
    virtual void bindWidget(QWidget* widget, const QModelIndex& index, QVariantHash& state) = 0;
    // Writes the view state the widget holds into `state` and resets it for another row.
    virtual void releaseWidget(QWidget* widget, QVariantHash& state) = 0;
    // The height of a row not measured yet, at the given width; cheap (kind and text length).
    virtual int estimateHeight(const QModelIndex& index, int width) const = 0;
    // The bound widget's height at the width: heightForWidth when it has one, else its size hint.
    virtual int measureHeight(QWidget* widget, int width) const;
};

}  // namespace framework

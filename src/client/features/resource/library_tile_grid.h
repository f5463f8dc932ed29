#pragma once

#include <QMargins>
#include <QWidget>
#include <functional>

namespace framework {
class KeyedCards;
class VirtualListView;
class VirtualMasonryGrid;
}  // namespace framework

namespace client {

// The resource library's virtualised card lists: a grid of tiles at most `maxTileWidth` wide
// (as many per row as the width allows) or a single column of rows, `spacing` apart, inside
// `margins`. Cards are made by `make` from their index when they come near the view, each of
// the given fixed `height` (rows add the spacing below). show() replaces the cards. UI thread.
class LibraryTileGrid : public QWidget {
    Q_OBJECT
public:
    using Make = std::function<QWidget*(qsizetype index)>;

    static LibraryTileGrid* tiles(int maxTileWidth, int height, int spacing, QMargins margins,
                                  Make make, QWidget* parent = nullptr);
    static LibraryTileGrid* rows(int height, int spacing, QMargins margins, Make make,
                                 QWidget* parent = nullptr);

    // `count` cards, all made again.
    void show(qsizetype count);
    qsizetype count() const { return _count; }
    // The scroll area holding the cards (a VirtualMasonryGrid or a VirtualListView).
    QWidget* view() const { return _view; }

private:
    LibraryTileGrid(QMargins margins, QWidget* parent);

    framework::KeyedCards* _cards = nullptr;
    QWidget* _view = nullptr;
    qsizetype _count = 0;
    quint64 _revision = 0;
};

}  // namespace client

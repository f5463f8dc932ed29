#include "client/features/resource/library_tile_grid.h"

#include <QVBoxLayout>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_list_view.h"
#include "framework/platform/virtual_masonry_grid.h"

namespace client {

namespace {

// A fixed-height card with room below it for the gap to the next row.
QWidget* spacedRow(QWidget* card, int height, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, spacing);
    card->setFixedHeight(height);
    layout->addWidget(card);
    row->setFixedHeight(height + spacing);
    return row;
}

}  // namespace

LibraryTileGrid::LibraryTileGrid(QMargins margins, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(margins);
    layout->setSpacing(0);
}

LibraryTileGrid* LibraryTileGrid::tiles(int maxTileWidth, int height, int spacing, QMargins margins,
                                        Make make, QWidget* parent) {
    auto* frame = new LibraryTileGrid(margins, parent);
    auto* grid = new framework::VirtualMasonryGrid(maxTileWidth, spacing, frame);
    grid->setFrameShape(QFrame::NoFrame);
    grid->viewport()->setAutoFillBackground(false);
    frame->_cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [make = std::move(make), height](const framework::KeyedCards::Entry& entry) {
                QWidget* card = make(entry.source);
                card->setFixedHeight(height);
                return card;
            },
            height),
        grid);
    grid->setDelegate(frame->_cards);
    grid->setModel(frame->_cards);
    frame->_view = grid;
    frame->layout()->addWidget(grid);
    return frame;
}

LibraryTileGrid* LibraryTileGrid::rows(int height, int spacing, QMargins margins, Make make,
                                       QWidget* parent) {
    auto* frame = new LibraryTileGrid(margins, parent);
    auto* list = new framework::VirtualListView(frame);
    list->setFrameShape(QFrame::NoFrame);
    list->viewport()->setAutoFillBackground(false);
    frame->_cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(
            [make = std::move(make), height, spacing](const framework::KeyedCards::Entry& entry) {
                return spacedRow(make(entry.source), height, spacing);
            },
            height + spacing),
        list);
    list->setDelegate(frame->_cards);
    list->setModel(frame->_cards);
    frame->_view = list;
    frame->layout()->addWidget(list);
    return frame;
}

void LibraryTileGrid::show(qsizetype count) {
    _count = count;
    ++_revision;
    QList<framework::KeyedCards::Entry> entries;
    entries.reserve(count);
    for (qsizetype i = 0; i < count; ++i) entries.append({QString::number(i), _revision, 0, i});
    _cards->setEntries(std::move(entries));
}

}  // namespace client

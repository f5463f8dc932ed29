#pragma once

#include <QList>
#include <QSize>
#include <QWidget>
#include <functional>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_masonry_grid.h"

namespace bench_support {

// One frame of a screen's virtualised grid: the grid over `entries` (cards made by `make` as they
// come near the viewport), laid out at `size` and painted once. Returns the picture's size.
inline QSize paintVirtualGrid(const QList<framework::KeyedCards::Entry>& entries,
                              int maxColumnWidth, int spacing, QSize size, int estimate,
                              std::function<QWidget*(const framework::KeyedCards::Entry&)> make) {
    QWidget screen;
    auto* grid = new framework::VirtualMasonryGrid(maxColumnWidth, spacing, &screen);
    auto* cards = new framework::KeyedCards(
        framework::KeyedCards::madePerEntry(std::move(make), estimate), grid);
    grid->setDelegate(cards);
    grid->setModel(cards);
    cards->setEntries(entries);
    grid->resize(size);
    grid->relayout();
    return grid->grab().size();
}

}  // namespace bench_support

#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "framework/platform/keyed_cards.h"

namespace framework {
class VirtualMasonryGrid;
}

namespace client {

// A bench's column of review records on a virtualised grid: one column as wide as the grid,
// items a layout's spacing apart and inset by a layout's side margins, as a laid-out column
// showed them. `make` builds an entry's card when the entry comes near the viewport; the card
// is dropped when it leaves, so it is built from the caller's record alone. The grid owns its
// KeyedCards. UI thread.
framework::VirtualMasonryGrid* reviewCardColumn(
    std::function<QWidget*(const framework::KeyedCards::Entry&)> make, int estimate);
framework::KeyedCards* reviewCards(const framework::VirtualMasonryGrid* grid);
// The card of a key while it is live, null outside the live window or without the key.
QWidget* liveReviewCard(const framework::VirtualMasonryGrid* grid, const QString& key);

}  // namespace client

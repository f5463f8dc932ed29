#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <optional>

#include "client/features/common/settled.h"
#include "client/features/resource/library_tile_grid.h"
#include "framework/platform/owner_bound.h"

namespace client {

// What a resource library tab lists and the load that filled it. load() shows the tab's
// `State::loading`, then puts the query's answer into the grid and shows `State::listed` or
// `State::empty`; a failed query (logged as `failureLine` followed by the error) lists nothing
// and shows `State::failed`. An answer overtaken by a newer load is dropped, and none reaches
// an `owner` that is gone; the listing is a member of its owner. UI thread.
template <class Item>
class LibraryListing {
public:
    const QList<Item>& items() const { return _items; }

    template <class State, class ShowState>
    void load(QObject* owner, QCoro::Task<QList<Item>> query, QString failureLine, QString what,
              LibraryTileGrid* grid, ShowState showState) {
        const quint64 generation = ++_generation;
        showState(State::loading);
        framework::bindTo(
            owner, settled(std::move(query), std::move(failureLine)),
            [this, generation, grid, showState](std::optional<QList<Item>> answer) {
                if (generation != _generation) return;
                _items = answer ? std::move(*answer) : QList<Item>();
                grid->show(_items.size());
                if (!answer)
                    showState(State::failed);
                else
                    showState(_items.isEmpty() ? State::empty : State::listed);
            },
            std::move(what));
    }

private:
    QList<Item> _items;
    quint64 _generation = 0;
};

}  // namespace client

#pragma once

#include <QList>
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "agent_benches/zareve/practice/builder/zareve_row_encoder.h"
#include "agent_benches/zareve/practice/zareve_ahead.h"

namespace velmora {

// Inserts the rows in their order, each row's k-th cells through statements[k], a chunk at a
// time: the pool encodes the next chunk while this thread inserts the current one, so
// converting the texts overlaps SQLite's own work.
template <std::size_t N, class Encode>
void insertZareveRows(const std::array<SQLite::Statement*, N>& statements,
                      const QList<const ZareveSourceRow*>& rows, const Encode& encode) {
    using Chunk = std::vector<std::array<ZareveCells, N>>;
    constexpr qsizetype kChunkRows = 256;
    const auto encodingFrom = [&rows, &encode](qsizetype begin) {
        return [&rows, &encode, begin] {
            const qsizetype end = std::min(rows.size(), begin + kChunkRows);
            Chunk chunk;
            chunk.reserve(std::size_t(end - begin));
            for (qsizetype i = begin; i < end; ++i) chunk.push_back(encode(*rows[i]));
            return chunk;
        };
    };
    std::optional<ZareveAhead<Chunk>> next;
    if (!rows.isEmpty()) next.emplace(encodingFrom(0));
    for (qsizetype begin = 0; begin < rows.size(); begin += kChunkRows) {
        const Chunk chunk = next->get();
        next.reset();
        if (begin + kChunkRows < rows.size()) next.emplace(encodingFrom(begin + kChunkRows));
        for (const std::array<ZareveCells, N>& row : chunk) {
            for (std::size_t k = 0; k < N; ++k) insertZareveCells(*statements[k], row[k]);
        }
    }
}

}  // namespace velmora

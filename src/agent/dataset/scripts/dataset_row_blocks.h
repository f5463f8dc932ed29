#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <tuple>
#include <utility>

#include "models/dataset/dataset_message.h"

namespace agent {

// An import's rows, built in shared blocks of kRows rows of one format instead of a heap block
// each: rows come by the million, and a block of its own costs each row its shared pointer's
// count, the allocator's header and its rounding, about a tenth of the rows' memory. A row
// given out points into its block and shares the block's count, so a block's rows are destroyed
// together when the last of them goes: a row removed keeps its memory until the other rows of its
// block are gone too. The rows are ordinary shared rows on any thread; the blocks themselves
// belong to one import's thread.
class DatasetRowBlocks {
public:
    // Blocks of eight saved 3 MB more on 100 MB of rows, but took 40 % longer to free them.
    static constexpr int kRows = 4;

    // `row` moved into the open block of its format, a new block when that one is full.
    template <class Row>
    std::shared_ptr<models::DatasetMessage> hold(Row&& row) {
        std::shared_ptr<Block<Row>>& block = std::get<std::shared_ptr<Block<Row>>>(_open);
        if (!block || block->full()) block = std::make_shared<Block<Row>>();
        return std::shared_ptr<models::DatasetMessage>(block, block->emplace(std::move(row)));
    }

private:
    template <class Row>
    class Block {
    public:
        // The storage is left as it is: each row is built into it.
        Block() {}
        Block(const Block&) = delete;
        Block& operator=(const Block&) = delete;
        ~Block() {
            for (int i = 0; i < _count; ++i) at(i)->~Row();
        }

        bool full() const { return _count == kRows; }
        Row* emplace(Row&& row) {
            Row* made = new (_storage + std::size_t(_count) * sizeof(Row)) Row(std::move(row));
            ++_count;
            return made;
        }

    private:
        Row* at(int i) {
            return std::launder(reinterpret_cast<Row*>(_storage + std::size_t(i) * sizeof(Row)));
        }

        alignas(Row) std::byte _storage[kRows * sizeof(Row)];
        int _count = 0;
    };

    std::tuple<
        std::shared_ptr<Block<models::FileText>>, std::shared_ptr<Block<models::PreTrainTextJson>>,
        std::shared_ptr<Block<models::OpenAIJson>>, std::shared_ptr<Block<models::AlpacaJson>>,
        std::shared_ptr<Block<models::SharegptJson>>,
        std::shared_ptr<Block<models::SharegptRlhfJson>>,
        std::shared_ptr<Block<models::EmbeddingChunk>>>
        _open;
};

}  // namespace agent

#pragma once

#include <QWidget>
#include <functional>
#include <memory>

namespace models {
class DatasetMessage;
}

namespace agent {

struct DatasetRowCardOptions {
    // The row's number in the list shown, from 0 (message cards in line mode).
    qint64 index = 0;
    // Non-zero: one line per row; 0: the full conversation.
    int lineMode = 0;
    // Called after a confirmed deletion; without it no delete icon is shown.
    std::function<void()> onDelete;
    // Called after the editable cards changed their row in place.
    std::function<void()> onEdited;
};

// The card of a row, chosen by its record: OpenAI, Alpaca, ShareGPT and pre-training rows as
// message cards (one scrolling line or the full conversation, read-only, with a conversation
// sheet and a confirmed delete); file texts and retrieval chunks as cards that edit the row in
// place; any other record as a box reading "未知数据结构" (its callbacks unused). The card
// shares the row with the console. UI thread.
QWidget* buildDatasetRowCard(const std::shared_ptr<models::DatasetMessage>& row,
                             DatasetRowCardOptions options, QWidget* parent = nullptr);

// The conversation sheet "对话数据" over `context`: the message card of the row in full mode,
// or an empty box for other rows.
void showDatasetChatModal(QWidget* context, const std::shared_ptr<models::DatasetMessage>& row);

}  // namespace agent

#include "agent/dataset/message/dataset_row_cards.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <memory>

#include "models/dataset/dataset_message.h"

namespace {

// `size` characters in words of seven, as a large text file gives.
QString longText(qsizetype size) {
    QString text(size, QLatin1Char('a'));
    for (qsizetype i = 7; i < size; i += 8) text[i] = QLatin1Char(' ');
    return text;
}

// A card shows the start of a long text and leaves its row whole: a label lays out all the text
// it holds on the UI thread, and the file text of a 4 MB text file held the window for minutes.
TEST(DatasetRowCardsTest, ACardShowsTheStartOfALongTextAndKeepsTheRowWhole) {
    const QString text = longText(qsizetype(2) << 20);
    const auto file = std::make_shared<models::FileText>(text);
    const auto pretrain = std::make_shared<models::PreTrainTextJson>();
    pretrain->text = text;
    const auto chunk =
        std::make_shared<models::EmbeddingChunk>(1, text, text, text, 0, 0, std::nullopt);
    struct Case {
        std::shared_ptr<models::DatasetMessage> row;
        int lineMode;
    };
    const Case cases[] = {{file, 0}, {pretrain, 0}, {pretrain, 1}, {chunk, 0}};
    for (const Case& c : cases) {
        const std::unique_ptr<QWidget> card(
            agent::buildDatasetRowCard(c.row, {.lineMode = c.lineMode}));
        qsizetype longest = 0;
        bool startShown = false;
        for (const QLabel* label : card->findChildren<QLabel*>()) {
            longest = std::max(longest, label->text().size());
            startShown = startShown || label->text().contains(text.left(1000));
        }
        ASSERT_LT(longest, 20'000)
            << "format " << c.row->dataType() << ", line mode " << c.lineMode;
        EXPECT_TRUE(startShown) << "format " << c.row->dataType() << ", line mode " << c.lineMode;
        card->show();
    }
    EXPECT_EQ(file->content, text);
    EXPECT_EQ(pretrain->text, text);
    EXPECT_EQ(chunk->input, text);
    EXPECT_EQ(chunk->source, text);
}

}  // namespace

#include "agent/dataset/message/dataset_row_cards.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QVBoxLayout>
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

// Every bubble text of a shown card gets the height its wrapped lines need.
void expectNoClippedText(QWidget* card) {
    QWidget page;
    page.resize(1200, 800);
    auto* column = new QVBoxLayout(&page);
    column->addWidget(card);
    column->addStretch(1);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QCoreApplication::processEvents();
    const QList<QLabel*> labels = card->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    for (QLabel* label : labels) {
        if (!label->wordWrap() || !label->isVisible()) continue;
        EXPECT_GE(label->height(), label->heightForWidth(label->width()))
            << label->text().toStdString();
    }
}

TEST(DatasetRowCardsTest, EveryBubbleShowsAllTheLinesOfItsText) {
    const QString longer = QStringLiteral("answer number 0 long long");
    auto chat = std::make_shared<models::OpenAIJson>();
    chat->messages = QList<models::DatasetChatMessage>{
        {QStringLiteral("system"), QStringLiteral("你是助手")},
        {QStringLiteral("user"), QStringLiteral("question 0 sleep")},
        {QStringLiteral("assistant"), longer}};
    auto chunk = std::make_shared<models::EmbeddingChunk>();
    chunk->input = QStringLiteral("how long should I sleep");
    chunk->output = longer;
    auto file = std::make_shared<models::FileText>();
    file->content = longer;
    auto alpaca = std::make_shared<models::AlpacaJson>();
    alpaca->instruction = QStringLiteral("summarise the night");
    alpaca->output = longer;
    const QList<std::shared_ptr<models::DatasetMessage>> rows{chat, chunk, file, alpaca};
    for (const auto& row : rows) {
        SCOPED_TRACE(row->dataType());
        expectNoClippedText(agent::buildDatasetRowCard(row, {.onDelete = [] {}}));
    }
}

}  // namespace

#include "widgets/markdown/markdown_match_cache.h"

#include <gtest/gtest.h>

#include "support/print_to.h"

namespace {

using widgets::InlineSpan;
using widgets::MarkdownMatchCache;

MarkdownMatchCache::Key key(const QString& text, int weight = 400) {
    framework::TextStyle style;
    style.weight = weight;
    return {nullptr, 1, false, text, style};
}

TEST(MarkdownMatchCacheTest, KeepsWhatTheLastRoundUsedAndForgetsTheRest) {
    MarkdownMatchCache cache;
    cache.nextRound();
    cache.insert(key(QStringLiteral("**a**")),
                 {widgets::PatternId::BoldMd, {InlineSpan::run(QStringLiteral("a"), {})}});
    cache.insert(key(QStringLiteral("`b`")), {widgets::PatternId::HighlightedText, {}});
    // Another style is another entry.
    EXPECT_EQ(cache.find(key(QStringLiteral("**a**"), 700)), nullptr);

    cache.nextRound();
    const MarkdownMatchCache::Entry* bold = cache.find(key(QStringLiteral("**a**")));
    ASSERT_NE(bold, nullptr);
    EXPECT_EQ(bold->taker, widgets::PatternId::BoldMd);
    ASSERT_EQ(bold->spans.size(), 1);
    EXPECT_EQ(bold->spans.first().text, QStringLiteral("a"));

    // The round that started after one that did not use "`b`" no longer holds it.
    cache.nextRound();
    EXPECT_NE(cache.find(key(QStringLiteral("**a**"))), nullptr);
    EXPECT_EQ(cache.find(key(QStringLiteral("`b`"))), nullptr);

    cache.clear();
    EXPECT_EQ(cache.find(key(QStringLiteral("**a**"))), nullptr);
}

}  // namespace

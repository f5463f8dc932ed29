#include "creative_spec_fixtures.h"

#include <memory>

#include "agent_benches/creative/graph/creative_bench_compiler.h"

namespace agent_benches::creative_fixtures {

CreativeCard textCard(const QString& key, const QString& content) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = CreativeCardKind::text;
    card.content = content;
    return card;
}

CreativeCard selectCard(const QString& key, const QString& dataKey, int optionCount,
                        bool multiple) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = multiple ? CreativeCardKind::multiSelect : CreativeCardKind::singleSelect;
    card.content = QStringLiteral("最近一周睡得怎么样？");
    card.dataKey = dataKey;
    card.clinicalMeaning = QStringLiteral("睡眠质量");
    for (int i = 1; i <= optionCount; ++i) {
        card.options.append({QStringLiteral("选项%1").arg(i), QStringLiteral("v%1").arg(i)});
    }
    card.dims = {QStringLiteral("sleep")};
    return card;
}

CreativeCard inputCard(const QString& key, const QString& dataKey) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = CreativeCardKind::input;
    card.content = QStringLiteral("还有什么想补充的？");
    card.dataKey = dataKey;
    card.required = false;
    card.placeholder = QStringLiteral("写下你的想法");
    return card;
}

CreativeCard sliderCard(const QString& key, const QString& dataKey, CreativeNumber min,
                        CreativeNumber max, CreativeNumber step, CreativeNumber value) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = CreativeCardKind::slider;
    card.content = QStringLiteral("今天的压力有多大？");
    card.dataKey = dataKey;
    card.slider = CreativeSlider{min, max, step, value, QStringLiteral("低"), QStringLiteral("高")};
    return card;
}

CreativeCard dateCard(const QString& key, const QString& dataKey) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = CreativeCardKind::dateTime;
    card.content = QStringLiteral("上次就诊是哪天？");
    card.dataKey = dataKey;
    card.datePicker = CreativeDatePicker{2, 1};
    return card;
}

CreativeCard imageCard(const QString& key) {
    CreativeCard card;
    card.cardKey = key;
    card.kind = CreativeCardKind::image;
    card.content = QStringLiteral("放松练习示意图");
    card.assetRef = CreativeAssetRef{QStringLiteral("asset-7"), QStringLiteral("3"),
                                     QString(64, QLatin1Char('a')), QStringLiteral("image/png")};
    card.altText = QStringLiteral("一个人坐着深呼吸");
    card.resourceLocks = {{QStringLiteral("asset"), card.assetRef->assetId, card.assetRef->revision,
                           card.assetRef->digest}};
    return card;
}

CreativeCard endCard(const QString& content) {
    CreativeCard card;
    card.cardKey = QStringLiteral("end");
    card.kind = CreativeCardKind::end;
    card.content = content;
    return card;
}

CreativeSpec specOf(const QList<CreativeCard>& cards) {
    CreativeSpec spec;
    spec.title = QStringLiteral("睡眠情况小调查");
    spec.scenario = QStringLiteral("research");
    spec.intent = QStringLiteral("collect");
    spec.estimatedMinutes = 3;
    for (const CreativeCard& card : cards)
        spec.cards.append(std::make_shared<const CreativeCard>(card));
    spec.safety = CreativeSafety{QStringLiteral("LOW"), false, false};
    return spec;
}

CreativeSpec workedExample() {
    return specOf({textCard("intro", QStringLiteral("下面有一个关于睡眠的问题。")),
                   selectCard("sleep", "sleep_quality", 2), endCard()});
}

CreativeSpec workedExampleTitled(const QString& title) {
    CreativeSpec spec = workedExample();
    spec.title = title;
    return spec;
}

CreativeSpec everyInteractiveKind() {
    return specOf({textCard("intro", QStringLiteral("欢迎参加。")), selectCard("mood", "mood", 3),
                   selectCard("habits", "habits", 4, true), inputCard("note", "note"),
                   sliderCard("stress", "stress", 0, 1, 0.1, 0.5), dateCard("visit", "visit"),
                   endCard()});
}

framework::Json everyKindGraph() {
    return CreativeBenchCompiler().compile(everyInteractiveKind()).graph.value();
}

CreativeSpec largestForm() {
    QList<CreativeCard> cards;
    for (int i = 0; i < 8; ++i) {
        cards.append(
            selectCard(QStringLiteral("q%1").arg(i), QStringLiteral("answer_%1").arg(i), 12));
    }
    while (cards.size() < 63) {
        cards.append(textCard(
            QStringLiteral("t%1").arg(cards.size()),
            QStringLiteral("第%1段说明文字，介绍这一部分要回答的内容。").arg(cards.size())));
    }
    cards.append(endCard());
    return specOf(cards);
}

}  // namespace agent_benches::creative_fixtures

#pragma once

#include <QList>
#include <QString>

#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches::creative_fixtures {

CreativeCard textCard(const QString& key, const QString& content);
CreativeCard selectCard(const QString& key, const QString& dataKey, int optionCount,
                        bool multiple = false);
CreativeCard inputCard(const QString& key, const QString& dataKey);
CreativeCard sliderCard(const QString& key, const QString& dataKey, CreativeNumber min,
                        CreativeNumber max, CreativeNumber step, CreativeNumber value);
CreativeCard dateCard(const QString& key, const QString& dataKey);
// A well-formed image with its one asset lock.
CreativeCard imageCard(const QString& key);
CreativeCard endCard(const QString& content = QStringLiteral("感谢参与。"));

// Title "睡眠情况小调查", scenario "research", intent "collect", safety LOW.
CreativeSpec specOf(const QList<CreativeCard>& cards);
// One text card, one single select and the end card.
CreativeSpec workedExample();
// The worked example under another title.
CreativeSpec workedExampleTitled(const QString& title);
// Every card kind but image, valid.
CreativeSpec everyInteractiveKind();
// Its compiled graph: 1000 start, 1001 text, 1003 select "mood", 1005 multi select "habits",
// 1007 input "note" (not required), 1009 slider "stress" (0 to 1 by 0.1, at 0.5), 1011 date
// "visit", 1012 summary, 1013 end; the even ids between are the prompts.
framework::Json everyKindGraph();
// The largest form: 64 cards, 8 of them selects with 12 options each.
CreativeSpec largestForm();

}  // namespace agent_benches::creative_fixtures

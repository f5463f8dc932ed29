#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace devserver {

// The card flow of the stand-in's media questionnaire (template 9003): a date, a range, a video,
// an audio clip with its cover, an inline picture, a GIF, a PDF, a test report, the seeded agent
// run "clinical_run" with a psychological report, a drawing-test report, a calendar, activities, an
// activity to create and a hands-free collection card. Media come from the stand-in's
// "/files/demo/" below `siteUrl`.
namespace media_flow {

inline constexpr qint64 kQuizId = 9003;

int stepCount();
// The frames of step `index` for room `chatId`; none past the last step.
QList<framework::Json> step(int index, qint64 chatId, const QString& siteUrl);
// The recognised text after `words` streamed audio chunks of the collection card: one word of
// the demo transcript more per chunk, as a speech-recognition frame (137).
framework::Json transcript(int words, qint64 chatId);
// Whether step `index` offers nothing to answer (the calendar): the flow moves on from it after
// `kViewOnlyMs` by itself.
bool movesOnByItself(int index);
inline constexpr int kViewOnlyMs = 5000;
// Whether `index` is the collection card, whose typed or spoken answer ends the flow.
bool isCollection(int index);

}  // namespace media_flow

}  // namespace devserver

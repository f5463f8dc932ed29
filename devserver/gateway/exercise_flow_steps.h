#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <optional>

#include "framework/core/json/json.h"

namespace devserver {

// The card flow of the stand-in's exercise questionnaire (template 9004), one card per step: a
// guided breath (129), a resting picture (144), a subtraction drill (221), a question matrix in
// list layout with every control kind and form recognition (223), the same in grid layout, a
// text card (402), a text-or-image card, the ring's measurement settings (560) and the end. The
// resting picture comes from the stand-in's "/img/" below `siteUrl`.
namespace exercise_flow {

inline constexpr qint64 kQuizId = 9004;
inline constexpr const char* kTitle = "交互卡片演示问卷";

int stepCount();
// The frames of step `index` for room `chatId`, in the order they are sent (an input step's
// question card comes before its input card); none past the last step.
QList<framework::Json> step(int index, qint64 chatId, const QString& siteUrl);

// What the flow makes of a user action (11121) on step `index`.
enum class Verdict {
    advance,   // the step's answer, complete and well-formed: the next step follows
    repeated,  // a "trigger_next" naming a node of an earlier step: dropped, counted
    refused,   // anything else: dropped, logged with the reason
};
// `why` gets the reason of a refusal (no answer values, which may be personal).
Verdict judge(int index, const framework::Json& action, QString* why = nullptr);

// Whether step `index` takes an uploaded picture: the list matrix (a form to recognise) and the
// image card.
bool takesUpload(int index);
bool isOcrStep(int index);
// The Base64 piece of an "upload_stream" action's data, none when it is no such frame.
std::optional<QString> uploadPiece(const framework::Json& action);
// The size of the reassembled upload when it decodes to a JPEG 1024 px wide, else none.
std::optional<QSize> uploadedJpegSize(const QString& base64);

// The recognition of an uploaded form (544, "LlmResponseEvent", "OCR_HTP_INFO"): the subject's
// details with the job unread (an empty text).
framework::Json ocrResult(qint64 chatId);
// The receipt of the image card's upload: its size and whether it stands upright, with "继续".
framework::Json imageReceipt(qint64 chatId, QSize size);

}  // namespace exercise_flow

}  // namespace devserver

// The outside texts the report widgets read: a drawing report's entries (`kvs`), a result's
// answers (`scores`) and a question's options (`infoJson`). The first byte picks the reader and
// the question kind, the rest is the text. Every reader yields a value and never throws.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "widgets/common/quiz_answers.h"
#include "widgets/visual/htp_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t pick = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    switch (pick % 3) {
        case 0:
            for (const models::CategoryItemData& entry : widgets::decodeHtpEntries(text)) {
                if (widgets::isShownHtpEntry(entry)) entry.valueText();
            }
            break;
        case 1: {
            const auto answers = widgets::QuizAnswers::answersOf(text);
            models::QuizQuestionData question;
            question.nodeType = (pick & 0x8) ? 208 : 209;
            for (const models::NextQuizData& answer : answers) {
                const QStringList letters = widgets::QuizAnswers::chosenLetters(question, answer);
                fuzzing::check(question.nodeType == 208 || letters.size() <= 1,
                               "a single choice marks at most one letter");
            }
            break;
        }
        default: {
            models::QuizQuestionData question;
            question.infoJson = text;
            question.nodeType = (pick & 0x8) ? 213 : 209;
            const auto options = widgets::QuizAnswers::optionsOf(question);
            fuzzing::check(question.nodeType != 213 || options.isEmpty(),
                           "free text shows no options");
            break;
        }
    }
    return 0;
}

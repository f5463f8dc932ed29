#pragma once

#include <QString>

namespace bench {

// One answer of a research chat: a heading, a paragraph, a table, a code block and an inline
// formula, mostly Chinese; `n` varies the numbers so no two are equal.
QString chatAnswerSection(int n);

// Sections one after the other until the UTF-8 size reaches `bytes`.
QString chatAnswer(qsizetype bytes);

// Paragraphs of prose of several rows each, mostly Chinese with an English sentence, numbered
// apart, until the UTF-8 size reaches `bytes`: the answer that grows its last row most pieces.
QString chatProse(qsizetype bytes);

}  // namespace bench

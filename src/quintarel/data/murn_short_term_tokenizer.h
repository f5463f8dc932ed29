#pragma once

struct sqlite3;

namespace quintarel {

// The "murn_short_terms" FTS5 tokenizer of the short-term index (murn_short_term_index.h). A
// document's tokens are its kept characters (CJK unified ideographs U+4E00…U+9FFF, ASCII letters
// and digits; letters in lower case) and every pair of adjacent kept characters; a query
// string's one token is its pair, or its character when it has one only. Bytes that are no
// UTF-8 are characters that are not kept. Registers it on the connection; false when the
// connection has no FTS5.
bool registerShortTermTokenizer(sqlite3* db);

}  // namespace quintarel

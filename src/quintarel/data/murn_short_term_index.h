#pragma once

namespace velmora {
class AccountDatabase;
}

namespace SQLite {
class Database;
}

namespace quintarel {

// The index of the messages' short terms (one or two characters), which the trigram index
// cannot match: "murn_messages_short_fts", an FTS5 index over murn_messages (external content,
// document level only) with the "murn_short_terms" tokenizer, kept by triggers. A message's
// tokens are its kept characters (CJK unified ideographs U+4E00…U+9FFF, ASCII letters and
// digits; letters in lower case) and every pair of adjacent kept characters; a query string's
// token is its pair (or its one character). So a query term of one or two kept characters
// matches exactly the messages whose content holds it, ASCII letters in either case, as
// LIKE '%term%' would, without reading them.

// Registers the tokenizer on the connection; a statement on the index needs it. Throws
// framework::StateError when the connection has no FTS5.
void registerShortTermTokenizer(SQLite::Database& db);

// Registers the tokenizer and, when the index is missing, creates it with its triggers and fills
// it from the stored messages, in one transaction. Throws SQLite::Exception on failure.
void ensureShortTermIndex(velmora::AccountDatabase& db);

}  // namespace quintarel

#pragma once

namespace velmora {
class AccountDatabase;
}

namespace quintarel {

// The index of the messages' short terms (one or two characters), which the trigram index
// cannot match: "murn_messages_short_fts", an FTS5 index over murn_messages (external content,
// document level only) with the "murn_short_terms" tokenizer (murn_short_term_tokenizer.h), kept
// by triggers. A query term of one or two kept characters matches exactly the messages whose
// content holds it, ASCII letters in either case, as LIKE '%term%' would, without reading them.

// Registers the tokenizer on the connection (every statement on the index needs it) and, when
// the index is missing, creates it with its triggers and fills it from the stored messages, in
// one transaction. Throws framework::StateError when the connection has no FTS5 and
// SQLite::Exception when a statement fails.
void ensureShortTermIndex(velmora::AccountDatabase& db);

}  // namespace quintarel

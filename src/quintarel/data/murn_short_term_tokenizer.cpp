#include "quintarel/data/murn_short_term_tokenizer.h"

#include <sqlite3.h>

namespace quintarel {

namespace {

constexpr const char* kTokenizerName = "murn_short_terms";

// One decoded character of UTF-8 text: its code point (0 for a byte that starts no valid
// sequence) and its bytes.
struct Character {
    char32_t code = 0;
    int start = 0;
    int end = 0;
};

Character decodeAt(const unsigned char* text, int size, int at) {
    const unsigned char lead = text[at];
    int length = 1;
    char32_t code = lead;
    if (lead >= 0xC0 && lead < 0xE0) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead < 0xF0) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead < 0xF8) {
        length = 4, code = lead & 0x07;
    } else if (lead >= 0x80) {
        return {0, at, at + 1};
    }
    if (at + length > size) return {0, at, at + 1};
    for (int i = 1; i < length; ++i) {
        if ((text[at + i] & 0xC0) != 0x80) return {0, at, at + 1};
        code = (code << 6) | (text[at + i] & 0x3F);
    }
    return {code, at, at + length};
}

bool isKept(char32_t c) {
    return (c >= 0x4E00 && c <= 0x9FFF) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') ||
           (c >= U'0' && c <= U'9');
}

using TokenCallback = int (*)(void*, int, const char*, int, int, int);

// The characters' bytes with ASCII letters in lower case, as one token.
int emit(void* context, TokenCallback token, const unsigned char* text, int start, int end) {
    char bytes[8];
    const int length = end - start;
    for (int i = 0; i < length; ++i) {
        const unsigned char b = text[start + i];
        bytes[i] = char(b >= 'A' && b <= 'Z' ? b + ('a' - 'A') : b);
    }
    return token(context, 0, bytes, length, start, end);
}

int createTokenizer(void* shared, const char**, int, Fts5Tokenizer** out) {
    *out = static_cast<Fts5Tokenizer*>(shared);
    return SQLITE_OK;
}

void deleteTokenizer(Fts5Tokenizer*) {}

int tokenize(Fts5Tokenizer*, void* context, int flags, const char* given, int size,
             TokenCallback token) {
    const auto* text = reinterpret_cast<const unsigned char*>(given);
    const bool query = (flags & FTS5_TOKENIZE_QUERY) != 0;
    // A query string's one token is its pair, or its character when it has one only.
    bool pairs = false;
    if (query) {
        Character previous;
        for (int at = 0; at < size && !pairs;) {
            const Character c = decodeAt(text, size, at);
            pairs = isKept(c.code) && isKept(previous.code);
            previous = c;
            at = c.end;
        }
    }
    Character previous;
    for (int at = 0; at < size;) {
        const Character c = decodeAt(text, size, at);
        at = c.end;
        if (!isKept(c.code)) {
            previous = {};
            continue;
        }
        int rc = SQLITE_OK;
        if (!query || !pairs) rc = emit(context, token, text, c.start, c.end);
        if (rc == SQLITE_OK && isKept(previous.code) && (!query || pairs))
            rc = emit(context, token, text, previous.start, c.end);
        if (rc != SQLITE_OK) return rc;
        previous = c;
    }
    return SQLITE_OK;
}

fts5_api* fts5Api(sqlite3* db) {
    fts5_api* api = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT fts5(?1)", -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_pointer(statement, 1, static_cast<void*>(&api), "fts5_api_ptr", nullptr);
        sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    return api;
}

}  // namespace

bool registerShortTermTokenizer(sqlite3* db) {
    // The tokenizer keeps no state: every connection shares this one.
    static char shared;
    static fts5_tokenizer methods{&createTokenizer, &deleteTokenizer, &tokenize};
    fts5_api* api = fts5Api(db);
    return api &&
           api->xCreateTokenizer(api, kTokenizerName, &shared, &methods, nullptr) == SQLITE_OK;
}

}  // namespace quintarel

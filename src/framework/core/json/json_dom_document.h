#pragma once

#include <QByteArrayView>
#include <memory>

#include "framework/core/json/json.h"
#include "framework/core/json/json_dom_value.h"

namespace framework::json {

// A JSON text parsed by simdjson and kept as its tree, which the field tables' decodeDom read in
// place (json_fields_dom.h), so a large reply is never built as Json. It accepts the texts parse
// accepts and reads them alike (a BOM skipped, the text ending at a NUL byte, an integer outside
// int64 and uint64 read as a double, nesting past kMaxNesting refused). Immutable; any thread.
class DomDocument {
public:
    // None for a text parse refuses.
    static std::shared_ptr<const DomDocument> parse(QByteArrayView utf8);
    ~DomDocument();
    DomDocument(const DomDocument&) = delete;
    DomDocument& operator=(const DomDocument&) = delete;

    // Valid while the document lives.
    DomValue root() const;
    // The size of the text parsed.
    qsizetype textBytes() const;
    // The value as Json, but for the contents of a top-level "data" (an array or object there is
    // empty): what a reply's envelope check reads.
    Json envelope() const;

private:
    DomDocument();
    struct State;
    std::unique_ptr<State> _state;
};

// The value as Json, as parse builds it.
Json jsonOfDom(const DomValue& value);

}  // namespace framework::json

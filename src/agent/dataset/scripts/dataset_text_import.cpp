#include "agent/dataset/scripts/dataset_text_import.h"

#include <simdjson.h>

#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "agent/agent_logging.h"
#include "agent/dataset/scripts/dataset_json_format.h"
#include "framework/core/json/json.h"

namespace agent {

namespace {

// simdjson's depth for kMaxNesting as the JSON reader counts it: kMaxNesting levels, and
// one more when it holds no value (an empty innermost array or object).
constexpr size_t kLineDepth = framework::json::kMaxNesting + 1;

constexpr size_t kFirstCapacity = size_t(64) << 10;
// The document stream's least batch; a batch holds a region of lines whole.
constexpr size_t kMinBatchBytes = size_t(256) << 10;
// The pieces in which the file text is read again.
constexpr qint64 kAgainBytes = qint64(1) << 20;

// A file holds up to a million rows, each of which would otherwise keep its own copy of every
// role. Roles are few and short; past these bounds a text is kept as it is, so that a file of odd
// roles does not grow the shared set without end.
constexpr qsizetype kSharedMaxChars = 32;
constexpr qsizetype kSharedMaxTexts = 64;

bool isBlankLine(QByteArrayView line) {
    for (const char c : line) {
        if (uchar(c) >= 0x80) {
            // Unicode spaces (U+3000 and others) count too.
            const QString text = QString::fromUtf8(line);
            return std::all_of(text.cbegin(), text.cend(), [](QChar ch) { return ch.isSpace(); });
        }
        if (c != ' ' && (c < '\t' || c > '\r')) return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// The row of a value; simdjson's tree is read directly. Json holds only what simdjson refuses
// and Json reads: an integer beyond 64 bits.
std::shared_ptr<models::DatasetMessage> rowOf(const simdjson::dom::element& value,
                                              DatasetRowBlocks& blocks) {
    return parseDatasetDom(value, blocks);
}
std::shared_ptr<models::DatasetMessage> rowOf(const framework::Json& value,
                                              DatasetRowBlocks& blocks) {
    return parseDatasetJson(value, blocks);
}

// How much of `bytes` ends on a whole UTF-8 sequence: all of it but a sequence cut at its end.
qsizetype wholeUtf8(QByteArrayView bytes) {
    for (qsizetype i = bytes.size() - 1; i >= 0 && i >= bytes.size() - 4; --i) {
        const uchar b = uchar(bytes[i]);
        if ((b & 0xC0) == 0x80) continue;
        const qsizetype length = b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        return i + length <= bytes.size() ? bytes.size() : i;
    }
    return bytes.size();
}

// The lines of the `size` bytes of `source` from `from` on, each ended by a line feed, the
// terminators read as addLines reads them. Nullopt when fewer bytes come or they are no UTF-8.
std::optional<QString> linesAgain(QIODevice& source, qint64 from, qint64 size) {
    if (!source.seek(from)) return std::nullopt;
    // No more UTF-16 units than bytes, and a line feed for a last line without one.
    QString text(size + 1, Qt::Uninitialized);
    QChar* out = text.data();
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The bytes read and not yet decoded: a sequence cut by the end of a piece.
    QByteArray piece;
    QByteArray lines;
    bool afterCr = false;
    for (qint64 left = size; left > 0;) {
        const qsizetype kept = piece.size();
        const qsizetype more = qsizetype(std::min(left, kAgainBytes));
        piece.resize(kept + more);
        if (source.read(piece.data() + kept, more) != more) return std::nullopt;
        left -= more;
        const QByteArrayView whole = QByteArrayView(piece).first(wholeUtf8(piece));
        if (!afterCr && !whole.contains('\r')) {
            out = decoder.appendToBuffer(out, whole);
        } else {
            // A carriage return ends a line by itself or with the line feed after it.
            lines.resize(0);
            for (qsizetype at = 0; at < whole.size();) {
                if (std::exchange(afterCr, false) && whole[at] == '\n') {
                    ++at;
                    continue;
                }
                const qsizetype cr = whole.indexOf('\r', at);
                if (cr < 0) {
                    lines.append(whole.sliced(at));
                    break;
                }
                lines.append(whole.sliced(at, cr - at));
                lines.append('\n');
                afterCr = true;
                at = cr + 1;
            }
            out = decoder.appendToBuffer(out, lines);
        }
        piece.remove(0, whole.size());
    }
    if (!piece.isEmpty() || decoder.hasError()) return std::nullopt;
    if (out != text.constData() && out[-1] != QLatin1Char('\n')) *out++ = QLatin1Char('\n');
    text.resize(out - text.constData());
    return text;
}

std::unique_ptr<simdjson::dom::parser> parserNestingAtMost(size_t depth) {
    auto parser = std::make_unique<simdjson::dom::parser>();
    // Small at first: a parse grows the capacity to its text and keeps the depth.
    if (parser->allocate(kFirstCapacity, depth) != simdjson::SUCCESS) throw std::bad_alloc();
    return parser;
}

}  // namespace

DatasetTextImport::DatasetTextImport(DatasetImportTarget target)
    : _target(std::move(target)),
      _streamParser(parserNestingAtMost(kLineDepth)),
      _lineParser(parserNestingAtMost(kLineDepth)),
      // The array itself is the first level.
      _elementParser(parserNestingAtMost(kLineDepth - 1)),
      _array([this](QByteArrayView element) { return takeElement(element); }) {}

DatasetTextImport::~DatasetTextImport() = default;

void DatasetTextImport::share(QString& text) {
    if (text.size() > kSharedMaxChars) return;
    if (const auto known = _shared.constFind(text); known != _shared.cend()) {
        text = *known;
    } else if (_shared.size() < kSharedMaxTexts) {
        _shared.insert(text);
    }
}

void DatasetTextImport::append(std::shared_ptr<models::DatasetMessage> row) {
    if (!row) return;
    if (auto* chunk = dynamic_cast<models::EmbeddingChunk*>(row.get())) {
        chunk->product = _target.productLine;
        chunk->merchant = _target.merchant;
        chunk->code = _target.datasetCode;
    } else if (auto* chat = dynamic_cast<models::OpenAIJson*>(row.get())) {
        if (chat->messages) {
            for (models::DatasetChatMessage& message : *chat->messages) share(message.role);
        }
    } else if (auto* talk = dynamic_cast<models::SharegptJson*>(row.get())) {
        for (models::SharegptConversation& turn : talk->conversations) share(turn.from);
    } else if (auto* preference = dynamic_cast<models::SharegptRlhfJson*>(row.get())) {
        for (models::SharegptConversation& turn : preference->conversations) share(turn.from);
        if (preference->chosen) share(preference->chosen->from);
        if (preference->rejected) share(preference->rejected->from);
    }
    _rows.append(std::move(row));
}

void DatasetTextImport::scanIntoBuffer(QByteArrayView text) {
    if (_array.failed()) return;
    _array.scan(text);
    // The file text is the result now: the rows are dropped.
    if (_array.failed()) {
        _rows = {};
        _blocks = {};
    }
}

void DatasetTextImport::appendToBuffer(QByteArrayView line) {
    scanIntoBuffer(line);
    scanIntoBuffer("\n");
}

void DatasetTextImport::endJsonl(QByteArrayView line, qint64 lineStart) {
    _jsonl = false;
    _bufferFrom = _held.isEmpty() ? lineStart : _heldFrom;
    scanIntoBuffer(_held);
    _held.clear();
    appendToBuffer(line);
}

template <class Value>
bool DatasetTextImport::takeAsRow(const Value* value) {
    if (!value || !value->is_object()) {
        qCDebug(lcAgent) << "dataset import: a line that is no JSON object ends JSONL mode";
        return false;
    }
    try {
        std::shared_ptr<models::DatasetMessage> row = rowOf(*value, _blocks);
        _held.clear();
        append(std::move(row));
        return true;
    } catch (const framework::JsonDecodeError& e) {
        qCDebug(lcAgent).noquote() << "dataset import: a line ends JSONL mode:" << e.what();
        return false;
    }
}

bool DatasetTextImport::takeLine(QByteArrayView line) {
    simdjson::dom::element value;
    const simdjson::error_code error =
        _lineParser->parse(line.data(), size_t(line.size())).get(value);
    if (error != simdjson::NUMBER_ERROR) return takeAsRow(error ? nullptr : &value);
    const std::optional<framework::Json> json = framework::json::tryParse(line);
    return takeAsRow(json ? &*json : nullptr);
}

bool DatasetTextImport::takeElement(QByteArrayView element) {
    simdjson::dom::element value;
    const simdjson::error_code error =
        _elementParser->parse(element.data(), size_t(element.size())).get(value);
    std::optional<framework::Json> json;
    if (error == simdjson::NUMBER_ERROR) {
        // Read inside its array again, so that the nesting counts as it did there.
        json = framework::json::tryParse('[' + element.toByteArray() + ']');
        if (!json) return false;
        json = std::move(json->front());
    } else if (error) {
        return false;
    }
    if (json ? !json->is_object() : !value.is_object()) return false;
    try {
        append(json ? rowOf(*json, _blocks) : rowOf(value, _blocks));
        return true;
    } catch (const framework::JsonDecodeError& e) {
        qCDebug(lcAgent).noquote() << "dataset import: the array is no row list:" << e.what();
        return false;
    }
}

bool DatasetTextImport::addLines(QByteArrayView text, const LineCheck& check) {
    // In JSONL mode the region goes through simdjson's document stream at once; each document
    // is taken for the line it came from while the two agree. A line the stream does not match
    // (an object over several lines, two values on one line, a parse error) and every later
    // line of the region are parsed alone.
    simdjson::dom::document_stream stream;
    simdjson::dom::document_stream::iterator doc;
    simdjson::dom::document_stream::iterator docsEnd;
    bool streaming = false;
    if (_jsonl && !text.isEmpty()) {
        _padded.resize(text.size() + qsizetype(simdjson::SIMDJSON_PADDING));
        std::memcpy(_padded.data(), text.data(), size_t(text.size()));
        const size_t batch = std::max(size_t(text.size()), kMinBatchBytes);
        if (!_streamParser->parse_many(_padded.constData(), size_t(text.size()), batch)
                 .get(stream)) {
            doc = stream.begin();
            docsEnd = stream.end();
            streaming = true;
        }
    }
    qsizetype at = 0;
    while (at < text.size()) {
        const char* begin = text.data() + at;
        const char* end = std::find_if(begin, text.data() + text.size(),
                                       [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype lineEnd = end - text.data();
        qsizetype next = lineEnd + 1;
        if (lineEnd + 1 < text.size() && *end == '\r' && end[1] == '\n') ++next;
        const QByteArrayView line = text.sliced(at, lineEnd - at);
        if (check && !check(line)) {
            _handedOver += at;
            return false;
        }
        const qint64 lineStart = _handedOver + at;

        if (!_jsonl) {
            appendToBuffer(line);
        } else if (isBlankLine(line)) {
            if (_held.isEmpty()) _heldFrom = lineStart;
            _held.append(line);
            _held.append('\n');
        } else {
            bool taken = false;
            bool isRow = false;
            if (streaming && doc != docsEnd) {
                simdjson::dom::element value;
                const size_t start = doc.current_index();
                if (!(*doc).get(value) && start >= size_t(at) && start < size_t(lineEnd) &&
                    trimmed(doc.source()) == trimmed(std::string_view(line.data(), line.size()))) {
                    taken = true;
                    isRow = takeAsRow(&value);
                    ++doc;
                }
            }
            if (!taken) {
                streaming = false;
                isRow = takeLine(line);
            }
            if (!isRow) endJsonl(line, lineStart);
        }
        at = next;
    }
    _handedOver += text.size();
    return true;
}

std::optional<models::DatasetRows> DatasetTextImport::finish(QIODevice& source, qint64 origin) {
    _held.clear();
    if (_jsonl || _array.complete()) return std::move(_rows);
    _rows = {};
    _blocks = {};
    std::optional<QString> text =
        linesAgain(source, origin + _bufferFrom, _handedOver - _bufferFrom);
    if (!text) return std::nullopt;
    return models::DatasetRows{std::make_shared<models::FileText>(std::move(text))};
}

}  // namespace agent

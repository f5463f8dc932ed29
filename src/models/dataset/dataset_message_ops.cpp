#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include "models/dataset/dataset_message.h"

// The row operations of the dataset console: search, length filter, clean and conversion.

namespace models {

namespace {

QStringList wordsOf(const QString& keyword) { return keyword.split(u' '); }

bool hasAnyWord(const std::optional<QString>& text, const QStringList& words) {
    if (!text) return false;
    for (const QString& w : words) {
        if (text->contains(w)) return true;
    }
    return false;
}

bool hasAnyWord(const QString& text, const QStringList& words) {
    return hasAnyWord(std::optional<QString>(text), words);
}

bool inRange(qint64 length, qint64 min, qint64 max) { return length >= min && length <= max; }

bool lengthInRange(const std::optional<QString>& text, qint64 min, qint64 max) {
    return text && inRange(text->size(), min, max);
}

// The word as a pattern; an invalid pattern is matched literally. A clean runs the same few
// words over every row, so compiled patterns are kept (per thread, a handful at most).
const QRegularExpression& patternOf(const QString& word) {
    static thread_local QHash<QString, QRegularExpression> compiled;
    if (const auto it = compiled.constFind(word); it != compiled.cend()) return *it;
    if (compiled.size() >= 64) compiled.clear();
    QRegularExpression re(word);
    if (!re.isValid()) re.setPattern(QRegularExpression::escape(word));
    re.optimize();
    return *compiled.insert(word, re);
}

// Removes every match of every non-empty word.
void removeWords(QString& text, const QString& keyword) {
    for (const QString& word : wordsOf(keyword)) {
        if (word.isEmpty()) continue;
        text.remove(patternOf(word));
    }
}

std::optional<QString> firstContentOf(const QList<DatasetChatMessage>& messages,
                                      const QString& role) {
    for (const auto& m : messages) {
        if (m.role == role) return m.content;
    }
    return std::nullopt;
}

DatasetChatMessage line(const QString& role, const QString& content) { return {role, content}; }

}  // namespace

bool DatasetMessage::convertible(qint64 target) const {
    if (target == dataType()) return false;
    static constexpr std::pair<qint64, qint64> kPairs[] = {{0, 1},   {1, 30},  {10, 11}, {10, 12},
                                                           {10, 30}, {11, 10}, {12, 10}};
    for (const auto& [from, to] : kPairs) {
        if (from == dataType() && to == target) return true;
    }
    return false;
}

std::shared_ptr<DatasetMessage> DatasetMessage::convertedTo(qint64) const { return nullptr; }

std::shared_ptr<DatasetMessage> convertRow(const std::shared_ptr<DatasetMessage>& row,
                                           qint64 target) {
    if (auto converted = row->convertedTo(target)) return converted;
    return row;
}

// FileText
bool FileText::contains(const QString& keyword) const {
    return hasAnyWord(content, wordsOf(keyword));
}
bool FileText::filter(const QString& field, qint64 min, qint64 max) const {
    return field == QLatin1String("content") && lengthInRange(content, min, max);
}
void FileText::clean(const QString& keyword, bool, bool, bool) {
    if (!contains(keyword) || !content || content->isEmpty()) return;
    removeWords(*content, keyword);
}

// PreTrainTextJson
bool PreTrainTextJson::contains(const QString& keyword) const {
    return hasAnyWord(text, wordsOf(keyword));
}
bool PreTrainTextJson::filter(const QString& field, qint64 min, qint64 max) const {
    return field == QLatin1String("text") && lengthInRange(text, min, max);
}
void PreTrainTextJson::clean(const QString& keyword, bool, bool, bool) {
    if (!contains(keyword) || !text || text->isEmpty()) return;
    removeWords(*text, keyword);
}
std::shared_ptr<DatasetMessage> PreTrainTextJson::convertedTo(qint64 target) const {
    if (!convertible(target)) return nullptr;
    return std::make_shared<EmbeddingChunk>(0, text.value_or(QString()), QString(), QString(), 0, 0,
                                            QString());
}

// OpenAIJson
bool OpenAIJson::contains(const QString& keyword) const {
    if (!messages) return false;
    const QStringList words = wordsOf(keyword);
    for (const auto& m : *messages) {
        if (m.content.isEmpty()) continue;
        bool all = true;
        for (const QString& w : words) all = all && m.content.contains(w);
        if (all) return true;
    }
    return false;
}
bool OpenAIJson::filter(const QString& role, qint64 min, qint64 max) const {
    if (!messages) return false;
    for (const auto& m : *messages) {
        if (m.role == role && inRange(m.content.size(), min, max)) return true;
    }
    return false;
}
void OpenAIJson::clean(const QString& keyword, bool cleanRowAll, bool cleanRowWord,
                       bool cleanSentence) {
    if (!contains(keyword)) return;
    for (auto& m : *messages) {
        if (m.content.isEmpty()) continue;
        if (cleanSentence) {
            QString kept;
            for (const QString& piece : m.content.split(QStringLiteral("。"))) {
                if (!piece.contains(keyword)) kept += piece + QStringLiteral("。");
            }
            m.content = kept;
        } else if (cleanRowAll || cleanRowWord) {
            QString kept;
            for (const QString& row : m.content.split(u'\n')) {
                const bool drop = cleanRowAll ? row.contains(keyword) : row == keyword;
                if (!drop) kept += row + u'\n';
            }
            m.content = kept;
        } else {
            removeWords(m.content, keyword);
        }
    }
}
std::shared_ptr<DatasetMessage> OpenAIJson::convertedTo(qint64 target) const {
    if (!convertible(target)) return nullptr;
    const QList<DatasetChatMessage> all = messages.value_or(QList<DatasetChatMessage>());
    if (target == EmbeddingChunk::kType) {
        return std::make_shared<EmbeddingChunk>(
            0, firstContentOf(all, QStringLiteral("user")).value_or(QString()),
            firstContentOf(all, QStringLiteral("assistant")).value_or(QString()), QString(), 0, 0,
            QString());
    }
    if (target == SharegptJson::kType) {
        auto out = std::make_shared<SharegptJson>();
        for (const auto& m : all) {
            if (m.role == QLatin1String("system")) {
                out->system = m.content;
                continue;
            }
            out->conversations.append(
                {m.role == QLatin1String("user") ? QStringLiteral("human") : QStringLiteral("gpt"),
                 m.content});
        }
        return out;
    }
    auto out = std::make_shared<AlpacaJson>();
    out->input = QString();
    out->system = firstContentOf(all, QStringLiteral("system")).value_or(QString());
    QList<QList<QString>> closed = toHistories();
    out->history = QList<QList<QString>>();
    if (closed.isEmpty()) {
        out->instruction = QString();
        out->output = QString();
        return out;
    }
    // A turn of fewer than two texts has no answer: the missing text is the empty text.
    const QList<QString> last = closed.takeLast();
    out->instruction = last.value(0);
    out->output = last.value(1);
    out->history = closed;
    return out;
}

QList<QList<QString>> OpenAIJson::toHistories() const {
    QList<QList<QString>> closed;
    QList<QString> open;
    for (const auto& m : messages.value_or(QList<DatasetChatMessage>())) {
        if (m.role == QLatin1String("user")) {
            open.append(m.content);
        } else if (m.role == QLatin1String("assistant")) {
            open.append(m.content);
            closed.append(open);
            open.clear();
        }
    }
    return closed;
}

// AlpacaJson
bool AlpacaJson::contains(const QString& keyword) const {
    const QStringList words = wordsOf(keyword);
    if (hasAnyWord(instruction, words) || hasAnyWord(output, words) || hasAnyWord(input, words) ||
        hasAnyWord(system, words)) {
        return true;
    }
    if (history) {
        for (const auto& entry : *history) {
            for (const QString& text : entry) {
                if (hasAnyWord(text, words)) return true;
            }
        }
    }
    return false;
}
bool AlpacaJson::filter(const QString& field, qint64 min, qint64 max) const {
    if (field == QLatin1String("instruction")) return lengthInRange(instruction, min, max);
    if (field == QLatin1String("input")) return lengthInRange(input, min, max);
    if (field == QLatin1String("output")) return lengthInRange(output, min, max);
    if (field == QLatin1String("system")) return lengthInRange(system, min, max);
    if (field == QLatin1String("history")) {
        if (!history) return false;
        for (const auto& entry : *history) {
            if (!inRange(entry.size(), min, max)) return false;
        }
        return true;
    }
    return false;
}
std::shared_ptr<DatasetMessage> AlpacaJson::convertedTo(qint64 target) const {
    if (!convertible(target)) return nullptr;
    auto out = std::make_shared<OpenAIJson>();
    QList<DatasetChatMessage> lines;
    if (system) lines.append(line(QStringLiteral("system"), *system));
    if (history) {
        for (const auto& entry : *history) {
            lines.append(line(QStringLiteral("user"), entry.value(0)));
            lines.append(line(QStringLiteral("assistant"), entry.value(1)));
        }
    }
    const QString ask = instruction.value_or(QString());
    lines.append(line(QStringLiteral("user"), input && !input->isEmpty() ? ask + *input : ask));
    lines.append(line(QStringLiteral("assistant"), output.value_or(QString())));
    out->messages = lines;
    return out;
}

// SharegptJson
bool SharegptJson::contains(const QString& keyword) const {
    const QStringList words = wordsOf(keyword);
    for (const auto& turn : conversations) {
        if (hasAnyWord(turn.value, words)) return true;
    }
    return hasAnyWord(system, words) || hasAnyWord(tools, words);
}
bool SharegptJson::filter(const QString& field, qint64 min, qint64 max) const {
    if (field == QLatin1String("system")) return lengthInRange(system, min, max);
    if (field == QLatin1String("tools")) return lengthInRange(tools, min, max);
    return false;
}
std::shared_ptr<DatasetMessage> SharegptJson::convertedTo(qint64 target) const {
    if (!convertible(target)) return nullptr;
    auto out = std::make_shared<OpenAIJson>();
    QList<DatasetChatMessage> lines;
    if (system) lines.append(line(QStringLiteral("system"), *system));
    for (const auto& turn : conversations) {
        lines.append(line(turn.from == QLatin1String("human") ? QStringLiteral("user")
                                                              : QStringLiteral("assistant"),
                          turn.value));
    }
    out->messages = lines;
    return out;
}

// SharegptRlhfJson
bool SharegptRlhfJson::contains(const QString& keyword) const {
    const QStringList words = wordsOf(keyword);
    for (const auto& turn : conversations) {
        if (hasAnyWord(turn.value, words)) return true;
    }
    return false;
}
bool SharegptRlhfJson::filter(const QString& speaker, qint64 min, qint64 max) const {
    for (const auto& turn : conversations) {
        if (turn.from == speaker && inRange(turn.value.size(), min, max)) return true;
    }
    return false;
}

// EmbeddingChunk
bool EmbeddingChunk::contains(const QString& keyword) const {
    const QStringList words = wordsOf(keyword);
    return hasAnyWord(input, words) || hasAnyWord(output, words) || hasAnyWord(source, words) ||
           hasAnyWord(code, words) || hasAnyWord(merchant, words);
}
bool EmbeddingChunk::filter(const QString& field, qint64 min, qint64 max) const {
    if (field == QLatin1String("input")) return inRange(input.size(), min, max);
    if (field == QLatin1String("output")) return inRange(output.size(), min, max);
    return false;
}

}  // namespace models

#include "client/features/export/user/user_data_table_format.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/core/json/json.h"
#include "framework/utils/date_utils.h"
#include "models/nodes/choice_item_data.h"

namespace client {

Q_LOGGING_CATEGORY(lcUserGrid, "client.userdata")

namespace {

using framework::DataGridColumn;
using framework::DataGridFrozen;
using framework::DataGridRow;
using framework::Json;

const QString kNone = QStringLiteral("-");

QString oneLine(QString text) { return text.remove(u'\n'); }

DataGridColumn column(QString key, QString title, int width, bool frozen, bool resizable,
                      bool movable, bool keepsWidth) {
    DataGridColumn c;
    c.key = std::move(key);
    c.title = std::move(title);
    c.width = width;
    c.minWidth = 80;
    c.frozen = frozen ? DataGridFrozen::Start : DataGridFrozen::None;
    c.resizable = resizable;
    c.movable = movable;
    c.sortable = false;
    c.fill = !keepsWidth;
    return c;
}

// The five columns both grids start with; only the form grid's "ID" shares spare width.
QList<DataGridColumn> fixedColumns(bool quizGrid) {
    return {
        column(QStringLiteral("ID"), QStringLiteral("用户ID"), quizGrid ? 80 : 200, true, false,
               false, quizGrid),
        column(QStringLiteral("SubjectNum"), QStringLiteral("编号"), 150, true, true, false, true),
        column(QStringLiteral("SubjectName"), QStringLiteral("昵称"), 120, false, true, false,
               true),
        column(QStringLiteral("StartTime"), QStringLiteral("开始时间"), 200, false, true, true,
               true),
        column(QStringLiteral("EndTime"), QStringLiteral("完成时间"), 200, false, true, true,
               true)};
}

DataGridColumn dataColumn(QString key, QString title) {
    return column(std::move(key), oneLine(std::move(title)), 200, false, true, true, true);
}

template <class Record>
DataGridRow fixedCells(const Record& record) {
    return {QString::number(record.userId), record.twinNum.value_or(kNone),
            record.twinName.value_or(kNone), gridTimeText(record.startTime.value_or(0)),
            gridTimeText(record.createTime)};
}

void sortQuestions(models::UserQuizDetail& detail) {
    std::stable_sort(detail.questionList.begin(), detail.questionList.end(),
                     [](const auto& a, const auto& b) { return a.posX < b.posX; });
}

std::optional<Json> parsed(const QString& text) {
    if (text.isEmpty()) return std::nullopt;
    return framework::json::tryParse(text.toUtf8());
}

// Which questions and dimensions get a column, in column order; later clashing keys are left
// out (and logged once, by the column builder).
struct QuizPlan {
    QList<qsizetype> questions;  // indexes into the sorted question list
    QList<qint64> dimIds;
};

QuizPlan planQuiz(const models::UserQuizDetail& detail, bool log) {
    QuizPlan plan;
    QSet<QString> keys;
    for (const DataGridColumn& c : fixedColumns(true)) keys.insert(c.key);
    const auto take = [&](const QString& key) {
        if (!keys.contains(key)) {
            keys.insert(key);
            return true;
        }
        if (log) qCWarning(lcUserGrid).noquote() << QStringLiteral("重复的列 %1，已丢弃").arg(key);
        return false;
    };
    for (qsizetype i = 0; i < detail.questionList.size(); ++i) {
        if (take(QString::number(detail.questionList[i].nodeId))) plan.questions.append(i);
    }
    for (const auto& dim : detail.dimList) {
        if (dim.dimId != 0 && take(QString::number(dim.dimId))) plan.dimIds.append(dim.dimId);
    }
    return plan;
}

// The choices of a question, from its infoJson's "options"; none for anything else.
QList<models::ChoiceItemData> choicesOf(const QString& infoJson) {
    QList<models::ChoiceItemData> out;
    const auto info = parsed(infoJson);
    if (!info || !info->is_object()) return out;
    const auto options = info->find("options");
    if (options == info->end() || !options->is_array()) return out;
    for (const Json& option : *options) {
        try {
            out.append(models::ChoiceItemData::fromJson(option));
        } catch (const std::exception&) {
            // A malformed choice matches no answer.
        }
    }
    return out;
}

// Reads the answers' node ids and scores as the text streams by, without building its tree:
// the top level must be an object, each of its values an object with an integer "nodeId" and a
// numeric "score"; anything else in a value is passed over.
class AnswerScores : public nlohmann::json_sax<Json> {
public:
    QHash<qint64, double> scores;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t v) override { return number(double(v), true, v); }
    bool number_unsigned(number_unsigned_t v) override {
        return number(double(v), v <= quint64(std::numeric_limits<qint64>::max()), qint64(v));
    }
    bool number_float(number_float_t v, const string_t&) override { return number(v, false, 0); }
    bool string(string_t&) override { return scalar(); }
    bool binary(binary_t&) override { return scalar(); }
    bool start_object(std::size_t) override {
        if (++_depth == 2) {
            _node.reset();
            _score.reset();
        }
        _field = Field::Other;
        return true;
    }
    bool key(string_t& name) override {
        _field = _depth != 2        ? Field::Other
                 : name == "nodeId" ? Field::Node
                 : name == "score"  ? Field::Score
                                    : Field::Other;
        return true;
    }
    bool end_object() override {
        if (_depth == 2 && _node && _score) scores.insert(*_node, *_score);
        --_depth;
        _field = Field::Other;
        return true;
    }
    bool start_array(std::size_t) override {
        ++_depth;
        _field = Field::Other;
        return _depth > 1;  // a top-level list holds no answers
    }
    bool end_array() override {
        --_depth;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    enum class Field { Other, Node, Score };

    bool scalar() {
        _field = Field::Other;
        return _depth > 0;  // a top-level scalar holds no answers
    }
    bool number(double value, bool whole, qint64 integer) {
        if (_depth == 2 && _field == Field::Node && whole) _node = integer;
        if (_depth == 2 && _field == Field::Score) _score = value;
        return scalar();
    }

    int _depth = 0;
    Field _field = Field::Other;
    std::optional<qint64> _node;
    std::optional<double> _score;
};

// The answers' scores by node id; a later answer to the same node replaces an earlier one.
// Text that is not such an object gives none.
QHash<qint64, double> answerScores(const QString& scores) {
    if (scores.isEmpty()) return {};
    const QByteArray utf8 = scores.toUtf8();
    AnswerScores reader;
    try {
        if (!Json::sax_parse(utf8.constBegin(), utf8.constEnd(), &reader)) return {};
    } catch (const std::exception&) {
        return {};
    }
    return std::move(reader.scores);
}

QHash<qint64, double> settledOriginals(const models::UserQuiz& quiz) {
    QHash<qint64, double> out;
    if (!quiz.results || quiz.results->isEmpty()) return out;
    try {
        for (const auto& item : quiz.settleItems()) out.insert(item.dimId, item.original);
    } catch (const std::exception& e) {
        qCWarning(lcUserGrid).noquote()
            << QStringLiteral("用户答案解析失败 ") + QString::fromUtf8(e.what());
        out.clear();
    }
    return out;
}

// The categories of every record, first occurrence of a node id first, sorted by node id.
QList<models::CategoryItemData> collectCategories(const QList<models::UserSummary>& summaries,
                                                  QList<QList<models::CategoryItemData>>* each) {
    QList<models::CategoryItemData> collected;
    QSet<qint64> seen;
    for (const auto& summary : summaries) {
        QList<models::CategoryItemData> items;
        try {
            items = summary.categories();
        } catch (const std::exception& e) {
            qCWarning(lcUserGrid).noquote()
                << QStringLiteral("表单内容解析失败 ") + QString::fromUtf8(e.what());
        }
        for (const auto& item : items) {
            if (!seen.contains(item.nodeId)) {
                seen.insert(item.nodeId);
                collected.append(item);
            }
        }
        if (each) each->append(std::move(items));
    }
    std::stable_sort(collected.begin(), collected.end(),
                     [](const auto& a, const auto& b) { return a.nodeId < b.nodeId; });
    return collected;
}

}  // namespace

QString gridReal(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e')) {
        text += QStringLiteral(".0");
    }
    return text;
}

QList<DataGridColumn> generateQuizGridColumns(models::UserQuizDetail& detail) {
    sortQuestions(detail);
    const QuizPlan plan = planQuiz(detail, true);
    QList<DataGridColumn> columns = fixedColumns(true);
    for (const qsizetype i : plan.questions) {
        const auto& question = detail.questionList[i];
        columns.append(dataColumn(QString::number(question.nodeId), question.text));
    }
    for (const qint64 dimId : plan.dimIds) {
        const auto dim = std::find_if(detail.dimList.begin(), detail.dimList.end(),
                                      [dimId](const auto& d) { return d.dimId == dimId; });
        columns.append(dataColumn(QString::number(dimId), dim->text + QStringLiteral(" (总分") +
                                                              gridReal(dim->originalTotal) +
                                                              QStringLiteral("分)")));
    }
    return columns;
}

QList<DataGridRow> generateQuizGridRows(models::UserQuizDetail& detail) {
    sortQuestions(detail);
    const QuizPlan plan = planQuiz(detail, false);
    QList<QList<models::ChoiceItemData>> choices;
    choices.reserve(plan.questions.size());
    for (const qsizetype i : plan.questions) {
        choices.append(choicesOf(detail.questionList[i].infoJson));
    }
    QList<QHash<double, QString>> cellTexts(plan.questions.size());
    QList<DataGridRow> rows;
    rows.reserve(detail.userQuizList.size());
    for (const auto& quiz : detail.userQuizList) {
        DataGridRow row = fixedCells(quiz);
        row.reserve(row.size() + plan.questions.size() + plan.dimIds.size());
        const QHash<qint64, double> answers = answerScores(quiz.scores);
        for (qsizetype q = 0; q < plan.questions.size(); ++q) {
            const auto answer = answers.constFind(detail.questionList[plan.questions[q]].nodeId);
            if (answer == answers.constEnd()) {
                row.append(kNone);
                continue;
            }
            // Answers repeat a few scores per question: each text is made once and shared.
            auto known = cellTexts[q].constFind(*answer);
            if (known == cellTexts[q].constEnd()) {
                QString cell = gridReal(*answer);
                for (const auto& choice : choices[q]) {
                    if (choice.score == *answer) {
                        cell += u'.' + choice.text;
                        break;
                    }
                }
                known = cellTexts[q].insert(*answer, cell);
            }
            row.append(*known);
        }
        const QHash<qint64, double> originals = settledOriginals(quiz);
        for (const qint64 dimId : plan.dimIds) {
            const auto original = originals.constFind(dimId);
            row.append(original == originals.constEnd() ? kNone : gridReal(*original));
        }
        rows.append(std::move(row));
    }
    return rows;
}

QList<DataGridColumn> generateSummaryGridColumns(const QList<models::UserSummary>& summaries) {
    QList<DataGridColumn> columns = fixedColumns(false);
    for (const auto& category : collectCategories(summaries, nullptr)) {
        columns.append(dataColumn(QString::number(category.nodeId), category.text.value_or("")));
    }
    return columns;
}

QList<DataGridRow> generateSummaryGridRows(const QList<models::UserSummary>& summaries) {
    QList<QList<models::CategoryItemData>> each;
    const auto categories = collectCategories(summaries, &each);
    QList<DataGridRow> rows;
    rows.reserve(summaries.size());
    for (qsizetype s = 0; s < summaries.size(); ++s) {
        DataGridRow row = fixedCells(summaries[s]);
        QHash<qint64, QString> contents;
        for (const auto& item : each[s]) contents.insert(item.nodeId, item.content());
        for (const auto& category : categories) {
            row.append(contents.value(category.nodeId, kNone));
        }
        rows.append(std::move(row));
    }
    return rows;
}

UserDataGrid buildQuizGrid(models::UserQuizDetail detail) {
    UserDataGrid grid;
    grid.columns = generateQuizGridColumns(detail);
    grid.rows = generateQuizGridRows(detail);
    return grid;
}

UserDataGrid buildSummaryGrid(const QList<models::UserSummary>& summaries) {
    return {generateSummaryGridColumns(summaries), generateSummaryGridRows(summaries)};
}

QString gridTimeText(qint64 ms) {
    return framework::formatTime(ms, QStringLiteral("/"),
                                 QStringLiteral("yyyy年MM月dd日HH时mm分ss秒"));
}

}  // namespace client

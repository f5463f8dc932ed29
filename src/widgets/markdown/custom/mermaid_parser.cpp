#include "widgets/markdown/custom/mermaid_parser.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <stdexcept>

namespace widgets {

namespace {

class MermaidSyntaxError : public std::runtime_error {
public:
    explicit MermaidSyntaxError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
};

[[noreturn]] void syntaxError(const QString& message) { throw MermaidSyntaxError(message); }

struct ShapeDelimiters {
    QStringView open;
    QStringView close;
    MermaidShape shape;
};

// Longer openings first, so that "((" is not read as "(".
constexpr std::array kShapes{
    ShapeDelimiters{u"((", u"))", MermaidShape::Circle},
    ShapeDelimiters{u"([", u"])", MermaidShape::Stadium},
    ShapeDelimiters{u"[[", u"]]", MermaidShape::Subroutine},
    ShapeDelimiters{u"(", u")", MermaidShape::Rounded},
    ShapeDelimiters{u"[", u"]", MermaidShape::Rectangle},
    ShapeDelimiters{u"{", u"}", MermaidShape::Diamond},
    ShapeDelimiters{u">", u"]", MermaidShape::Asymmetric},
};

// The shapes of the full language that this subset does not draw.
constexpr std::array<QStringView, 6> kOtherShapes{u"(((", u"[(", u"[/", u"[\\", u"{{", u"(-"};

struct EdgePattern {
    QRegularExpression exp;  // group 1: the text written inside the arrow, if any
    MermaidStroke stroke;
};

const QList<EdgePattern>& edgePatterns() {
    static const QList<EdgePattern> patterns = [] {
        const auto p = [](const char* text, MermaidStroke stroke) {
            return EdgePattern{QRegularExpression(QString::fromLatin1(text)), stroke};
        };
        return QList<EdgePattern>{
            p(R"(()(?:-{2,}>|-{3,}))", MermaidStroke::Solid),
            p(R"(--[ \t]*([^\s\-][^\n]*?)[ \t]*(?:-{2,}>|-{3,}))", MermaidStroke::Solid),
            p(R"(()-\.+-(?:>)?)", MermaidStroke::Dotted),
            p(R"(-\.[ \t]*([^\s.][^\n]*?)[ \t]*\.+-(?:>)?)", MermaidStroke::Dotted),
            p(R"(()(?:={2,}>|={3,}))", MermaidStroke::Thick),
            p(R"(==[ \t]*([^\s=][^\n]*?)[ \t]*(?:={2,}>|={3,}))", MermaidStroke::Thick),
        };
    }();
    return patterns;
}

QString unquoted(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"')) return t.mid(1, t.size() - 2);
    return t;
}

bool isIdChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// One statement at a time, with a cursor over it.
class StatementReader {
public:
    StatementReader(const QString& text, MermaidGraph& graph, QHash<QString, int>& nodeIndex,
                    int cluster)
        : _text(text), _graph(graph), _nodeIndex(nodeIndex), _cluster(cluster) {}

    // A chain of node groups joined by edges.
    void readChain() {
        QList<int> from = readGroup();
        skipSpace();
        while (!atEnd()) {
            const auto [stroke, arrow, label] = readEdge();
            skipSpace();
            const QList<int> to = readGroup();
            for (int a : from) {
                for (int b : to) {
                    if (_graph.edges.size() >= MermaidParser::maxEdges)
                        syntaxError(
                            QStringLiteral("more than %1 edges").arg(MermaidParser::maxEdges));
                    _graph.edges.append({a, b, label, stroke, arrow});
                }
            }
            from = to;
            skipSpace();
        }
    }

private:
    struct Edge {
        MermaidStroke stroke;
        bool arrow;
        QString label;
    };

    bool atEnd() const { return _pos >= _text.size(); }
    void skipSpace() {
        while (!atEnd() && _text[_pos].isSpace()) ++_pos;
    }
    bool lookingAt(QStringView s) const { return QStringView(_text).mid(_pos).startsWith(s); }
    QString where() const { return QStringLiteral("at \"%1\"").arg(_text.mid(_pos, 20)); }

    QList<int> readGroup() {
        QList<int> group{readNode()};
        for (;;) {
            const qsizetype before = _pos;
            skipSpace();
            if (!lookingAt(u"&")) {
                _pos = before;
                return group;
            }
            ++_pos;
            skipSpace();
            group.append(readNode());
        }
    }

    int readNode() {
        const qsizetype start = _pos;
        while (!atEnd() && isIdChar(_text[_pos])) ++_pos;
        if (_pos == start) syntaxError(QStringLiteral("a node id expected ") + where());
        const QString id = _text.mid(start, _pos - start);
        int index = _nodeIndex.value(id, -1);
        if (index < 0) {
            if (_graph.nodes.size() >= MermaidParser::maxNodes)
                syntaxError(QStringLiteral("more than %1 nodes").arg(MermaidParser::maxNodes));
            index = int(_graph.nodes.size());
            _nodeIndex.insert(id, index);
            _graph.nodes.append({id, id, MermaidShape::Rectangle, _cluster});
        } else if (_graph.nodes[index].cluster < 0) {
            _graph.nodes[index].cluster = _cluster;
        }
        readShape(_graph.nodes[index]);
        if (lookingAt(u":::")) {
            _pos += 3;
            while (!atEnd() && (isIdChar(_text[_pos]) || _text[_pos] == u'-')) ++_pos;
        }
        return index;
    }

    void readShape(MermaidNode& node) {
        for (QStringView other : kOtherShapes) {
            if (lookingAt(other))
                syntaxError(QStringLiteral("a shape this view does not draw ") + where());
        }
        for (const ShapeDelimiters& d : kShapes) {
            if (!lookingAt(d.open)) continue;
            _pos += d.open.size();
            while (!atEnd() && _text[_pos].isSpace()) ++_pos;
            qsizetype end = -1;
            QString label;
            if (lookingAt(u"\"")) {
                const qsizetype quote = _text.indexOf(u'"', _pos + 1);
                if (quote < 0) syntaxError(QStringLiteral("an unclosed quote ") + where());
                label = _text.mid(_pos + 1, quote - _pos - 1);
                _pos = quote + 1;
                skipSpace();
                if (!lookingAt(d.close))
                    syntaxError(QStringLiteral("an unclosed shape ") + where());
                end = _pos;
            } else {
                end = _text.indexOf(d.close, _pos);
                if (end < 0) syntaxError(QStringLiteral("an unclosed shape ") + where());
                label = _text.mid(_pos, end - _pos).trimmed();
            }
            _pos = end + d.close.size();
            node.label = label;
            node.shape = d.shape;
            return;
        }
    }

    Edge readEdge() {
        for (const EdgePattern& p : edgePatterns()) {
            const QRegularExpressionMatch m =
                p.exp.match(_text, _pos, QRegularExpression::NormalMatch,
                            QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) continue;
            Edge edge{p.stroke, m.captured(0).endsWith(u'>'), m.captured(1).trimmed()};
            _pos = m.capturedEnd(0);
            skipSpace();
            if (lookingAt(u"|")) {
                const qsizetype close = _text.indexOf(u'|', _pos + 1);
                if (close < 0) syntaxError(QStringLiteral("an unclosed edge label ") + where());
                edge.label = unquoted(_text.mid(_pos + 1, close - _pos - 1));
                _pos = close + 1;
            }
            return edge;
        }
        syntaxError(QStringLiteral("an arrow expected ") + where());
    }

    const QString& _text;
    MermaidGraph& _graph;
    QHash<QString, int>& _nodeIndex;
    const int _cluster;
    qsizetype _pos = 0;
};

// Statements of a line: split at ";" outside double quotes.
QStringList statementsOf(const QString& line) {
    QStringList out;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'"') quoted = !quoted;
        if (line[i] == u';' && !quoted) {
            out.append(line.mid(start, i - start).trimmed());
            start = i + 1;
        }
    }
    out.append(line.mid(start).trimmed());
    out.removeAll(QString());
    return out;
}

MermaidDirection directionOf(QStringView word) {
    if (word == u"BT") return MermaidDirection::BottomUp;
    if (word == u"LR") return MermaidDirection::LeftRight;
    if (word == u"RL") return MermaidDirection::RightLeft;
    if (word == u"TB" || word == u"TD" || word.isEmpty()) return MermaidDirection::TopDown;
    syntaxError(QStringLiteral("an unknown direction \"%1\"").arg(word));
}

MermaidCluster clusterOf(const QString& rest, int parent, int number) {
    static const QRegularExpression idAndTitle(QStringLiteral(R"(^(\w+)\s*\[(.*)\]$)"));
    const QString generated = QStringLiteral("subgraph%1").arg(number);
    if (const QRegularExpressionMatch m = idAndTitle.match(rest); m.hasMatch())
        return {m.captured(1), unquoted(m.captured(2)), parent};
    if (rest.startsWith(u'"')) return {generated, unquoted(rest), parent};
    return {rest.isEmpty() ? generated : rest, rest, parent};
}

MermaidGraph parseGraph(const QString& source) {
    MermaidGraph graph;
    QHash<QString, int> nodeIndex;
    QList<int> open;  // the clusters around the current statement, innermost last
    bool header = false;
    for (const QString& rawLine : source.split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(u"%%")) continue;
        for (const QString& statement : statementsOf(line)) {
            const QString word = statement.section(u' ', 0, 0, QString::SectionSkipEmpty);
            const QString rest = statement.mid(word.size()).trimmed();
            if (!header) {
                if (word != u"graph" && word != u"flowchart")
                    syntaxError(QStringLiteral("not a flowchart: \"%1\"").arg(word));
                if (rest.contains(u' ')) syntaxError(QStringLiteral("an unknown direction"));
                graph.direction = directionOf(rest);
                header = true;
            } else if (word == u"subgraph") {
                if (open.size() >= MermaidParser::maxClusterDepth)
                    syntaxError(QStringLiteral("subgraphs nested too deep"));
                graph.clusters.append(
                    clusterOf(rest, open.isEmpty() ? -1 : open.last(), int(graph.clusters.size())));
                open.append(int(graph.clusters.size()) - 1);
            } else if (statement == u"end") {
                if (open.isEmpty()) syntaxError(QStringLiteral("\"end\" without a subgraph"));
                open.removeLast();
            } else if (word == u"style" || word == u"classDef" || word == u"class" ||
                       word == u"linkStyle" || word == u"click" || word == u"direction") {
                continue;
            } else {
                StatementReader(statement, graph, nodeIndex, open.isEmpty() ? -1 : open.last())
                    .readChain();
            }
        }
    }
    if (!header) syntaxError(QStringLiteral("an empty diagram"));
    if (!open.isEmpty()) syntaxError(QStringLiteral("a subgraph without \"end\""));
    return graph;
}

}  // namespace

MermaidParse MermaidParser::parse(const QString& source) {
    try {
        return {parseGraph(source), {}};
    } catch (const MermaidSyntaxError& e) {
        return {std::nullopt, QString::fromStdString(e.what())};
    }
}

}  // namespace widgets

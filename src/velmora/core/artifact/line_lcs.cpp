#include "velmora/core/artifact/line_lcs.h"

#include <QHash>
#include <vector>

namespace velmora {

namespace {

// Lines as small integers, so the search compares numbers.
struct Sequences {
    std::vector<int> a;
    std::vector<int> b;
};

Sequences encode(const QStringList& oldLines, const QStringList& newLines) {
    QHash<QString, int> ids;
    const auto idOf = [&ids](const QString& line) {
        auto it = ids.find(line);
        if (it == ids.end()) it = ids.insert(line, int(ids.size()));
        return it.value();
    };
    Sequences s;
    s.a.reserve(size_t(oldLines.size()));
    s.b.reserve(size_t(newLines.size()));
    for (const QString& line : oldLines) s.a.push_back(idOf(line));
    for (const QString& line : newLines) s.b.push_back(idOf(line));
    return s;
}

struct Split {
    qsizetype x = -1;
    qsizetype y = -1;
};

class MyersLcs {
public:
    MyersLcs(const std::vector<int>& a, const std::vector<int>& b, qint64 maxSteps)
        : _a(a), _b(b), _maxSteps(maxSteps) {}

    // Whether the search stopped at its step limit; what it appended is then no answer.
    bool exhausted() const { return _steps > _maxSteps; }

    // Appends the indices into `a` of a longest common subsequence of a[a0, a1) and b[b0, b1).
    void run(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1, std::vector<qsizetype>& out) {
        while (a0 < a1 && b0 < b1 && _a[size_t(a0)] == _b[size_t(b0)]) out.push_back(a0++), ++b0;
        qsizetype suffix = 0;
        while (a1 - suffix > a0 && b1 - suffix > b0 &&
               _a[size_t(a1 - suffix - 1)] == _b[size_t(b1 - suffix - 1)]) {
            ++suffix;
        }
        const qsizetype endA = a1 - suffix;
        const qsizetype endB = b1 - suffix;
        if (a0 < endA && b0 < endB) {
            const Split split = middle(a0, endA, b0, endB);
            if (exhausted()) return;
            const bool atCorner =
                (split.x == 0 && split.y == 0) || (split.x == endA - a0 && split.y == endB - b0);
            if (split.x >= 0 && !atCorner) {
                run(a0, a0 + split.x, b0, b0 + split.y, out);
                run(a0 + split.x, endA, b0 + split.y, endB, out);
            }
        }
        for (qsizetype i = endA; i < a1; ++i) out.push_back(i);
    }

private:
    // The point where a forward and a reverse furthest-reaching D-path meet, relative to
    // (a0, b0); x = -1 when the ranges share no line.
    Split middle(qsizetype a0, qsizetype a1, qsizetype b0, qsizetype b1) {
        const qsizetype n = a1 - a0;
        const qsizetype m = b1 - b0;
        const qsizetype maxD = (n + m + 1) / 2;
        const qsizetype offset = maxD;
        const qsizetype length = 2 * maxD + 2;
        std::vector<qsizetype> forward(size_t(length), -1);
        std::vector<qsizetype> reverse(size_t(length), -1);
        forward[size_t(offset + 1)] = 0;
        reverse[size_t(offset + 1)] = 0;
        const qsizetype delta = n - m;
        const bool front = (delta % 2) != 0;
        qsizetype k1start = 0, k1end = 0, k2start = 0, k2end = 0;
        const auto A = [&](qsizetype i) { return _a[size_t(a0 + i)]; };
        const auto B = [&](qsizetype i) { return _b[size_t(b0 + i)]; };
        for (qsizetype d = 0; d < maxD; ++d) {
            // Each pass looks at up to 2d + 2 diagonals; the snakes' compares count as they go.
            _steps += 2 * d + 2;
            if (exhausted()) return {};
            for (qsizetype k1 = -d + k1start; k1 <= d - k1end; k1 += 2) {
                const qsizetype k1o = offset + k1;
                qsizetype x1 =
                    (k1 == -d || (k1 != d && forward[size_t(k1o - 1)] < forward[size_t(k1o + 1)]))
                        ? forward[size_t(k1o + 1)]
                        : forward[size_t(k1o - 1)] + 1;
                qsizetype y1 = x1 - k1;
                const qsizetype from1 = x1;
                while (x1 < n && y1 < m && A(x1) == B(y1)) ++x1, ++y1;
                _steps += x1 - from1;
                forward[size_t(k1o)] = x1;
                if (x1 > n) {
                    k1end += 2;
                } else if (y1 > m) {
                    k1start += 2;
                } else if (front) {
                    const qsizetype k2o = offset + delta - k1;
                    if (k2o >= 0 && k2o < length && reverse[size_t(k2o)] != -1 &&
                        x1 >= n - reverse[size_t(k2o)]) {
                        return {x1, y1};
                    }
                }
            }
            for (qsizetype k2 = -d + k2start; k2 <= d - k2end; k2 += 2) {
                const qsizetype k2o = offset + k2;
                qsizetype x2 =
                    (k2 == -d || (k2 != d && reverse[size_t(k2o - 1)] < reverse[size_t(k2o + 1)]))
                        ? reverse[size_t(k2o + 1)]
                        : reverse[size_t(k2o - 1)] + 1;
                qsizetype y2 = x2 - k2;
                const qsizetype from2 = x2;
                while (x2 < n && y2 < m && A(n - x2 - 1) == B(m - y2 - 1)) ++x2, ++y2;
                _steps += x2 - from2;
                reverse[size_t(k2o)] = x2;
                if (x2 > n) {
                    k2end += 2;
                } else if (y2 > m) {
                    k2start += 2;
                } else if (!front) {
                    const qsizetype k1o = offset + delta - k2;
                    if (k1o >= 0 && k1o < length && forward[size_t(k1o)] != -1) {
                        const qsizetype x1 = forward[size_t(k1o)];
                        const qsizetype y1 = offset + x1 - k1o;
                        if (x1 >= n - x2) return {x1, y1};
                    }
                }
            }
        }
        return {};
    }

    const std::vector<int>& _a;
    const std::vector<int>& _b;
    const qint64 _maxSteps;
    qint64 _steps = 0;
};

}  // namespace

std::optional<QStringList> longestCommonLines(const QStringList& oldLines,
                                              const QStringList& newLines, qint64 maxSteps) {
    const Sequences s = encode(oldLines, newLines);
    std::vector<qsizetype> indices;
    MyersLcs search(s.a, s.b, maxSteps);
    search.run(0, qsizetype(s.a.size()), 0, qsizetype(s.b.size()), indices);
    if (search.exhausted()) return std::nullopt;
    QStringList common;
    common.reserve(qsizetype(indices.size()));
    for (qsizetype i : indices) common.append(oldLines.at(i));
    return common;
}

}  // namespace velmora

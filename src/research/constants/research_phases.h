#pragma once

#include <QString>
#include <QStringList>

namespace research {

// Follow-up phase codes: ASCII digits and one unit letter, W (7 days), M (28 days) or Y
// (364 days), e.g. "0W", "1M", "18M". A phase list is codes joined by ","; its normalised form is
// parse(list).join(","). Pure and reentrant; callable from any thread.
struct ResearchPhases {
    // The codes the group editor offers, in offset order.
    static const QStringList& options();

    // The code, trimmed, is digits and one of W, M, Y (case matters).
    static bool isValid(const QString& code);
    // Days from enrolment; 0 for an invalid code and for a count whose days overflow 64 bits.
    static qint64 offsetDays(const QString& code);
    // The valid codes of a list, upper-cased, de-duplicated by text, stably sorted by offset;
    // ["0W"] when none is left.
    static QStringList parse(const QString& phases);
    // parse(phases) joined with "," and no spaces.
    static QString normalized(const QString& phases);
    // baseTime + offsetDays × one day in epoch milliseconds, plain arithmetic; baseTime itself
    // when that would overflow.
    static qint64 phaseStartTime(const QString& code, qint64 baseTime);
};

}  // namespace research

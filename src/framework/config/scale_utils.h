#pragma once

#include <QList>
#include <QMargins>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace framework {

// The main window's logical size, taken at first use and kept: the first top-level window, or
// Config::windowSize when none exists yet.
QSizeF size();

// Lengths scaled to the window: width / 375 and height / 768 of the design.
double getHorizontalSize(double px);
double getVerticalSize(double px);
// Left 0, top the vertical size of 10, right 0, bottom the vertical size of `bottom`.
QMarginsF getPadding(double bottom);

// Consecutive pieces of n characters, the last holding the rest; one piece for a text of n
// characters or fewer (the empty text gives one empty piece). Throws for n <= 0.
QStringList splitString(const QString& text, qsizetype n);

// Consecutive sub-lists of 10 items, the last holding the rest; a list of at most 10 items
// (the empty one too) gives one sub-list holding it.
template <class T>
QList<QList<T>> splitList(const QList<T>& list) {
    constexpr qsizetype kPiece = 10;
    if (list.size() <= kPiece) return {list};
    QList<QList<T>> pieces;
    for (qsizetype i = 0; i < list.size(); i += kPiece) pieces.append(list.mid(i, kPiece));
    return pieces;
}

}  // namespace framework

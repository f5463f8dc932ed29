#include "framework/widgets/long_run_wrap.h"

#include <QPlainTextEdit>
#include <QTextBoundaryFinder>

namespace framework {

QTextOption::WrapMode wrapModeForText(const QString& text) {
    if (text.size() <= kMaxWordWrapRun) return QTextOption::WrapAtWordBoundaryOrAnywhere;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
    qsizetype last = 0;
    for (qsizetype at = breaks.toNextBoundary(); at >= 0; at = breaks.toNextBoundary()) {
        if (at - last > kMaxWordWrapRun) return QTextOption::WrapAnywhere;
        last = at;
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void fitWordWrapToText(QPlainTextEdit* view, const QString& text) {
    view->setWordWrapMode(wrapModeForText(text));
}

}  // namespace framework

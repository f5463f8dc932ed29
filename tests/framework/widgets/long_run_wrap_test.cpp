#include "framework/widgets/long_run_wrap.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>

namespace framework {
namespace {

TEST(LongRunWrapTest, OnlyARunWithoutABreakLongerThanTheLimitIsBrokenAnywhere) {
    const QString prose = QStringLiteral("a few words of prose ").repeated(2000);
    const QString cjk = QStringLiteral("中文段落没有空格但每个字之间都可以换行").repeated(1000);
    const QString lines = (QString(kMaxWordWrapRun - 1, u'x') + u'\n').repeated(4);
    struct Case {
        const char* what;
        QString text;
        QTextOption::WrapMode mode;
    };
    const Case cases[] = {
        {"empty", QString(), QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"long prose", prose, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a long paragraph of CJK", cjk, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a run at the limit", QString(kMaxWordWrapRun, u'x'),
         QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"runs at the limit, one per line", lines, QTextOption::WrapAtWordBoundaryOrAnywhere},
        {"a run one past the limit", QString(kMaxWordWrapRun + 1, u'x'), QTextOption::WrapAnywhere},
        {"a mebibyte line in prose", prose + QString(1 << 20, u'x') + prose,
         QTextOption::WrapAnywhere},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapModeForText(c.text), c.mode) << c.what;

    QPlainTextEdit view;
    fitWordWrapToText(&view, QString(kMaxWordWrapRun + 1, u'x'));
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAnywhere);
    fitWordWrapToText(&view, prose);
    EXPECT_EQ(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
}

}  // namespace
}  // namespace framework

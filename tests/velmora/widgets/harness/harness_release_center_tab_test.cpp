#include "velmora/widgets/harness/widgets/harness_release_center_tab.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "framework/platform/elided_label.h"
#include "framework/platform/virtual_list_view.h"
#include "support/print_to.h"

namespace {

using models::HarnessManifestRelease;

// A release card shows a version and meta values of any length as plain text on one line each:
// a long one ends in an ellipsis and leaves the status badge, the update time and the actions
// inside the card.
TEST(HarnessReleaseCenterTabTest, LongOrHostileVersionsAndChannelsEndInAnEllipsisInsideTheCard) {
    const struct {
        QString text;
        bool cut;
    } cases[] = {
        {QStringLiteral("<b>x</b>") + QString(150, u'长') + QString(150, u'V'), true},
        {QString(300, u'c'), true},
        {QStringLiteral("../x😀中文"), false},
    };
    velmora::HarnessReleaseCenterTab tab(nullptr, {});
    tab.resize(1000, 700);
    tab.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.left(12).toStdString());
        HarnessManifestRelease release;
        release.id = 7;
        release.status = 1;
        release.manifestVersion = c.text;
        release.clientPlatform = QStringLiteral("desktop");
        release.executionProfile = QStringLiteral("full");
        release.releaseChannel = c.text;
        release.updatedAt = 1'700'000'000'000;
        models::HarnessPagedResponse<HarnessManifestRelease> page;
        page.items = {release};
        tab.setReleasePage(page);
        tab.list()->relayout();
        QApplication::processEvents();  // the card's own layout
        QWidget* card = tab.list()->findChild<QWidget*>(QStringLiteral("releaseCard"));
        ASSERT_TRUE(card && card->isVisible());
        auto* version = card->findChild<framework::ElidedLabel*>(QStringLiteral("releaseVersion"));
        ASSERT_TRUE(version);
        EXPECT_EQ(version->fullText(), c.text);
        EXPECT_EQ(version->shownText().endsWith(u'…'), c.cut);
        EXPECT_EQ(version->textFormat(), Qt::PlainText);
        const QList<framework::ElidedLabel*> meta =
            card->findChildren<framework::ElidedLabel*>(QStringLiteral("releaseMeta"));
        ASSERT_EQ(meta.size(), 4);
        for (framework::ElidedLabel* m : meta) EXPECT_GT(m->width(), 0);
        EXPECT_EQ(meta[2]->shownText().endsWith(u'…'), c.cut);
        EXPECT_EQ(meta[3]->shownText(), meta[3]->fullText()) << "the time gave way to the channel";
        const QRect inside = card->rect();
        const QList<QWidget*> kept = {
            card->findChild<QWidget*>(QStringLiteral("releaseStatusBadge")), meta[3],
            card->findChild<QWidget*>(QStringLiteral("releasePublishButton"))};
        for (QWidget* w : kept) {
            ASSERT_TRUE(w);
            EXPECT_TRUE(inside.contains(QRect(w->mapTo(card, QPoint(0, 0)), w->size())))
                << w->objectName().toStdString();
        }
    }
}

}  // namespace

// A text colour given by setTextColour holds under the application's style sheet wherever the
// label sits: on a list's row, under an ancestor's colour sheet, after it was polished again.
#include "framework/theme/text_colour.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <functional>

#include "framework/platform/keyed_cards.h"
#include "framework/platform/virtual_list_view.h"
#include "support/app_look.h"
#include "support/drawn_ink.h"

namespace {

using testing_support::colourDistance;
using testing_support::drawnInk;

const QColor kColour(0xC6, 0x28, 0x28);

QLabel* colouredLabel(QWidget* parent) {
    auto* label = new QLabel(QStringLiteral("颜色 Colour"), parent);
    framework::setTextColour(label, kColour);
    return label;
}

TEST(TextColourTest, HoldsOnAListRowUnderAColourSheetAndAfterAPolishAgain) {
    testing_support::AppThemeInstalled theme;
    const struct {
        const char* name;
        // Builds the host with the label inside and returns the label once it is shown.
        std::function<QLabel*(QWidget& host)> place;
    } cases[] = {
        {"on a list's row",
         [](QWidget& host) {
             auto* list = new framework::VirtualListView(&host);
             QLabel* label = nullptr;
             auto* rows = new framework::KeyedCards(
                 framework::KeyedCards::madePerEntry(
                     [&label](const framework::KeyedCards::Entry&) -> QWidget* {
                         label = colouredLabel(nullptr);
                         return label;
                     },
                     40),
                 list);
             rows->setEntries({{QStringLiteral("row"), 1, 0, 0}});
             list->setDelegate(rows);
             list->setModel(rows);
             list->resize(300, 200);
             host.show();
             list->relayout();
             return label;
         }},
        {"under an ancestor's colour sheet",
         [](QWidget& host) {
             host.setStyleSheet(QStringLiteral("color: #1565C0;"));
             QLabel* label = colouredLabel(&host);
             host.show();
             return label;
         }},
        {"coloured after it was shown, then moved",
         [](QWidget& host) {
             auto* first = new QWidget(&host);
             auto* label = new QLabel(QStringLiteral("颜色 Colour"), first);
             host.show();
             QApplication::processEvents();
             framework::setTextColour(label, kColour);
             auto* second = new QWidget(&host);
             label->setParent(second);
             label->show();
             return label;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget host;
        host.resize(300, 200);
        QLabel* label = c.place(host);
        QApplication::processEvents();
        ASSERT_TRUE(label);
        label->adjustSize();
        const QColor ink = drawnInk(label);
        EXPECT_LE(colourDistance(ink, kColour), 12) << "drawn in " << ink.name().toStdString();
        EXPECT_EQ(label->palette().color(label->foregroundRole()), kColour);
    }
}

TEST(TextColourTest, AnInvalidColourLeavesTheWidgetAsItIs) {
    QLabel label;
    label.setStyleSheet(QStringLiteral("font-size: 20px;"));
    framework::setTextColour(&label, QColor());
    EXPECT_EQ(label.styleSheet(), QStringLiteral("font-size: 20px;"));
}

}  // namespace

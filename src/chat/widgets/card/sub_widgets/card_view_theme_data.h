#pragma once

#include <QColor>
#include <QString>

namespace chat {

// The side a card view is shown to: doctor gets the plain frame, patient the themed one.
enum class ShowType { doctor, patient };

// "ShowType." and the value's name.
QString showTypeName(ShowType type);

// The colours and metrics of the card shell for a show type and a theme variant.
struct CardViewThemeData {
    ShowType showType = ShowType::doctor;
    QColor backgroundColor;
    QColor panelColor;
    QColor closeButtonFill;
    QColor closeButtonBorder;
    QColor closeIconColor;
    QColor gradientTop;
    QColor gradientBottom;
    double headerTopInset = 16;
    double panelTopOffset = 56;
    double panelTopRadius = 28;
    double panelSideMargin = 10;
    double panelTopPadding = 0;
    double panelBottomPadding = 14;
    QString decorationAsset = QStringLiteral("assets/images/smileyface.png");

    // `variant` is the flow's theme (1 the default).
    static CardViewThemeData from(ShowType showType, int variant);
};

}  // namespace chat

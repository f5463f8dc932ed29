#pragma once

#include <QColor>
#include <QProxyStyle>

namespace framework {

// The application style under the theme's style sheet: the desktop's style, with the theme's
// focus ring drawn over every focused push or tool button and combo box, but kit buttons and
// controls whose own style sheet styles their focus, and round the current tab of a focused tab
// bar. A style-sheet border would make a focused plain button a box of the style sheet's,
// measured smaller than the style's button, and a layout would keep that size. A tab bar left at
// Qt's focus policy (Tab only) takes the focus on a click too, so the arrow keys move between its
// tabs after a click as after Tab; one set to another policy keeps it. A kit button or check box,
// whose focus border adds to its size, is measured again when it loses the focus. A drop-down with
// nothing chosen opens its popup on its first row that can be chosen. UI thread.
class FocusRingStyle : public QProxyStyle {
    Q_OBJECT
public:
    QColor ringColor() const { return _ring; }
    void setRingColor(const QColor& color) { _ring = color; }

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;
    using QProxyStyle::unpolish;
    void unpolish(QWidget* widget) override;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drawRing(const QStyleOption* option, const QRect& rect, QPainter* painter) const;

    QColor _ring;
};

}  // namespace framework

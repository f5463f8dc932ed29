#pragma once

#include <QColor>
#include <QLabel>
#include <QString>

#include "framework/platform/elided_label.h"
#include "framework/theme/text_style.h"

class QBoxLayout;
class QVBoxLayout;

namespace widgets {

class DriskMarkdown;

// The small building blocks the result cards share. Every text is plain text: an agent's text is
// never read as rich text.
framework::TextStyle cardStyle(double size, QColor color = QColor(0, 0, 0, 222), int weight = 400);
// Black at 87 % and 54 % opacity.
QColor darkText();
QColor greyText();

// A wrapping plain-text label.
QLabel* cardLabel(const QString& text, const framework::TextStyle& style,
                  QWidget* parent = nullptr);
// A plain-text label cut with an ellipsis after `maxLines` lines.
framework::ElidedLabel* elidedCardLabel(const QString& text, const framework::TextStyle& style,
                                        int maxLines, QWidget* parent = nullptr);
// A markdown view of `text` in the style.
DriskMarkdown* cardMarkdown(const QString& text, const framework::TextStyle& style,
                            QWidget* parent = nullptr);
// An icon of the card icon set as a fixed-size label.
QLabel* cardIcon(const QString& icon, const QColor& color, int size, QWidget* parent = nullptr);
// A horizontal grey line of the given thickness (drawn at least one device pixel high).
QWidget* thinDivider(double thickness = 0.2, QWidget* parent = nullptr);
// A column layout without margins, `spacing` apart, on `host`.
QVBoxLayout* cardColumn(QWidget* host, int spacing);

}  // namespace widgets

namespace widgets {

// A plain-text label that reports a tap (press and release inside it).
class TapLabel : public QLabel {
    Q_OBJECT
public:
    explicit TapLabel(const QString& text = {}, QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _pressed = false;
};

// A box that reports a tap anywhere inside it.
class TapBox : public QWidget {
    Q_OBJECT
public:
    explicit TapBox(QWidget* parent = nullptr);

signals:
    void tapped();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool _pressed = false;
};

}  // namespace widgets

namespace widgets {

// Puts `body` as the only child of `owner`'s column (made on first use) in place of `old`, which
// is deleted from the event loop; returns `body`. The cards rebuild through it.
QWidget* setCardBody(QWidget* owner, QWidget* old, QWidget* body);

}  // namespace widgets

namespace widgets {

// A column of the card title row (not copyable), a thin divider and `body`, `spacing` apart, in a
// borderless card box of `width` with corner radius `radius`.
QWidget* titledCard(const QString& icon, const QString& title, QWidget* body, double width,
                    double radius, int spacing = 4);
// A chip: the text in dark 14 on a pill filled light blue (blue at alpha 80).
QWidget* blueChip(const QString& text, QWidget* parent = nullptr);
// A borderless card box of `width` with the given corner radius around `child`.
QWidget* plainCardBox(QWidget* child, double width, double radius);

}  // namespace widgets

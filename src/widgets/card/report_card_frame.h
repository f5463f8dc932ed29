#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace widgets {

// The frame the result and navigation cards share: a card of 15 px corners without padding
// holding an optional title (centred, 18 px, extra bold, after a 5 px gap), the card's body
// and a footer bar (a light blue to white gradient with rounded bottom corners) with the footer
// text, cut with an ellipsis, and the card's trailing actions.
struct ReportCardFrameOptions {
    std::optional<double> width;  // none: natural width
    double margin = 0;
    QColor color{};  // invalid: the theme's surface
    bool selected = false;
    std::optional<QString> title;
};

class ReportCardFrame : public QWidget {
    Q_OBJECT

public:
    ReportCardFrame(QWidget* body, QString footer, QList<QWidget*> trailing,
                    ReportCardFrameOptions options, QWidget* parent = nullptr);

    QLabel* footerLabel() const { return _footer; }

    // A button of the footer bar.
    static QPushButton* footerButton(const QString& text, bool enabled = true);
    static QWidget* spacer(int width, int height);

private:
    QLabel* _footer = nullptr;
};

}  // namespace widgets

#pragma once

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>

class QPushButton;

namespace widgets {

// The shape the studio list cards share: a text avatar of the name (48, bold 16), the name in
// bold 14 and a grey second line (each one elided line), over a band with curved lower corners
// and a left-to-right gradient holding a label that takes the free width and one raised button.
// Radius 15, no border, margin or spacing. Keeps no state; the button calls `onTap`.
class StudioCardFrame : public QWidget {
    Q_OBJECT

public:
    struct Content {
        QString name;
        QString detail;
        QString label;
        QString buttonText;
        QList<QColor> gradient;
    };

    StudioCardFrame(Content content, std::function<void()> onTap, QWidget* parent = nullptr);

    QString label() const { return _content.label; }
    const QList<QColor>& gradient() const { return _content.gradient; }
    QPushButton* button() const { return _button; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Content _content;
    QWidget* _band = nullptr;
    QPushButton* _button = nullptr;
};

}  // namespace widgets

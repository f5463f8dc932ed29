#pragma once

#include <QWidget>
#include <functional>

class QHBoxLayout;
class QVBoxLayout;

namespace research {

// The frame of the research cards: rounded corners (radius 15) on the card's background, an
// upper part with the logo (48 × 48) beside a column for the record's texts, and a footer strip
// with a pale blue-to-white gradient for a time or status on the left and buttons on the right.
// `footer` false leaves the strip out for a 20-pixel gap. UI thread.
class ResearchCardFrame : public QWidget {
public:
    explicit ResearchCardFrame(bool footer = true, QWidget* parent = nullptr);

    QVBoxLayout* texts() const { return _texts; }
    // Null without a footer.
    QHBoxLayout* footer() const { return _footer; }
    void setBackground(const QColor& color);
    // 20 % opacity for an inactive record.
    void setLogoFaded(bool faded);

protected:
    void paintEvent(QPaintEvent* event) override;
    // After a reused card was given other texts: its heights are worked out again at once,
    // not at the next layout pass.
    void textsChanged();

private:
    QVBoxLayout* _texts = nullptr;
    QHBoxLayout* _footer = nullptr;
    QWidget* _footerStrip = nullptr;
    QWidget* _logo = nullptr;
    QColor _background = Qt::white;
    bool _faded = false;
};

// The application logo at `size` logical pixels for the device pixel ratio, rendered from its
// SVG once per size and ratio and kept; a null pixmap when the file cannot be read.
QPixmap researchLogo(int size, qreal devicePixelRatio);

// A small text button of the card footers.
QWidget* cardButton(const QString& text, const QColor& color, std::function<void()> onTap,
                    QWidget* parent);

}  // namespace research

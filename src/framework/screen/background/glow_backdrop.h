#pragma once

#include <QColor>
#include <QList>
#include <QPair>
#include <QWidget>
#include <optional>

namespace framework {

// A filled circle of the backdrop, placed by its distance from the backdrop's edges (a
// negative distance lets it stick out).
struct GlowBlob {
    QColor color;
    double diameter = 0;
    std::optional<double> left{};
    std::optional<double> top{};
    std::optional<double> right{};
    std::optional<double> bottom{};
};

// A vertical gradient with translucent circles over it.
struct GlowBackdropStyle {
    QList<QPair<double, QColor>> stops;
    QList<GlowBlob> blobs;
    QColor fill;

    // Warm cream to pale green (the loading and review screens).
    static GlowBackdropStyle warm();
    // Pale blue with brand-coloured circles (the login and verification-code screens).
    static GlowBackdropStyle login();
};

// The page background behind a screen's content; the content goes into its layout.
class GlowBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit GlowBackdrop(GlowBackdropStyle style, QWidget* parent = nullptr);

    const GlowBackdropStyle& style() const { return _style; }
    static QRectF blobRect(const GlowBlob& blob, const QSizeF& size);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    GlowBackdropStyle _style;
};

// The card's inner margin on every side.
constexpr int kCenteredCardPadding = 28;

// Fills `screen` with a backdrop of `style` holding a centred, vertically scrollable card of
// `width`, rounded by `radius`, that plays its entrance when first shown. Returns the card;
// its QVBoxLayout takes the content, inset by kCenteredCardPadding. `top` (may be null) goes
// above the scroll area.
QWidget* addCenteredCard(QWidget* screen, GlowBackdropStyle style, int width, int radius = 24,
                         QWidget* top = nullptr);

// Lets a card of the given width grow from 96 % to its full width over 420 ms (ease-out cubic)
// when it is first shown.
void playCardEntrance(QWidget* card, int width);

}  // namespace framework

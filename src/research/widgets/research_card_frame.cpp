#include "research/widgets/research_card_frame.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include "framework/utils/asset_path.h"

namespace research {

namespace {

constexpr int kCardRadius = 15;
constexpr int kLogoSize = 48;

// The gradient strip under a card's texts.
class FooterStrip : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(rect().topLeft(), rect().topRight());
        gradient.setColorAt(0, QColor(0xE6, 0xF0, 0xFF));
        gradient.setColorAt(1, Qt::white);
        QPainterPath path;
        path.addRoundedRect(rect(), kCardRadius, kCardRadius);
        p.fillPath(path, gradient);
    }
};

// The logo beside the texts, faded for an inactive record.
class LogoView : public QWidget {
public:
    explicit LogoView(QWidget* parent) : QWidget(parent) { setFixedSize(kLogoSize, kLogoSize); }
    void setFaded(bool faded) {
        _faded = faded;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setOpacity(_faded ? 0.2 : 1.0);
        p.drawPixmap(0, 0, researchLogo(kLogoSize, devicePixelRatioF()));
    }

private:
    bool _faded = false;
};

}  // namespace

QPixmap researchLogo(int size, qreal devicePixelRatio) {
    static QHash<QPair<int, int>, QPixmap> cache;  // UI thread only
    const QPair<int, int> key{size, qRound(devicePixelRatio * 100)};
    const auto found = cache.constFind(key);
    if (found != cache.constEnd()) return *found;
    QPixmap pixmap;
    QSvgRenderer renderer(framework::resolveAssetPath(QStringLiteral("assets/images/logo.svg")));
    if (renderer.isValid()) {
        pixmap = QPixmap(QSize(size, size) * devicePixelRatio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        renderer.render(&p);
        p.end();
        pixmap.setDevicePixelRatio(devicePixelRatio);
    }
    cache.insert(key, pixmap);
    return pixmap;
}

QWidget* cardButton(const QString& text, const QColor& color, std::function<void()> onTap,
                    QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, color);
    button->setPalette(palette);
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
    return button;
}

void ResearchCardFrame::textsChanged() {
    // Nested layouts keep their heights for a width until they are invalidated themselves.
    for (QLayout* layout : findChildren<QLayout*>()) layout->invalidate();
}

ResearchCardFrame::ResearchCardFrame(bool footer, QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* upper = new QHBoxLayout;
    upper->setContentsMargins(12, 12, 12, 8);
    upper->setSpacing(10);
    _logo = new LogoView(this);
    upper->addWidget(_logo, 0, Qt::AlignTop);
    _texts = new QVBoxLayout;
    _texts->setSpacing(4);
    upper->addLayout(_texts, 1);
    outer->addLayout(upper);
    if (footer) {
        _footerStrip = new FooterStrip(this);
        _footer = new QHBoxLayout(_footerStrip);
        _footer->setContentsMargins(12, 4, 8, 4);
        outer->addWidget(_footerStrip);
    } else {
        outer->addSpacing(20);
    }
}

void ResearchCardFrame::setBackground(const QColor& color) {
    _background = color;
    update();
}

void ResearchCardFrame::setLogoFaded(bool faded) { static_cast<LogoView*>(_logo)->setFaded(faded); }

void ResearchCardFrame::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(rect(), kCardRadius, kCardRadius);
    p.fillPath(path, _background);
}

}  // namespace research

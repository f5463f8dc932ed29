#include "chat/widgets/card/matrix/matrix_multi_widget.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "framework/constants/app_colors.h"
#include "framework/widgets/common_image_view.h"
#include "framework/widgets/group_button/group_button_controller.h"

namespace chat {

namespace {

constexpr int kTileInset = 8;
constexpr int kColumnGap = 12;
constexpr int kRowGap = 16;
constexpr int kTileHeight = 8 + 64 + 8 + 24;  // ring and panel around the badge, gap, text

}  // namespace

// One option: a badge (its icon, else its first letter) over its text, ringed when selected.
class MatrixMultiWidget::Tile : public QWidget {
public:
    Tile(framework::OptionItem option, std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), _option(std::move(option)), _onTap(std::move(onTap)) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        _fade = new QVariantAnimation(this);
        _fade->setDuration(180);
        _fade->setEasingCurve(QEasingCurve::OutCubic);
        connect(_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            _extent = v.toDouble();
            update();
        });
        if (!_option.icon.value_or(QString()).isEmpty()) {
            _icon = new framework::CommonImageView(*_option.icon, std::nullopt, std::nullopt, 36,
                                                   36, 0, framework::BoxFit::cover, this);
        }
    }

    void setSelected(bool selected) {
        if (selected == _selected) return;
        _selected = selected;
        _fade->stop();
        _fade->setStartValue(_extent);
        _fade->setEndValue(selected ? 1.0 : 0.0);
        _fade->start();
    }
    bool isSelected() const { return _selected; }

protected:
    QRectF badgeRect() const { return QRectF((width() - 36) / 2.0, 18, 36, 36); }
    void resizeEvent(QResizeEvent*) override {
        if (_icon) _icon->setGeometry(badgeRect().toRect());
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (rect().contains(e->position().toPoint()) && _onTap) _onTap();
    }
    // Space and Enter toggle the tile; the arrows walk the tiles as Tab does.
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
            case Qt::Key_Space:
            case Qt::Key_Return:
            case Qt::Key_Enter:
                if (_onTap) _onTap();
                return;
            case Qt::Key_Left:
            case Qt::Key_Up:
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextPrevChild(e->key() == Qt::Key_Right || e->key() == Qt::Key_Down);
                return;
            default:
                QWidget::keyPressEvent(e);
        }
    }
    void focusInEvent(QFocusEvent* e) override {
        QWidget::focusInEvent(e);
        update();
    }
    void focusOutEvent(QFocusEvent* e) override {
        QWidget::focusOutEvent(e);
        update();
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor main = framework::AppColors::mainColor();
        const QRectF ring((width() - 72) / 2.0, 0, 72, 72);
        QColor ringFill = main;
        ringFill.setAlphaF(_extent);
        p.setPen(QPen(ringFill, 1));
        p.setBrush(ringFill);
        p.drawRoundedRect(ring.adjusted(0.5, 0.5, -0.5, -0.5), 18, 18);
        if (hasFocus()) {
            // On the chosen tile's main-coloured ring the focus shows in white.
            p.setPen(QPen(_selected ? QColor(Qt::white) : main, 2, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(ring.adjusted(1, 1, -1, -1), 18, 18);
        }
        const QRectF panel = ring.adjusted(4, 4, -4, -4);
        p.setPen(Qt::NoPen);
        p.setBrush(_selected ? QColor(0x2E, 0x7D, 0x32) : QColor(0xA5, 0xD6, 0xA7));
        p.drawRoundedRect(panel, 16, 16);
        const QRectF badge = badgeRect();
        if (!_icon) {
            QFont f = font();
            f.setPixelSize(18);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(badge, Qt::AlignCenter, _option.text.value_or(QString()).left(1));
        }
        QFont f = font();
        f.setPixelSize(16);
        p.setFont(f);
        p.setPen(QColor(0x33, 0x33, 0x33));
        const QRectF line(0, ring.bottom() + 8, width(), 24);
        const QString text = _option.text.value_or(QStringLiteral("无"));
        p.drawText(line, Qt::AlignCenter,
                   p.fontMetrics().elidedText(text, Qt::ElideRight, width()));
    }

private:
    framework::OptionItem _option;
    std::function<void()> _onTap;
    framework::CommonImageView* _icon = nullptr;
    QVariantAnimation* _fade;
    bool _selected = false;
    double _extent = 0;
};

MatrixMultiWidget::MatrixMultiWidget(QList<framework::OptionItem> options,
                                     std::function<void()> onChanged,
                                     framework::GroupButtonController* controller, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _onChanged(std::move(onChanged)),
      _controller(controller) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    for (int i = 0; i < _options.size(); ++i) {
        auto* tile = new Tile(
            _options[i],
            [this, i] {
                _controller->toggleIndexes({i});
                if (_onChanged) _onChanged();
            },
            this);
        _tiles.append(tile);
    }
    const auto follow = [this] {
        const QSet<int> chosen = _controller->selectedIndexes();
        for (int i = 0; i < _tiles.size(); ++i) {
            static_cast<Tile*>(_tiles[i])->setSelected(chosen.contains(i));
        }
    };
    connect(_controller, &framework::GroupButtonController::changed, this, follow);
    follow();
}

int MatrixMultiWidget::resolveColumns(int count, double width) {
    if (count <= 1) return 1;
    return std::clamp(int(std::floor((width + kColumnGap) / 76)), 1, count);
}

double MatrixMultiWidget::resolveItemWidth(int columns, double width) {
    if (columns <= 1) return width;
    const double w = (width - (columns - 1) * kColumnGap) / columns;
    return std::isfinite(w) ? w : width;
}

namespace {

double usableWidth(int width) {
    const double w = width - 2 * kTileInset;
    return w > 16 ? w - 16 : w;
}

}  // namespace

int MatrixMultiWidget::heightForWidth(int width) const {
    if (_tiles.isEmpty()) return 2 * kTileInset;
    const int columns = resolveColumns(int(_tiles.size()), usableWidth(width));
    const int rows = int((_tiles.size() + columns - 1) / columns);
    return 2 * kTileInset + rows * kTileHeight + (rows - 1) * kRowGap;
}

QSize MatrixMultiWidget::sizeHint() const { return {400, heightForWidth(400)}; }

void MatrixMultiWidget::resizeEvent(QResizeEvent*) { place(width()); }

void MatrixMultiWidget::place(int width) {
    const double w = usableWidth(width);
    const int columns = resolveColumns(int(_tiles.size()), w);
    const double itemWidth = resolveItemWidth(columns, w);
    const int used = int(std::min<qsizetype>(columns, _tiles.size()));
    const double left = (width - (used * itemWidth + (used - 1) * kColumnGap)) / 2;
    for (int i = 0; i < _tiles.size(); ++i) {
        const int row = i / columns;
        const int column = i % columns;
        _tiles[i]->setGeometry(int(left + column * (itemWidth + kColumnGap)),
                               kTileInset + row * (kTileHeight + kRowGap), int(itemWidth),
                               kTileHeight);
    }
}

}  // namespace chat

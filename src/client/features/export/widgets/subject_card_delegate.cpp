#include "client/features/export/widgets/subject_card_delegate.h"

#include <QAbstractItemView>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include "framework/theme/app_theme.h"
#include "framework/theme/theme_tokens.h"

namespace client {

namespace {

QColor withAlpha(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

// A shadow as a few widening rounded rectangles of falling alpha: cheap, and soft enough at
// these sizes.
void paintShadow(QPainter& p, const QRectF& card, const QColor& color, double dy, double blur) {
    p.setPen(Qt::NoPen);
    const int steps = 4;
    for (int i = steps; i >= 1; --i) {
        const double grow = blur * i / steps / 2;
        p.setBrush(withAlpha(color, color.alphaF() / steps));
        p.drawRoundedRect(card.translated(0, dy).adjusted(-grow, -grow, grow, grow), 12 + grow,
                          12 + grow);
    }
}

// The card's shadow, fill and border, drawn once per look and size and then reused: the
// shadows are the costly part of a card.
QPixmap cardBackground(const QSize& size, bool selected, const QColor& primary, qreal ratio) {
    const QString key = QStringLiteral("subject-card-%1-%2-%3-%4-%5")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(selected)
                            .arg(primary.rgba())
                            .arg(ratio);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap)) return pixmap;
    pixmap = QPixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = SubjectCardDelegate::cardRect(QRectF(QPointF(0, 0), QSizeF(size)));
    if (selected) {
        // Within the cell's margins (a shadow cut by the cell's border ends in a straight edge):
        // at most 4 beside, 1 above and 7 below.
        paintShadow(p, card, withAlpha(primary, 0.35), 3, 8);
        paintShadow(p, card, withAlpha(primary, 0.15), 1, 4);
        QLinearGradient fill(card.topLeft(), card.bottomRight());
        fill.setColorAt(0, withAlpha(primary, 0.20));
        fill.setColorAt(1, withAlpha(primary, 0.08));
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(card, 12, 12);
        p.setBrush(fill);
        p.setPen(QPen(primary, 2));
    } else {
        paintShadow(p, card, QColor(0, 0, 0, 15), 2, 8);
        p.setBrush(Qt::white);
        p.setPen(QPen(QColor(0xE0, 0xE0, 0xE0), 1.5));
    }
    p.drawRoundedRect(card, 12, 12);
    p.end();
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void paintChip(QPainter& p, const QRectF& at, const QString& text, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(colour, 0.12));
    p.drawRoundedRect(at, 6, 6);
    p.setPen(colour);
    p.drawText(at, Qt::AlignCenter, text);
}

}  // namespace

SubjectCardDelegate::SubjectCardDelegate(QAbstractItemView* view)
    : QStyledItemDelegate(view), _view(view) {
    _clock.start();
    _frames.setInterval(16);
    connect(&_frames, &QTimer::timeout, this, &SubjectCardDelegate::tick);
}

std::pair<double, double> SubjectCardDelegate::progress(qint64 id, bool selected) const {
    auto it = _looks.find(id);
    if (it == _looks.end()) {
        // First sight: shown as it is, nothing to animate from.
        _looks.insert(id, {selected, -1});
        return {selected ? 1.0 : 0.0, selected ? 1.0 : 0.8};
    }
    if (it->selected != selected) {
        it->selected = selected;
        it->startedMs = _clock.elapsed();
    }
    if (it->startedMs < 0) return {selected ? 1.0 : 0.0, selected ? 1.0 : 0.8};
    const double t = std::min(1.0, double(_clock.elapsed() - it->startedMs) / kAnimationMs);
    if (t >= 1.0) it->startedMs = -1;
    const double fade = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    QEasingCurve spring(QEasingCurve::OutElastic);
    spring.setPeriod(0.4);
    const double bounce = spring.valueForProgress(t);
    const double look = selected ? fade : 1.0 - fade;
    const double scale = selected ? 0.8 + 0.2 * bounce : 1.0 - 0.2 * bounce;
    return {look, scale};
}

void SubjectCardDelegate::tick() {
    // Repaint only the cards still changing; stop when none is.
    QHash<qint64, QRect> running;
    running.swap(_running);
    for (auto it = running.cbegin(); it != running.cend(); ++it) {
        const auto look = _looks.constFind(it.key());
        if (look != _looks.constEnd() && look->startedMs >= 0) {
            _view->viewport()->update(it.value());
        }
    }
    if (running.isEmpty()) _frames.stop();
}

QRectF SubjectCardDelegate::cardRect(const QRectF& cell) {
    // The cards' 12 pixels apart are their cells' margins, where their shadows fade out.
    return cell.adjusted(kGap / 2, kGap / 4, -kGap / 2, -kGap * 3 / 4);
}

QSize SubjectCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return {kWidth, kHeight};
}

void SubjectCardDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    QPainter& p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
    const bool male = index.data(kMaleRole).toBool();
    const QColor primary = framework::AppTheme::tokens().primaryColor;
    const qint64 id = index.data(kIdRole).toLongLong();
    const auto [look, badgeScale] = progress(id, checked);
    if (_looks.value(id).startedMs >= 0) {
        _running.insert(id, option.rect);
        if (!_frames.isActive()) _frames.start();
    }
    const bool selected = look >= 0.5;
    const double baseOpacity = enabled ? 1.0 : 0.55;
    p.setOpacity(baseOpacity);

    const QRectF card = cardRect(QRectF(option.rect));
    const qreal ratio = p.device()->devicePixelRatioF();
    // The two looks cross-fade while the selection changes.
    if (look < 1.0) {
        p.drawPixmap(option.rect.topLeft(),
                     cardBackground(option.rect.size(), false, primary, ratio));
    }
    if (look > 0.0) {
        p.setOpacity(baseOpacity * look);
        p.drawPixmap(option.rect.topLeft(),
                     cardBackground(option.rect.size(), true, primary, ratio));
        p.setOpacity(baseOpacity);
    }

    // The gender spot behind the content, partly outside the top right corner.
    const QColor genderColour = male ? QColor(0x1E, 0x88, 0xE5) : QColor(0xEC, 0x40, 0x7A);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, 12, 12);
    p.setClipPath(clip);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(genderColour, 0.03 + 0.07 * look));
    p.drawEllipse(QRectF(card.right() - 50, card.top() - 30, 80, 80));
    p.restore();

    // The check badge in the top right corner.
    const double check = 22 * badgeScale;
    const QRectF badgeRect(card.right() - 10 - 11 - check / 2, card.top() + 10 + 11 - check / 2,
                           check, check);
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? primary : QColor(0xBD, 0xBD, 0xBD));
    p.drawEllipse(badgeRect);
    if (selected) {
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF c = badgeRect.center();
        const double u = check / 22;
        p.drawPolyline(QPolygonF(
            {c + QPointF(-5 * u, 0), c + QPointF(-1.5 * u, 3.5 * u), c + QPointF(5 * u, -4 * u)}));
    } else {
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(badgeRect.adjusted(check * 0.25, check * 0.25, -check * 0.25, -check * 0.25));
    }

    // Header: the gender tile, the name and the number badge.
    const QRectF tile(card.left() + 12, card.top() + 12, 42, 42);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(genderColour, 0.14));
    p.drawRoundedRect(tile, 10, 10);
    QFont symbol = option.font;
    symbol.setPointSizeF(symbol.pointSizeF() * 1.6);
    p.setFont(symbol);
    p.setPen(genderColour);
    p.drawText(tile, Qt::AlignCenter, male ? QStringLiteral("♂") : QStringLiteral("♀"));

    const double textLeft = tile.right() + 10;
    const double textWidth = card.right() - 36 - textLeft;
    QFont name = option.font;
    name.setBold(true);
    p.setFont(name);
    p.setPen(QColor(0x21, 0x21, 0x21));
    const QString nameText = QFontMetrics(name).elidedText(index.data(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, int(textWidth));
    p.drawText(QRectF(textLeft, tile.top(), textWidth, 22), Qt::AlignLeft | Qt::AlignVCenter,
               nameText);
    QFont small = option.font;
    small.setPointSizeF(small.pointSizeF() * 0.85);
    p.setFont(small);
    const QString number = index.data(kNumberRole).toString();
    const QString badge = number.isEmpty() ? QStringLiteral("无编号") : number;
    const QFontMetrics smallMetrics(small);
    const double badgeWidth =
        std::min(textWidth, double(smallMetrics.horizontalAdvance(badge) + 12));
    const QColor badgeColour = selected ? primary : QColor(0x75, 0x75, 0x75);
    paintChip(p, QRectF(textLeft, tile.top() + 24, badgeWidth, 18),
              smallMetrics.elidedText(badge, Qt::ElideRight, int(badgeWidth) - 8), badgeColour);

    // Footer: age and gender.
    const double footerTop = card.bottom() - 12 - 22;
    const QString age = QStringLiteral("%1岁").arg(index.data(kAgeRole).toInt());
    const QString gender = male ? QStringLiteral("♂ 男") : QStringLiteral("♀ 女");
    const double ageWidth = smallMetrics.horizontalAdvance(age) + 14;
    paintChip(p, QRectF(card.left() + 12, footerTop, ageWidth, 22), age, QColor(0xF5, 0x7C, 0x00));
    paintChip(p,
              QRectF(card.left() + 12 + ageWidth + 8, footerTop,
                     smallMetrics.horizontalAdvance(gender) + 14, 22),
              gender, QColor(0x1E, 0x88, 0xE5));

    // The keyboard's card: the list draws no focus of its own.
    if (option.state & QStyle::State_HasFocus) {
        p.setOpacity(1.0);
        p.setPen(QPen(framework::AppTheme::tokens().focusRing, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 12, 12);
    }
    p.restore();
}

}  // namespace client

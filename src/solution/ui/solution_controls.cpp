#include "solution/ui/solution_controls.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "solution/ui/laid_out_label.h"
#include "solution/ui/rounded_box.h"
#include "solution/ui/solution_palette.h"

namespace solution {

namespace {

constexpr int kControlIconSize = 20;
constexpr int kStateIconSize = 48;

QLabel* plainLabel(const QString& text, const framework::TextStyle& style, QWidget* parent,
                   bool dimmed = false) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(style.font(label->font()));
    QPalette p = label->palette();
    QColor color = framework::AppTheme::tokens().scheme.onSurface;
    if (dimmed) color = framework::AppTheme::tokens().scheme.onSurfaceVariant;
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
    return label;
}

framework::TextStyle bold(framework::TextStyle style) {
    style.weight = 700;
    return style;
}

// A status pill's rounded background, its ends half circles.
void paintPill(QPainter& painter, const QSize& size, const QColor& color, bool filled) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(QPointF(0, 0), size).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = box.height() / 2;
    if (filled) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
    } else {
        painter.setPen(QPen(solutionTint(color, 0.5), 1));
        painter.setBrush(solutionTint(color, 0.12));
    }
    painter.drawRoundedRect(box, radius, radius);
}

void connectAction(QAbstractButton* button, const SolutionAction& action) {
    button->setEnabled(bool(action));
    if (action) QObject::connect(button, &QAbstractButton::clicked, button, [action] { action(); });
}

void setIcon(QLabel* label, const QString& name, const QColor& color, int size) {
    label->setPixmap(framework::kitIconPixmap(name, color, size, label->devicePixelRatioF()));
}

// Painted rather than styled, see solutionBox.
class SolutionBox : public QWidget {
public:
    SolutionBox(const QColor& background, const QColor& border, int radius, QWidget* parent)
        : QWidget(parent), _background(background), _border(border), _radius(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintRoundedBox(painter, rect(), _radius, _background, _border);
    }

private:
    QColor _background;
    QColor _border;
    int _radius;
};

}  // namespace

QColor solutionTint(QColor color, double alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

QToolButton* solutionRefreshButton(const QString& objectName, QWidget* parent) {
    auto* refresh = new QToolButton(parent);
    refresh->setObjectName(objectName);
    refresh->setIcon(framework::kitIcon(QStringLiteral("refresh"),
                                        framework::AppTheme::tokens().scheme.onSurface, 20));
    refresh->setToolTip(QStringLiteral("刷新"));
    refresh->setAccessibleName(QStringLiteral("刷新"));
    return refresh;
}

QLineEdit* solutionSearchField(const QString& objectName, const QString& hint, QWidget* parent) {
    auto* search = new QLineEdit(parent);
    search->setObjectName(objectName);
    search->setPlaceholderText(hint);
    search->addAction(
        framework::kitIcon(QStringLiteral("search"), framework::AppTheme::tokens().hintColor, 18),
        QLineEdit::LeadingPosition);
    return search;
}

QWidget* solutionBox(const QString& objectName, const QColor& background, const QColor& border,
                     int radius, QWidget* parent) {
    auto* box = new SolutionBox(background, border, radius, parent);
    box->setObjectName(objectName);
    return box;
}

QLabel* solutionText(const QString& text, QWidget* parent, int pixelSize, int weight,
                     const QColor& color) {
    // Word-wrapped: the layouts ask its height at the same few widths many times; every frame
    // paints it, from the layout it keeps.
    auto* label = new LaidOutLabel(parent);
    label->setText(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setWeight(QFont::Weight(weight));
    label->setFont(font);
    if (color.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, color);
        label->setPalette(p);
    }
    return label;
}

QScrollArea* solutionVerticalScroll(const QString& objectName, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

SectionTitle::SectionTitle(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 0, 0);
    _title = plainLabel(title, bold(framework::AppTheme::tokens().textTheme.titleSmall), this);
    row->addWidget(_title);
}

QString SectionTitle::title() const { return _title->text(); }

void SectionTitle::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int barHeight = qMin(height(), 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(SolutionPaletteScope::of(this).primary);
    painter.drawRoundedRect(QRectF(0, (height() - barHeight) / 2.0, 4, barHeight), 2, 2);
}

SolutionSectionCard::SolutionSectionCard(const QString& title, QWidget* child, QWidget* parent)
    : SolutionSectionCard(title, child, Options{}, parent) {}

SolutionSectionCard::SolutionSectionCard(const QString& title, QWidget* child, Options options,
                                         QWidget* parent)
    : QWidget(parent), _iconName(options.icon) {
    const auto& text = framework::AppTheme::tokens().textTheme;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    if (!_iconName.isEmpty()) {
        _icon = new QLabel(this);
        _icon->setFixedSize(kControlIconSize, kControlIconSize);
        header->addWidget(_icon, 0, Qt::AlignTop);
    }
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(plainLabel(title, bold(text.titleSmall), this));
    if (!options.subtitle.isEmpty()) {
        titles->addWidget(plainLabel(options.subtitle, text.bodySmall, this, true));
    }
    header->addLayout(titles, 1);
    if (options.trailing) header->addWidget(options.trailing, 0, Qt::AlignTop);
    column->addLayout(header);
    if (child) column->addWidget(child);
}

bool SolutionSectionCard::event(QEvent* event) {
    if (event->type() == QEvent::Polish && _icon) {
        setIcon(_icon, _iconName, SolutionPaletteScope::of(this).primary, kControlIconSize);
    }
    return QWidget::event(event);
}

void SolutionSectionCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(framework::AppTheme::tokens().scheme.surface);
    const int radius = SolutionPaletteScope::of(this).radius;
    painter.drawRoundedRect(QRectF(rect()), radius, radius);
}

StatTile::StatTile(const QString& label, const QString& value, QWidget* parent) : QWidget(parent) {
    const auto& text = framework::AppTheme::tokens().textTheme;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(2);
    column->addWidget(plainLabel(value, bold(text.titleSmall), this));
    column->addWidget(plainLabel(label, text.bodySmall, this, true));
}

void StatTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const SolutionPalette& palette = SolutionPaletteScope::of(this);
    painter.setBrush(solutionTint(palette.primary, 0.06));
    painter.drawRoundedRect(QRectF(rect()), palette.smallRadius * 2, palette.smallRadius * 2);
}

StatusPill::StatusPill(const QString& label, const QColor& color, bool filled, QWidget* parent)
    : QWidget(parent), _label(label), _color(color), _filled(filled) {
    setFont(framework::AppTheme::tokens().textTheme.bodySmall.font(font()));
    setToolTip(_label.toHtmlEscaped());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor StatusPill::textColor() const {
    return _filled ? framework::AppTheme::tokens().kit.white : _color;
}

QSize StatusPill::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(_label) + 16, metrics.height() + 6};
}

void StatusPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // The antialiased path costs more than the pill's text: its picture is kept per size and
    // look. Scaled, the picture's edge would land between device pixels: drawn there.
    if (ratio != 1.0 || painter.transform().type() > QTransform::TxTranslate) {
        painter.save();
        paintPill(painter, size(), _color, _filled);
        painter.restore();
    } else {
        const QString key = QStringLiteral("solution-status-pill:%1x%2:%3:%4")
                                .arg(width())
                                .arg(height())
                                .arg(_color.rgba(), 0, 16)
                                .arg(int(_filled));
        QPixmap picture;
        if (!QPixmapCache::find(key, &picture)) {
            picture = QPixmap(size());
            picture.fill(Qt::transparent);
            QPainter into(&picture);
            paintPill(into, size(), _color, _filled);
            into.end();
            QPixmapCache::insert(key, picture);
        }
        painter.drawPixmap(0, 0, picture);
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(textColor());
    painter.drawText(rect(), Qt::AlignCenter, _label);
}

EmptyState::EmptyState(const QString& message, const QString& icon, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    auto* glyph = new QLabel(this);
    setIcon(glyph, icon, framework::AppTheme::tokens().hintColor, kStateIconSize);
    column->addWidget(glyph, 0, Qt::AlignHCenter);
    auto* text =
        plainLabel(message, framework::AppTheme::tokens().textTheme.bodyMedium, this, true);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    column->addStretch(1);
}

ErrorState::ErrorState(const QString& message, SolutionAction onRetry, QWidget* parent, Look look)
    : QWidget(parent), _look(look) {
    auto* column = new QVBoxLayout(this);
    column->addStretch(1);
    _icon = new QLabel(this);
    column->addWidget(_icon, 0, Qt::AlignHCenter);
    auto* text = plainLabel(message, framework::AppTheme::tokens().textTheme.bodyMedium, this);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    auto* retry = new QPushButton(QStringLiteral("重试"), this);
    retry->setObjectName(QStringLiteral("solution-retry"));
    if (look == Look::Alert) retry->setProperty("kitButton", "text");
    connectAction(retry, onRetry);
    column->addWidget(retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

bool ErrorState::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        const SolutionPalette& palette = SolutionPaletteScope::of(this);
        if (_look == Look::Alert) {
            setIcon(_icon, QStringLiteral("error_outline"), palette.danger, 40);
        } else {
            setIcon(_icon, QStringLiteral("cloud_off"), palette.neutral, kStateIconSize);
        }
    }
    return QWidget::event(event);
}

StaleBanner::StaleBanner(const QString& message, SolutionAction onRetry, QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    _icon = new QLabel(this);
    row->addWidget(_icon);
    row->addWidget(plainLabel(message, framework::AppTheme::tokens().textTheme.bodyMedium, this),
                   1);
    auto* retry = new QToolButton(this);
    retry->setText(QStringLiteral("重试"));
    retry->setAutoRaise(true);
    retry->setObjectName(QStringLiteral("solution-retry"));
    connectAction(retry, onRetry);
    row->addWidget(retry);
}

bool StaleBanner::event(QEvent* event) {
    if (event->type() == QEvent::Polish) {
        setIcon(_icon, QStringLiteral("warning_rounded"), SolutionPaletteScope::of(this).warning,
                kControlIconSize);
    }
    return QWidget::event(event);
}

void StaleBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const SolutionPalette& palette = SolutionPaletteScope::of(this);
    painter.setPen(QPen(palette.warning, 1));
    painter.setBrush(solutionTint(palette.warning, 0.1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), palette.smallRadius * 2,
                            palette.smallRadius * 2);
}

InlineLoading::InlineLoading(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QProgressBar(this);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(2);
    row->addWidget(bar);
    setFixedHeight(2);
}

SolutionPaginationBar::SolutionPaginationBar(int page, int pageCount, int pageSize,
                                             SolutionAction onPrevious, SolutionAction onNext,
                                             QWidget* parent)
    : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(plainLabel(caption(page, pageCount, pageSize),
                              framework::AppTheme::tokens().textTheme.bodySmall, this, true));
    const QColor iconColor = framework::AppTheme::tokens().scheme.onSurface;
    const auto addButton = [&](const char* name, const QString& icon, const QString& tip,
                               const SolutionAction& action) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(framework::kitIcon(icon, iconColor, kControlIconSize));
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        connectAction(button, action);
        row->addWidget(button);
    };
    addButton("solution-page-previous", QStringLiteral("chevron_left"), QStringLiteral("上一页"),
              onPrevious);
    addButton("solution-page-next", QStringLiteral("chevron_right"), QStringLiteral("下一页"),
              onNext);
}

QString SolutionPaginationBar::caption(int page, int pageCount, int pageSize) {
    return QStringLiteral("第 %1 / %2 页 · 每页 %3 条").arg(page).arg(pageCount).arg(pageSize);
}

SolutionMasterDetail::SolutionMasterDetail(QWidget* list, QWidget* detail, int listWidth,
                                           int listHeight, QWidget* parent)
    : QWidget(parent),
      _list(list),
      _detail(detail),
      _listWidth(listWidth),
      _listHeight(listHeight),
      _box(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
    _box->setContentsMargins(0, 0, 0, 0);
    _box->setSpacing(16);
    _box->addWidget(list);
    _box->addWidget(detail, 1);
    arrange(width());
}

void SolutionMasterDetail::replaceDetail(QWidget* detail) {
    // The layout hands the old item back to be deleted.
    delete _box->replaceWidget(_detail, detail);
    _detail->hide();
    _detail->deleteLater();
    _detail = detail;
}

void SolutionMasterDetail::replaceList(QWidget* list) {
    delete _box->replaceWidget(_list, list);
    _list->hide();
    _list->deleteLater();
    _list = list;
    arrange(width());
    // At once, not on the layout's queued show: callers read the new list straight away.
    _list->show();
}

bool SolutionMasterDetail::wide() const { return _box->direction() == QBoxLayout::LeftToRight; }

void SolutionMasterDetail::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange(width());
}

void SolutionMasterDetail::arrange(int width) {
    const bool isWide = width >= kWideFrom;
    _box->setDirection(isWide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (isWide) {
        _list->setMinimumHeight(0);
        _list->setMaximumHeight(QWIDGETSIZE_MAX);
        _list->setFixedWidth(_listWidth);
    } else {
        _list->setMinimumWidth(0);
        _list->setMaximumWidth(QWIDGETSIZE_MAX);
        _list->setFixedHeight(_listHeight);
    }
}

SolutionTapCard::SolutionTapCard(bool selected, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _selected(selected), _onTap(std::move(onTap)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

void SolutionTapCard::setSelected(bool selected) {
    if (std::exchange(_selected, selected) != selected) update();
}

void SolutionTapCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const auto& tokens = framework::AppTheme::tokens();
    const SolutionPalette& palette = SolutionPaletteScope::of(this);
    if (_selected) {
        QColor tint = palette.primary;
        tint.setAlphaF(0.06f);
        paintRoundedBox(painter, rect(), 12, tint, palette.primary, 1.5);
    } else {
        paintRoundedBox(painter, rect(), 12, tokens.cardColor,
                        hasFocus() ? palette.primary : tokens.scheme.outlineVariant);
    }
}

void SolutionTapCard::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) _onTap();
}

void SolutionTapCard::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event)) {
        _onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SolutionTapCard::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void SolutionTapCard::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

}  // namespace solution

#include "velmora/widgets/resource/file_tab_bar.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <functional>

#include "framework/platform/kit_icon.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "velmora/widgets/resource/file_preview_tables.h"

namespace velmora {

namespace {

constexpr int kAnimationMs = 150;

const framework::ColorScheme& scheme() { return framework::AppTheme::tokens().scheme; }

QColor dividerColour() {
    const framework::ColorScheme& s = scheme();
    if (!s.outlineVariant.isValid()) return s.onBackground;
    QColor colour = s.outlineVariant;
    colour.setAlphaF(0.3);
    return colour;
}

// 20 × 20: the close icon, or a small filled circle for a modified tab until it is hovered.
class TabCloseButton : public QWidget {
public:
    TabCloseButton(bool isModified, QWidget* parent) : QWidget(parent), _isModified(isModified) {
        setObjectName(QStringLiteral("fileTabClose"));
        setFixedSize(20, 20);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("关闭"));
    }

    std::function<void()> onTap;

protected:
    void enterEvent(QEnterEvent*) override {
        _hovered = true;
        update();
    }
    void leaveEvent(QEvent*) override {
        _hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap) {
            onTap();
        }
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(scheme().surfaceContainerHighest);
            p.drawRoundedRect(rect(), 4, 4);
        }
        const QColor colour = _hovered ? scheme().onSurface : scheme().onSurfaceVariant;
        if (_isModified && !_hovered) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawEllipse(QRectF(6, 6, 8, 8));
            return;
        }
        p.drawPixmap(
            3, 3,
            framework::kitIconPixmap(QStringLiteral("close"), colour, 14, devicePixelRatioF()));
    }

private:
    bool _isModified;
    bool _hovered = false;
};

// One tab: painted decoration and text, the close button a child faded in while hovered.
class FileTabItem : public QWidget {
public:
    FileTabItem(const OpenFileTab& tab, bool isActive, int maxWidth, QWidget* parent)
        : QWidget(parent),
          _name(tab.name()),
          _icon(fileIconName(tab.extension(), FileIconPlace::tab)),
          _isActive(isActive),
          _hasEdited(tab.hasEdited) {
        setObjectName(QStringLiteral("fileTab"));
        setFixedSize(qBound(80, maxWidth, 160), FileTabBar::kHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(tab.id());
        _close = new TabCloseButton(tab.hasEdited, this);
        _close->move(width() - 8 - _close->width(), (height() - _close->height()) / 2);
        _closeOpacity = new QGraphicsOpacityEffect(_close);
        _closeOpacity->setOpacity(0);
        _close->setGraphicsEffect(_closeOpacity);
        _fade = new QPropertyAnimation(_closeOpacity, "opacity", this);
        _fade->setDuration(kAnimationMs);
        _background = restingBackground();
        _backgroundAnimation = new QVariantAnimation(this);
        _backgroundAnimation->setDuration(kAnimationMs);
        connect(_backgroundAnimation, &QVariantAnimation::valueChanged, this,
                [this](const QVariant& value) {
                    _background = value.value<QColor>();
                    update();
                });
    }

    std::function<void()> onTap;
    void setOnClose(std::function<void()> onClose) { _close->onTap = std::move(onClose); }

protected:
    void enterEvent(QEnterEvent*) override { setHovered(true); }
    void leaveEvent(QEvent*) override { setHovered(false); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap) {
            onTap();
        }
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (framework::isActivationKey(*event) && onTap) {
            onTap();
            return;
        }
        QWidget::keyPressEvent(event);
    }
    void focusInEvent(QFocusEvent*) override { update(); }
    void focusOutEvent(QFocusEvent*) override { update(); }
    void paintEvent(QPaintEvent*) override {
        const framework::ColorScheme& s = scheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), _background);
        p.fillRect(QRect(width() - 1, 0, 1, height()), dividerColour());
        if (_isActive) p.fillRect(QRect(0, height() - 2, width(), 2), s.primary);
        if (hasFocus()) {
            p.setPen(QPen(s.primary, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -1.5, -2.5));
        }

        int x = 8;
        const QColor iconColour = _isActive ? s.primary : s.onSurfaceVariant;
        p.drawPixmap(x, (height() - 16) / 2,
                     framework::kitIconPixmap(_icon, iconColour, 16, devicePixelRatioF()));
        x += 16 + 6;
        if (_hasEdited) {
            p.setPen(Qt::NoPen);
            p.setBrush(s.primary);
            p.drawEllipse(QRectF(x, (height() - 6) / 2.0, 6, 6));
            x += 6 + 4;
        }
        QFont font = this->font();
        font.setPixelSize(12);
        font.setWeight(_isActive ? QFont::DemiBold : QFont::Normal);
        p.setFont(font);
        p.setPen(_isActive ? s.onSurface : s.onSurfaceVariant);
        const int right = _close->x() - 4;
        const QRect textRect(x, 0, qMax(0, right - x), height());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(_name, Qt::ElideRight, textRect.width()));
    }

private:
    QColor restingBackground() const {
        if (_isActive) return scheme().surface;
        if (_hovered) return scheme().surfaceContainerHigh;
        return Qt::transparent;
    }

    void setHovered(bool hovered) {
        if (_hovered == hovered) return;
        _hovered = hovered;
        _fade->stop();
        _fade->setStartValue(_closeOpacity->opacity());
        _fade->setEndValue(hovered ? 1.0 : 0.0);
        _fade->start();
        _backgroundAnimation->stop();
        _backgroundAnimation->setStartValue(_background);
        _backgroundAnimation->setEndValue(restingBackground());
        _backgroundAnimation->start();
    }

    QString _name;
    QString _icon;
    bool _isActive;
    bool _hasEdited;
    bool _hovered = false;
    QColor _background;
    TabCloseButton* _close = nullptr;
    QGraphicsOpacityEffect* _closeOpacity = nullptr;
    QPropertyAnimation* _fade = nullptr;
    QVariantAnimation* _backgroundAnimation = nullptr;
};

}  // namespace

FileTabBar::FileTabBar(int maxTabWidth, QWidget* parent)
    : QWidget(parent), _maxTabWidth(maxTabWidth) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(kHeight + 1);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(0);

    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar would take the tabs' height; the wheel scrolls the row instead.
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setWidgetResizable(false);
    _scroll->viewport()->setAutoFillBackground(false);
    _scroll->viewport()->installEventFilter(this);
    _row = new QWidget;
    _rowLayout = new QHBoxLayout(_row);
    _rowLayout->setContentsMargins(0, 0, 0, 0);
    _rowLayout->setSpacing(0);
    _scroll->setWidget(_row);
    _row->setAutoFillBackground(false);  // the bar paints the strip's colour
    layout->addWidget(_scroll, 1);

    auto* closeAll = new QToolButton(this);
    closeAll->setObjectName(QStringLiteral("fileTabBarCloseAll"));
    closeAll->setFixedSize(kHeight, kHeight);
    closeAll->setAutoRaise(true);
    closeAll->setIcon(framework::kitIcon(QStringLiteral("close"), scheme().onSurfaceVariant, 18));
    closeAll->setIconSize(QSize(18, 18));
    closeAll->setToolTip(QStringLiteral("关闭所有"));
    connect(closeAll, &QToolButton::clicked, this, &FileTabBar::closeAllRequested);
    layout->addWidget(closeAll);
    setVisible(false);
}

void FileTabBar::setTabs(const QList<OpenFileTab>& tabs,
                         const std::optional<QString>& activeTabId) {
    // A tab's own click may have led here: its widget goes after the event returns.
    while (QLayoutItem* item = _rowLayout->takeAt(0)) {
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    QWidget* active = nullptr;
    for (const OpenFileTab& tab : tabs) {
        auto* item = new FileTabItem(tab, tab.id() == activeTabId, _maxTabWidth, _row);
        const QString path = tab.id();
        item->onTap = [this, path] { Q_EMIT tabSelected(path); };
        item->setOnClose([this, path] { Q_EMIT tabClosed(path); });
        _rowLayout->addWidget(item);
        item->show();
        if (tab.id() == activeTabId) active = item;
    }
    _row->adjustSize();
    if (active) _scroll->ensureWidgetVisible(active, 0, 0);
    _empty = tabs.isEmpty();
    setVisible(!_empty);
    updateGeometry();
}

bool FileTabBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == _scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = _scroll->horizontalScrollBar();
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QSize FileTabBar::sizeHint() const {
    return _empty ? QSize(0, 0) : QSize(kHeight * 4, kHeight + 1);
}

void FileTabBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), scheme().surfaceContainerLow);
    const QColor divider = dividerColour();
    p.fillRect(QRect(0, height() - 1, width(), 1), divider);
    p.fillRect(QRect(width() - kHeight - 1, 0, 1, kHeight), divider);
}

}  // namespace velmora

#include "widgets/date/picker/date_range_field.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include "framework/platform/owner_bound.h"
#include "framework/platform/picker_keys.h"
#include "framework/theme/app_theme.h"
#include "framework/utils/date_utils.h"

namespace widgets {

DateRangeField::DateRangeField(DateRangeFieldConfig config, QWidget* parent)
    : QWidget(parent), _config(std::move(config)) {
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(_config.hintText);
}

void DateRangeField::setSelectedDateRange(std::optional<DateRange> range) {
    _config.selectedDateRange = std::move(range);
    update();
}

QString DateRangeField::text() const {
    const auto& r = _config.selectedDateRange;
    return framework::formatDateRange(r ? std::optional(r->start()) : std::nullopt,
                                      r ? std::optional(r->end()) : std::nullopt,
                                      _config.dateFormat);
}

QSize DateRangeField::sizeHint() const { return {320, 40}; }

void DateRangeField::paintEvent(QPaintEvent*) {
    const framework::ThemeTokens& t = framework::AppTheme::tokens();
    QPainter p(this);
    QFont f = font();
    f.setPixelSize(16);
    f.setWeight(QFont::Medium);
    p.setFont(f);
    const QRect area = rect().adjusted(0, 0, 0, -2);
    if (isEmpty()) {
        p.setPen(t.hintColor);
        p.drawText(area, Qt::AlignCenter, _config.hintText);
    } else {
        p.setPen(t.textColor);
        p.drawText(area, Qt::AlignCenter, text());
    }
    const QColor line = hasFocus() ? t.scheme.primary : t.divider;
    p.fillRect(QRect(0, height() - (hasFocus() ? 2 : 1), width(), hasFocus() ? 2 : 1), line);
}

void DateRangeField::mouseReleaseEvent(QMouseEvent*) { tap(); }

void DateRangeField::keyPressEvent(QKeyEvent* event) {
    if (framework::isActivationKey(*event)) {
        tap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DateRangeField::tap() {
    framework::bindTo(
        this, generateOnTap(), [] {}, QStringLiteral("range field"));
}

QCoro::Task<> DateRangeField::generateOnTap() {
    if (!_config.openPicker) co_return;
    QPointer<DateRangeField> self(this);
    // Copied: the field may be gone when the popup closes.
    RangeCallback onSelected = _config.onDateSelected;
    QCoro::Task<std::optional<DateRange>> opening = _config.openPicker(this, _config.pickerBuilder);
    const std::optional<DateRange> result = co_await std::move(opening);
    if (self && onSelected) onSelected(result);
}

}  // namespace widgets

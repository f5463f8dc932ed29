#include "client/features/export/widgets/export_scheme_selector.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "client/data/stores/export_store.h"
#include "client/features/export/widgets/export_small_views.h"

namespace client {

namespace {

struct SchemeTexts {
    const char* title;
    const char* available;
    const char* unavailable;
};

constexpr SchemeTexts kSchemes[3] = {
    {"个人时序宽表", "每个被试一个表格，按时序展示所有数据", "仅支持单个被试导出"},
    {"小组多Sheet", "每个被试一个Sheet，保留完整时序信息", "仅支持多个被试导出"},
    {"小组横向快照", "横向对比所有被试的最新数据", "仅支持多个被试导出"},
};

}  // namespace

SchemeOption::SchemeOption(const QString& title, QWidget* parent)
    : AnimatedTile(200, parent),
      _title(new QLabel(title, this)),
      _subtitle(new QLabel(this)),
      _badge(new QLabel(this)),
      _check(new QLabel(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    _check->setFixedSize(20, 20);
    _check->setAlignment(Qt::AlignCenter);
    row->addWidget(_check);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(_title);
    texts->addWidget(_subtitle);
    _subtitle->setWordWrap(true);
    row->addLayout(texts, 1);
    row->addWidget(_badge);
    applyLook(0);
}

void SchemeOption::present(bool chosen, bool available, const QString& subtitle,
                           const QString& reason) {
    _available = available;
    _subtitle->setText(subtitle);
    _badge->setText(reason);
    _badge->setVisible(!available);
    setEmphasised(chosen);
    refreshLook();
}

void SchemeOption::applyLook(double t) {
    const ExportHue& purple = ExportHue::purple();
    const QColor plainFill = _available ? QColor(Qt::white) : QColor(0xEE, 0xEE, 0xEE);
    const QColor fill = mix(plainFill, purple.shade50, t);
    const QColor border = mix(QColor(0xE0, 0xE0, 0xE0), purple.base, t);
    setStyleSheet(QStringLiteral("#tile { background: %1; border: %2px solid %3;"
                                 " border-radius: 10px; }")
                      .arg(fill.name())
                      .arg(t > 0.5 ? 2 : 1)
                      .arg(border.name()));
    const QString text =
        _available || t > 0.5 ? QStringLiteral("#212121") : QStringLiteral("#9E9E9E");
    _title->setStyleSheet(QStringLiteral("font-weight: 600; color: %1;").arg(text));
    _subtitle->setStyleSheet(
        QStringLiteral("font-size: 11px; color: %1;")
            .arg(_available ? QStringLiteral("#757575") : QStringLiteral("#9E9E9E")));
    _badge->setStyleSheet(
        QStringLiteral("background: #E0E0E0; color: #616161; border-radius: 8px;"
                       " padding: 2px 6px; font-size: 11px;"));
    _check->setText(t > 0.5 ? QStringLiteral("✓") : QString());
    _check->setStyleSheet(t > 0.5
                              ? QStringLiteral("background: %1; color: white;"
                                               " border-radius: 10px; font-weight: bold;")
                                    .arg(purple.base.name())
                              : QStringLiteral("border: 2px solid #BDBDBD; border-radius: 10px;"));
}

ExportSchemeSelector::ExportSchemeSelector(ExportStore& store, QWidget* parent)
    : QWidget(parent), _store(store) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(new ExportSectionHeader(QStringLiteral("导出方案"), QStringLiteral("▦"),
                                              ExportHue::purple(), std::nullopt, this));
    for (int i = 0; i < 3; ++i) {
        _options[i] = new SchemeOption(QString::fromUtf8(kSchemes[i].title), this);
        column->addWidget(_options[i]);
        const auto scheme = models::ExportScheme(i);
        connect(_options[i], &SchemeOption::clicked, this, [this, scheme] {
            if (!isAvailable(scheme, _subjects) || _store.isExporting()) return;
            _store.updateScheme(scheme);
        });
    }
    connect(&_store, &ExportStore::configChanged, this, &ExportSchemeSelector::showStore);
    connect(&_store, &ExportStore::isExportingChanged, this, &ExportSchemeSelector::showStore);
    showStore();
}

void ExportSchemeSelector::setSubjectCount(int count) {
    _subjects = count;
    showStore();
}

bool ExportSchemeSelector::isAvailable(models::ExportScheme scheme, int subjectCount) {
    if (subjectCount == 1) return scheme == models::ExportScheme::timeSeries;
    return subjectCount > 1 && scheme != models::ExportScheme::timeSeries;
}

QString ExportSchemeSelector::getSchemeDisableReason(models::ExportScheme scheme,
                                                     int subjectCount) {
    if (subjectCount == 0) return QStringLiteral("未选择被试");
    if (subjectCount == 1 && scheme != models::ExportScheme::timeSeries)
        return QStringLiteral("需要多个被试");
    if (subjectCount > 1 && scheme == models::ExportScheme::timeSeries)
        return QStringLiteral("仅单个被试");
    return {};
}

void ExportSchemeSelector::showStore() {
    const auto chosen = _store.config().scheme;
    for (int i = 0; i < 3; ++i) {
        const auto scheme = models::ExportScheme(i);
        const bool available = isAvailable(scheme, _subjects);
        _options[i]->present(
            scheme == chosen, available,
            QString::fromUtf8(available ? kSchemes[i].available : kSchemes[i].unavailable),
            getSchemeDisableReason(scheme, _subjects));
        _options[i]->setTappable(available && !_store.isExporting());
    }
}

}  // namespace client

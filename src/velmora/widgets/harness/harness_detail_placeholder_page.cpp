#include "velmora/widgets/harness/harness_detail_placeholder_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

HarnessDetailPlaceholderPage::HarnessDetailPlaceholderPage(const QVariantMap& extra,
                                                           std::function<void()> back,
                                                           QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("harnessDetailPlaceholderPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    auto* bar = new QHBoxLayout();
    auto* backButton = new QToolButton(this);
    backButton->setObjectName(QStringLiteral("harnessDetailBack"));
    backButton->setArrowType(Qt::LeftArrow);
    backButton->setToolTip(QStringLiteral("返回"));
    connect(backButton, &QToolButton::clicked, this, [back = std::move(back)] {
        if (back) back();
    });
    bar->addWidget(backButton);
    bar->addStretch(1);
    column->addLayout(bar);
    // The router's defaults for missing values.
    const struct {
        const char* key;
        QVariant fallback;
    } values[] = {{"product", 1},
                  {"layer", QStringLiteral("velmora")},
                  {"clientPlatform", QStringLiteral("desktop")},
                  {"executionProfile", QStringLiteral("full")},
                  {"languageType", QStringLiteral("-")}};
    for (const auto& v : values) {
        const QString key = QString::fromLatin1(v.key);
        auto* line =
            new QLabel(key + QStringLiteral(": ") + extra.value(key, v.fallback).toString(), this);
        line->setObjectName(QStringLiteral("harnessDetailValue"));
        line->setTextFormat(Qt::PlainText);
        column->addWidget(line);
    }
    auto* note = new QLabel(QStringLiteral("策略与路由编辑器尚未接入"), this);
    note->setObjectName(QStringLiteral("harnessDetailNote"));
    note->setTextFormat(Qt::PlainText);
    column->addWidget(note);
    column->addStretch(1);
}

}  // namespace velmora

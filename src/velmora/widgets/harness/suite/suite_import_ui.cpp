#include "velmora/widgets/harness/suite/suite_import_ui.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QToolButton>
#include <algorithm>

#include "framework/theme/app_theme.h"
#include "framework/theme/text_colour.h"
#include "velmora/widgets/harness/suite/suite_import_plan.h"

namespace velmora::suite_import {

QWidget* suiteStepHeader(const QString& title, const std::function<void()>& close,
                         QWidget* parent) {
    const auto& t = framework::AppTheme::tokens();
    auto* header = new QWidget(parent);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(suiteLabel(QStringLiteral("⬇"), header, t.scheme.primary));
    QLabel* text = suiteLabel(title, header);
    text->setObjectName(QStringLiteral("suiteTitle"));
    QFont font = text->font();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setWeight(QFont::DemiBold);
    text->setFont(font);
    row->addWidget(text, 1);
    if (close) {
        auto* button = new QToolButton(header);
        button->setObjectName(QStringLiteral("suiteClose"));
        button->setText(QStringLiteral("✕"));
        button->setToolTip(QStringLiteral("关闭"));
        button->setAutoRaise(true);
        QObject::connect(button, &QToolButton::clicked, header, close);
        row->addWidget(button);
    }
    return header;
}

int suitePolicyLanguageCount(const models::HarnessSuiteManifest& manifest,
                             const models::SuiteImportDiffItem& item) {
    if (item.kind == u"globalPolicy") {
        if (const auto* entry = firstGlobalPolicyEntry(manifest, item.id))
            return int(policyLanguageTypes(entry->languageTypes).size());
    } else if (item.kind == u"agentPolicy") {
        if (const auto* entry = firstAgentPolicyEntry(manifest, item.id))
            return int(policyLanguageTypes(entry->languageTypes).size());
    }
    return 1;
}

QLabel* suiteLabel(const QString& text, QWidget* parent, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    framework::setTextColour(label, colour);
    return label;
}

QPushButton* suiteButton(const QString& text, const QString& name, QWidget* parent, bool filled) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    if (filled) {
        const auto& t = framework::AppTheme::tokens();
        button->setDefault(true);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; padding: 6px 14px; "
                           "border-radius: 6px; } QPushButton:disabled { background: %3; }")
                .arg(t.scheme.primary.name(), t.scheme.onPrimary.name(), t.kit.grey400.name()));
    }
    return button;
}

QHBoxLayout* suiteButtonRow(std::initializer_list<QWidget*> controls) {
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    for (QWidget* control : controls) row->addWidget(control);
    return row;
}

}  // namespace velmora::suite_import

#pragma once

#include <QString>

class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class QWidget;

namespace quintarel {

// The pieces the skills and plug-ins tabs of the Murn settings both build. UI thread.

// `panel`'s layout: a column without margins or spacing.
QVBoxLayout* hubPanelColumn(QWidget* panel);

// A centred notice of an unavailable panel: an icon, the text and, smaller, the hint.
QWidget* hubPanelNotice(const QString& icon, const QString& text, QWidget* parent);

// The bar of "已安装" and "市场" over the stack it switches, both in `column`; the caller adds
// the two tabs to the stack in that order.
struct HubPanelTabs {
    QTabBar* bar = nullptr;
    QStackedWidget* tabs = nullptr;
};
HubPanelTabs addHubPanelTabs(QVBoxLayout* column, QWidget* panel);

}  // namespace quintarel

#pragma once

#include <QList>
#include <QString>
#include <functional>

#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

class QWidget;

namespace velmora {

struct ScenarioUiRenderContext;

// The one entry through which a scenario UI becomes a view. Flat UI records (no document, or a
// legacy one) go by renderer key to the generic or a domain panel, "panel" standing in for an
// unknown key; app documents go to the validation-failure panel when their layout has errors, else
// to the native module runtime, else to the layout-document renderer. The table is process-wide,
// insertion-ordered, filled on first use and never emptied. UI thread; no locking.
class ScenarioUiRendererRegistry : public IScenarioUiRenderer {
public:
    using Builder = std::function<QWidget*(QWidget* parent, const ScenarioUiRenderContext&)>;

    // Fills the table (after the layout-document and domain registries) unless it holds entries.
    static void initialize();
    // One builder per key, replacing an earlier one; keys are matched exactly.
    static void registerBuilder(const QString& key, Builder builder);
    // The keys in registration order.
    static QList<QString> keys();

    // Always a view: a builder that throws is logged and replaced by the placeholder.
    static QWidget* build(QWidget* parent, const ScenarioUiRenderContext& context);
    QWidget* build(const ScenarioUiRenderContext& context) override;

private:
    static QWidget* route(QWidget* parent, const ScenarioUiRenderContext& context);
};

}  // namespace velmora

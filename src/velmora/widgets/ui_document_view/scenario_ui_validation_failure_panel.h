#pragma once

#include <QString>

#include "velmora/core/scenario/models/scenario_ui_document.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_card.h"

class QPushButton;

namespace velmora {

// Shown instead of an app document whose layout validation found errors, so that a layout which
// would break the view tree is never built: the errors, the warnings and a button that copies a
// plain-text report. UI thread.
class ScenarioUiValidationFailurePanel : public ScenarioSduiCard {
    Q_OBJECT
public:
    explicit ScenarioUiValidationFailurePanel(ScenarioUiDocument document,
                                              QWidget* parent = nullptr);

    QPushButton* copyButton() const { return _copy; }

    // The report, every line ending with a line feed: metadata ("-" for an absent entry), the
    // errors, the warnings ("- none" for an empty list) and the document JSON indented by two.
    static QString _buildValidationReportText(const ScenarioUiDocument& document);

private:
    ScenarioUiDocument _document;
    QPushButton* _copy;
};

}  // namespace velmora

#pragma once

#include <QFrame>

#include "velmora/widgets/scenario_ui/scenario_ui_renderer.h"

class QLabel;

namespace velmora {

// The flat "builtin.business_artifact_panel": the panel's title, subtitle and description, the
// errors and warnings, and the data as read-only pretty JSON. Every text is plain text.
class BusinessArtifactPanel : public QFrame {
    Q_OBJECT
public:
    explicit BusinessArtifactPanel(const ScenarioUiRenderContext& context,
                                   QWidget* parent = nullptr);

    QLabel* titleLabel() const { return _title; }
    QLabel* subtitleLabel() const { return _subtitle; }
    QLabel* descriptionLabel() const { return _description; }

private:
    QLabel* _title;
    QLabel* _subtitle;
    QLabel* _description;
};

}  // namespace velmora

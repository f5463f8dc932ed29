#pragma once

#include <QColor>
#include <QLabel>
#include <QString>
#include <QWidget>
#include <functional>

#include "velmora/widgets/harness/suite/suite_import_state.h"

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QToolButton;

namespace velmora::suite_import {

// What a step screen asks of its dialog: the operations that need the dialog's services.
struct SuiteStepActions {
    std::function<void()> close;
    std::function<void()> pickFile;
    std::function<void()> loadPreview;
    std::function<void()> startImport;
};

// One screen of the wizard. It is built when its step is entered and refreshed in place from the
// state after every update while it is shown, so a field being typed in keeps its focus and
// caret. UI thread.
class SuiteImportStep : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    virtual void refresh(const SuiteImportFields& fields) = 0;
};

// The step header: a download glyph, the title, and when `close` is set the close icon
// "suiteClose" that calls it.
QWidget* suiteStepHeader(const QString& title, const std::function<void()>& close, QWidget* parent);
// A plain-text label (registry and manifest text never becomes markup), in `colour` when valid.
QLabel* suiteLabel(const QString& text, QWidget* parent, const QColor& colour = {});
// A push button named `name`; `filled` gives the primary fill.
QPushButton* suiteButton(const QString& text, const QString& name, QWidget* parent,
                         bool filled = false);
// A row that right-aligns the given controls.
QHBoxLayout* suiteButtonRow(std::initializer_list<QWidget*> controls);
// The language count of a policy item: its first manifest entry's language types, 1 when it
// lists none or has no entry.
int suitePolicyLanguageCount(const models::HarnessSuiteManifest& manifest,
                             const models::SuiteImportDiffItem& item);

}  // namespace velmora::suite_import

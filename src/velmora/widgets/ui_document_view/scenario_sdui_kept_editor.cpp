#include "velmora/widgets/ui_document_view/scenario_sdui_kept_editor.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>

#include "velmora/widgets/ui_document_view/scenario_sdui_build_scope.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_document_view.h"

namespace velmora::sdui {

namespace {

ScenarioSduiDocumentView* currentView() {
    ScenarioSduiBuildScope* scope = ScenarioSduiBuildScope::current();
    return scope ? scope->view() : nullptr;
}

// Gives the editor its focus back once it is shown in its new place, then goes.
class FocusWhenShown : public QObject {
public:
    explicit FocusWhenShown(QWidget* editor) : QObject(editor) { editor->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            static_cast<QWidget*>(watched)->setFocus(Qt::OtherFocusReason);
            deleteLater();
        }
        return false;
    }
};

}  // namespace

QWidget* takeKeptEditor(const QString& key, const QMetaObject& type, QWidget* parent) {
    ScenarioSduiDocumentView* view = currentView();
    if (!view) return nullptr;
    QWidget* kept = view->takeKeptWidget(key);
    if (!kept || !kept->metaObject()->inherits(&type)) return nullptr;
    const bool focused = kept->hasFocus();
    kept->setParent(parent);
    // Reparenting hides the editor and drops its focus; it takes it back once shown.
    if (focused) new FocusWhenShown(kept);
    return kept;
}

void keepEditor(const QString& key, QWidget* editor) {
    if (ScenarioSduiDocumentView* view = currentView()) view->keepWidget(key, editor);
}

bool setTextQuietly(QLineEdit* editor, const QString& text) {
    if (editor->text() == text) return false;
    const QSignalBlocker blocker(editor);
    editor->setText(text);
    return true;
}

bool setTextQuietly(QPlainTextEdit* editor, const QString& text) {
    if (editor->toPlainText() == text) return false;
    const QSignalBlocker blocker(editor);
    editor->setPlainText(text);
    return true;
}

}  // namespace velmora::sdui

#pragma once

#include <QApplication>
#include <QLabel>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include "framework/config/application.h"
#include "framework/core/event/event_type.h"
#include "framework/platform/elided_label.h"
#include "widgets/markdown/drisk_markdown.h"

namespace agent_cards_test {

// The full texts a card shows, in reading order: label texts (an elided label's full text) and
// markdown contents.
inline QStringList shownTexts(const QWidget* root) {
    QStringList texts;
    const auto visit = [&](const auto& self, const QObject* object) -> void {
        for (const QObject* child : object->children()) {
            const auto* widget = qobject_cast<const QWidget*>(child);
            if (!widget || widget->isHidden()) continue;
            if (const auto* elided = qobject_cast<const framework::ElidedLabel*>(widget)) {
                texts << elided->fullText();
            } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
                if (!label->text().isEmpty()) texts << label->text();
            } else if (const auto* md = qobject_cast<const widgets::DriskMarkdown*>(widget)) {
                texts << md->content();
            }
            self(self, widget);
        }
    };
    visit(visit, root);
    return texts;
}

// Lays a card out at a width and its height for that width, offscreen.
inline void layOut(QWidget* card, int width) {
    card->resize(width, 100);
    const int height =
        card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    card->resize(width, qMax(1, height));
    card->show();
    QApplication::processEvents();
}

// Records the app events of one name while alive.
class EventRecorder {
public:
    explicit EventRecorder(QString name) : _name(std::move(name)) {
        _handle = framework::Application::on(
            _name, [this](const QVariant& value) { values.append(value); }, true);
    }
    ~EventRecorder() { framework::Application::off(_name, _handle); }
    QVariantList values;

private:
    QString _name;
    framework::EventBus::Handle _handle;
};

}  // namespace agent_cards_test

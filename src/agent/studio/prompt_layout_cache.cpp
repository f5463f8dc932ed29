#include "agent/studio/prompt_layout_cache.h"

#include <QWidget>

#include "framework/theme/text_style.h"
#include "widgets/markdown/drisk_markdown.h"

namespace agent {

widgets::DriskMarkdown* PromptLayoutCache::take(const QString& text, QWidget* card) {
    while (true) {
        auto it = _kept.find(text);
        if (it == _kept.end()) break;
        QPointer<widgets::DriskMarkdown> view = it.value();
        _kept.erase(it);
        if (!view) continue;
        view->setParent(card);
        view->show();
        return view;
    }
    auto* view = new widgets::DriskMarkdown(card);
    view->setObjectName(QString::fromLatin1(kViewName));
    view->setStyle(framework::TextStyle{.size = 16});
    view->setContent(text);
    if (_width > 0) view->resize(_width, 0);
    return view;
}

void PromptLayoutCache::keepFrom(QWidget* card) {
    const auto views = card->findChildren<widgets::DriskMarkdown*>(QString::fromLatin1(kViewName));
    for (widgets::DriskMarkdown* view : views) {
        _width = view->width();
        view->hide();
        view->setParent(_holder);
        _kept.insert(view->content(), view);
    }
}

void PromptLayoutCache::dropUnused() {
    for (const QPointer<widgets::DriskMarkdown>& view : std::as_const(_kept)) {
        if (view) view->deleteLater();
    }
    _kept.clear();
}

}  // namespace agent

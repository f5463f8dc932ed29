#include "velmora/core/tool/tools/question_request.h"

namespace velmora {

QString QuestionRequest::toString() const {
    QString text = question + u'\n';
    if (!options || options->isEmpty()) {
        if (defaultValue)
            text +=
                QStringLiteral("\nDefault: ") + *defaultValue + QStringLiteral(" (press Enter)\n");
        return text.trimmed();
    }
    text += QStringLiteral("\nOptions:\n");
    for (int i = 0; i < options->size(); ++i) {
        const QString number = QString::number(i + 1);
        text += QStringLiteral("  ") +
                (allowMultiple ? u'[' + number + u']' : u'(' + number + u')') + u' ' +
                options->at(i) + u'\n';
    }
    if (defaultValue) text += QStringLiteral("\nDefault: ") + *defaultValue + u'\n';
    return text.trimmed();
}

}  // namespace velmora

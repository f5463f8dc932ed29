#include "chat/widgets/controller/asr_stream_controller.h"

namespace chat {

void AsrStreamController::update(const QString& recent, const QString& content) {
    if (recent == _recent && content == _text) return;
    _recent = recent;
    _text = content;
    Q_EMIT textChanged();
}

}  // namespace chat

#pragma once

#include <QList>
#include <QString>

#include "framework/core/json/json.h"
#include "framework/models/lobby/option_item.h"

namespace models {

// The modal dialog a frame of type 537 carries; it has no message header. Every key is
// required; decoding throws framework::JsonTypeError naming the key.
struct AlertDialogMessage {
    QList<framework::OptionItem> options;
    QString text;
    QString style;

    static AlertDialogMessage fromJson(const framework::Json& j);
    framework::Json toJson() const;
};

}  // namespace models

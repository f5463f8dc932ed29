#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <optional>

#include "framework/core/json/json.h"

namespace models {

// What a card of the socket-free card preview is.
enum class LocalCardKind {
    completed,
    image,
    text,
    start,
    end,
    summary,
    select,
    input,
    date,
    slider
};

// "LocalCardKind." followed by the value's name.
QString toString(LocalCardKind kind);

// One choice of a select card; both texts are non-empty (see LocalCardMessage::withOptions).
struct LocalCardOption {
    QString text;
    QString value;
    bool operator==(const LocalCardOption&) const = default;
};

// The user's answer to the current card; no answer for the kinds that take none.
struct LocalCardAction {
    std::optional<framework::Json> answer;
};

// One card of the preview, with every answer given so far in the session.
struct LocalCardMessage {
    LocalCardKind kind = LocalCardKind::text;
    QString text;
    QMap<QString, framework::Json> answers;
    std::optional<QString> key;
    QList<LocalCardOption> options;
    bool multiple = false;
    std::optional<QString> placeholder;
    std::optional<double> min;
    std::optional<double> max;
    std::optional<double> step;
    std::optional<framework::Json> value;
    std::optional<QUrl> asset;
    std::optional<QString> altText;

    // Keeps the options whose text and value are both non-empty, in order.
    static QList<LocalCardOption> withOptions(const QList<LocalCardOption>& options);
};

}  // namespace models

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "framework/core/json/json.h"

namespace devserver {

using framework::Json;

// The pieces of a scripted OpenAI-style streamed chat turn, each one "data:" payload.

// One chunk of choice 0 with `delta`, and `finish` as its finish_reason unless null.
QByteArray turnChunk(const Json& delta, const Json& finish = Json());
// One chunk that calls the function `name` with `arguments` (sent as their JSON text).
QByteArray turnCallChunk(int index, const QString& id, const QString& name, const Json& arguments);
// The content chunks of `text`, about `size` characters each, cut between code points.
QList<QByteArray> turnTextChunks(const QString& text, int size);

// The text of a request's last message when it is the user's: its content, or its text parts
// joined; empty otherwise.
QString turnLastUserText(const Json& messages);

}  // namespace devserver

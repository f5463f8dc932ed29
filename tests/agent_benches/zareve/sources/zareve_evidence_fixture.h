#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

#include "devserver/web_stand_in.h"
#include "framework/core/json/json.h"

namespace agent_benches_testing {

// A page of the stand-in's outside web answering as an evidence service does.
devserver::WebPage evidenceAnswer(const QByteArray& body, int status = 200,
                                  const QByteArray& contentType = "application/json");
devserver::WebPage evidenceAnswer(const framework::Json& body, int status = 200);

// The text of the ZareveSourceException the call threw ("ZareveSourceException(<code>)"), or
// "answered".
QString evidenceFailureOf(const std::function<void()>& call);

}  // namespace agent_benches_testing

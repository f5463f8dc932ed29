#include "zareve_evidence_fixture.h"

#include "agent_benches/zareve/sources/zareve_source_evidence.h"

namespace agent_benches_testing {

devserver::WebPage evidenceAnswer(const QByteArray& body, int status,
                                  const QByteArray& contentType) {
    devserver::WebPage page;
    page.status = status;
    page.contentType = contentType;
    page.body = body;
    return page;
}

devserver::WebPage evidenceAnswer(const framework::Json& body, int status) {
    return evidenceAnswer(QByteArray::fromStdString(body.dump()), status);
}

QString evidenceFailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const agent_benches::ZareveSourceException& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("answered");
}

}  // namespace agent_benches_testing

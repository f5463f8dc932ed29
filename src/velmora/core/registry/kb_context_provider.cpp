#include "velmora/core/registry/kb_context_provider.h"

#include <QStringList>

#include "velmora/core/registry/capability_negotiator.h"
#include "velmora/core/registry/kb_resource.h"
#include "velmora/core/skills/skills_logging.h"

namespace velmora {

KbContextProvider::KbContextProvider(std::shared_ptr<CapabilityNegotiator> negotiator, int limit)
    : _negotiator(std::move(negotiator)), _limit(limit) {}

QCoro::Task<QString> KbContextProvider::buildKbContext(QList<QString> requires_) {
    QList<QString> wanted;
    for (const QString& capability : requires_) {
        if (capability.startsWith(QLatin1String("capability.kb."))) {
            wanted.append(capability.mid(int(qstrlen("capability."))));
        } else if (capability.startsWith(QLatin1String("kb."))) {
            wanted.append(capability);
        }
    }
    if (wanted.isEmpty() || !_negotiator) co_return QString();
    const NegotiationResult result = _negotiator->negotiate(wanted, std::nullopt);
    if (!result.unresolved.isEmpty()) {
        qCWarning(lcVelmoraSkills).noquote() << "KbContextProvider: unresolved KB capabilities: [" +
                                                    QStringList(result.unresolved).join(", ") + "]";
    }
    QList<std::shared_ptr<KbResource>> bases;
    for (const auto& provider : result.providerResources()) {
        if (auto kb = std::dynamic_pointer_cast<KbResource>(provider)) bases.append(kb);
    }
    if (bases.isEmpty()) co_return QString();
    QString block = QStringLiteral("<knowledge_base>\n");
    for (const auto& kb : bases) {
        auto extracting = extractKbText(kb);
        const QString text = (co_await std::move(extracting)).trimmed();
        if (text.isEmpty()) continue;
        block += QStringLiteral("<kb id=\"%1\" type=\"%2\">\n")
                     .arg(kb->kbId(), kbContentTypeName(kb->contentType())) +
                 text + QStringLiteral("\n</kb>\n");
    }
    block += QStringLiteral("</knowledge_base>");
    qCDebug(lcVelmoraSkills).noquote()
        << QStringLiteral("KbContextProvider: injected %1 KB(s)").arg(bases.size());
    co_return block;
}

QCoro::Task<QString> KbContextProvider::extractKbText(std::shared_ptr<KbResource> kb) const {
    auto reading = kb->fullText();
    const QString full = co_await std::move(reading);
    if (full.size() <= _limit) co_return full;
    qCWarning(lcVelmoraSkills).noquote()
        << QStringLiteral("KbContextProvider: KB \"%1\" truncated (%2 > %3 bytes)")
               .arg(kb->kbId())
               .arg(full.size())
               .arg(_limit);
    QString kept = full.left(_limit);
    qsizetype omitted = full.size() - _limit;
    const qsizetype cut = kept.lastIndexOf(u'\n');
    if (cut > 0) {
        kept = kept.left(cut);
        omitted = full.size() - cut;
    }
    co_return kept + QStringLiteral("\n\n[kb truncated: %1 bytes omitted]").arg(omitted);
}

}  // namespace velmora

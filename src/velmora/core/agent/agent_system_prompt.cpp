#include "velmora/core/agent/agent_system_prompt.h"

#include <QFile>
#include <QStringList>

#include "framework/core/errors.h"
#include "framework/utils/asset_path.h"
#include "velmora/core/agent/velmic_agent.h"
#include "velmora/core/output/output_contract.h"

namespace velmora {

namespace {

QString readCitationAsset() {
    const QString asset = QStringLiteral("assets/agents/data_provenance_citation.md");
    QFile file(framework::resolveAssetPath(asset));
    if (!file.open(QIODevice::ReadOnly)) {
        throw framework::IoError(
            QStringLiteral("cannot read %1: %2").arg(asset, file.errorString()));
    }
    // The asset holds the lines, each ended by a line break; the block opens with one more.
    return QLatin1Char('\n') + QString::fromUtf8(file.readAll());
}

}  // namespace

const QString& dataProvenanceCitationBlock() {
    static const QString block = readCitationAsset();
    return block;
}

std::optional<QString> buildAgentSystemPrompt(
    const VelmicAgent& agent, const std::optional<VelmicScenarioOutputContract>& contract) {
    QStringList blocks;
    if (!agent.systemPrompt.isEmpty()) blocks.append(agent.systemPrompt);
    if (agent.tools.contains(QStringLiteral("write_file")))
        blocks.append(dataProvenanceCitationBlock());
    if (contract) {
        const QString instruction = toSystemInstruction(*contract);
        if (!instruction.isEmpty()) blocks.append(instruction);
    }
    if (blocks.isEmpty()) return std::nullopt;
    return blocks.join(QLatin1Char('\n'));
}

}  // namespace velmora

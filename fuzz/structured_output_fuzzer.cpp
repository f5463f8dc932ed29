// A model's answer through the structured-output parser, the validator (the decoded value
// checked against itself as a schema) and the envelope parser. None of them throws; an envelope
// written back parses again into as many blocks.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "velmora/core/output/output_envelope.h"
#include "velmora/core/output/structured_output_parser.h"
#include "velmora/core/output/structured_output_validator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool strict = data[0] % 2 == 1;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const auto parsed = velmora::StructuredOutputParser::parse(text, strict);
    fuzzing::check(parsed.parsedSuccessfully == parsed.errors.isEmpty(), "success has no errors");
    if (!parsed.parsedData) return 0;
    const auto validated =
        velmora::StructuredOutputValidator::validate(*parsed.parsedData, parsed.parsedData);
    fuzzing::check(validated.validatedSuccessfully == validated.errors.isEmpty(),
                   "validity has no errors");
    const auto envelope = velmora::OutputEnvelopeParser::parse(*parsed.parsedData);
    if (envelope.envelope) {
        const auto again = velmora::OutputEnvelopeParser::parse(envelope.envelope->toJson());
        fuzzing::check(
            again.envelope && again.envelope->blocks.size() == envelope.envelope->blocks.size(),
            "a written envelope keeps its blocks");
    }
    return 0;
}

#pragma once

#include <QByteArrayView>

#include "agent_benches/creative/spec/creative_spec.h"

namespace agent_benches {

// Reads "creative-spec/v1" documents: the bench's stored canonical text and the agent's "spec"
// objects. Checks shape and member types only; whether the form is valid is the validator's.
// Every failure throws a CreativeSpecDecodeError: CreativeSpecFormatError for a structural fault,
// CreativeSpecTypeError for a member of the wrong kind. Never returns a partial result.
class CreativeSpecWireCodec {
public:
    CreativeSpecWireCodec() = delete;

    static CreativeSpec decodeJson(QByteArrayView utf8);
    static CreativeSpec decode(const Json& object);

private:
    static CreativeCard _card(const Json& value);
    static CreativeSafety _safety(const Json& value);
    static std::optional<CreativeSlider> _slider(const Json* value);
    static std::optional<CreativeDatePicker> _picker(const Json* value);
    static std::optional<CreativeAssetRef> _assetRef(const Json* value);
    static QList<CreativeResourceLock> _resourceLocks(const Json* value);
};

}  // namespace agent_benches

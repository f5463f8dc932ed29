// Scenario UIs as a model's structured output brings them: the input is a chat message's
// metadata map, read as the chat bubble reads it, routed by the renderer registry and built and
// painted offscreen, with no runtime controller, as the personal-agent chat shows it. Property:
// every input ends in a view, and no node view lies deeper than the renderer's depth cap. The
// type-key normaliser is checked on every "type" text of the input: its key is a fixed point,
// lower-cased, without blanks, underscores or hyphens.
//
// The recorder gets the backend of a machine without a microphone, as on CI.
// Pictures named by the input are never fetched: the target answers every host-name lookup
// itself with a failure, so a remote picture ends in its error placeholder without a packet
// leaving the machine.
#include <netdb.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "framework/core/json/json.h"
#include "framework/platform/audio_backend.h"
#include "fuzz_check.h"
#include "tests/support/fake_audio_backends.h"
#include "velmora/records/chat_message.h"
#include "velmora/widgets/chat_panel/chat_bubble_rules.h"
#include "velmora/widgets/scenario_ui/scenario_ui_render_context.h"
#include "velmora/widgets/ui_document_view/renderer/scenario_ui_renderer.h"
#include "velmora/widgets/ui_document_view/scenario_domain_component_registry.h"
#include "velmora/widgets/ui_document_view/scenario_sdui_component_registry.h"

extern "C" int getaddrinfo(const char*, const char*, const struct addrinfo*, struct addrinfo**) {
    return EAI_FAIL;
}

namespace framework {

std::unique_ptr<AudioRecorderBackend> createAudioRecorderBackend() {
    auto recorder = std::make_unique<testing_support::FakeAudioRecorder>();
    recorder->permission = false;
    return recorder;
}

}  // namespace framework

// Fontconfig keeps the font patterns it matched for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using framework::Json;
using velmora::ScenarioDomainComponentRegistry;
using velmora::ScenarioSduiComponentRegistry;

void checkTypeKeys(const Json& value, int depth = 0) {
    if (depth > 256) return;
    if (value.is_object()) {
        if (const auto type = value.find("type"); type != value.end() && type->is_string()) {
            const QString key =
                ScenarioDomainComponentRegistry::_normalizedTypeKey(type->get<QString>());
            fuzzing::check(ScenarioDomainComponentRegistry::_normalizedTypeKey(key) == key,
                           "a normalised key is its own key");
            fuzzing::check(key == key.toLower(), "a normalised key is lower-cased");
            for (const QChar c : key) {
                fuzzing::check(!c.isSpace() && c != u'_' && c != u'-',
                               "a normalised key holds no blank, underscore or hyphen");
            }
        }
    }
    if (!value.is_structured()) return;
    for (const Json& child : value) checkTypeKeys(child, depth + 1);
}

// How many views of nodes enclose the deepest one (each view a node built by the renderer).
int nodeViewDepth(const QWidget* widget) {
    int deepest = 0;
    for (const QObject* child : widget->children()) {
        if (const auto* view = qobject_cast<const QWidget*>(child))
            deepest = std::max(deepest, nodeViewDepth(view));
    }
    return deepest + (widget->property("scenarioPath").isValid() ? 1 : 0);
}

// Layouts, posted rebuilds and deferred deletions run; timers and sockets do not.
void settle() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A fixed, empty home: nothing of the user's settings or caches is read or written.
    setenv("HOME", "/nonexistent", 1);
    static int argc = 1;
    static char name[] = "scenario_document_fuzzer";
    static char* argv[] = {name, nullptr};
    // Kept for the whole run and never destroyed, so that its font caches stay reachable.
    static QApplication* application = new QApplication(argc, argv);
    Q_UNUSED(application)
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<Json> value = framework::json::tryParse(text);
    if (!value) return 0;
    checkTypeKeys(*value);

    velmora::ChatMessage message;
    message.id = QStringLiteral("fuzzed");
    message.role = QStringLiteral("assistant");
    message.metadata = *value;
    const std::optional<velmora::ScenarioUiRenderContext> context =
        velmora::scenarioUiContext(message);
    if (!context) return 0;

    std::unique_ptr<QWidget> view(velmora::ScenarioUiRendererRegistry::build(nullptr, *context));
    fuzzing::check(view != nullptr, "routing always gives a view");
    view->resize(1280, 800);
    settle();
    view->grab();
    // Nodes of depth 0 to the cap are expanded; one level below, the placeholder ends the path.
    fuzzing::check(nodeViewDepth(view.get()) <= ScenarioSduiComponentRegistry::kMaxNodeDepth + 2,
                   "no node view lies deeper than the depth cap");
    view.reset();
    settle();
    return 0;
}

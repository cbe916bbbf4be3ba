/*
 * Each frame compares the editor's revision with the ones last proven, last seen and last
 * autosaved, and does only the work that is due. A new revision restarts the proof and the
 * autosave's wait, then the labels and button colors are brought in line with the shared context.
 */
#include "editor/editor_status.h"

#include <fmt/format.h>

#include "common/game_colors.h"
#include "editor/level_storage.h"
#include "engine/log/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text_label.h"

namespace halfway::editor {

namespace {

void Set(Ref<engine::TextLabel>& label, const std::string& text) {
    // Runs for each label every frame, so the text is assigned only when it differs; a label that
    // is gone is skipped.
    if (engine::TextLabel* l = label.Get(); l && l->text != text) l->text = text;
}

}  // namespace

void EditorStatus::AutosaveNow() {
    EditorContext& c = *context;
    if (!c.prefsFolder || c.autosavedRevision == c.editor.Revision()) return;
    if (c.mayWrite && !c.mayWrite()) return;  // the copy that holds the save keeps its own
    if (auto error = WriteAutosave({c.editor.Doc(), c.file}, *c.prefsFolder))
        engine::Log::Error("The editor's autosave could not be written: {0}", *error);
    // Marked even when the write failed. Otherwise Update would try again and log the error on
    // every frame until the next edit.
    c.autosavedRevision = c.editor.Revision();
    if (c.persist) c.persist();
}

void EditorStatus::Update() {
    EditorContext& c = *context;
    const std::uint64_t revision = c.editor.Revision();
    if (revision != c.provenRevision) {
        c.proof.Start(c.editor.Doc());
        c.provenRevision = revision;
    }
    c.proof.Advance();
    if (revision != lastRevision_) {
        // Each edit starts the wait again: with edits at 0.0 and 0.3 seconds, the autosave comes
        // no sooner than 0.8.
        lastRevision_ = revision;
        changedAt_ = Time().Now();
    }
    if (c.autosavedRevision != revision && Time().Now() - changedAt_ >= kAutosaveAfterSeconds) AutosaveNow();

    const Document& doc = c.editor.Doc();
    const bool unsaved = c.savedRevision != revision;
    Set(title, fmt::format("{}{}  {} x {}", doc.name.empty() ? "(no name)" : doc.name, unsaved ? " *" : "", doc.width,
                           doc.height));
    std::string status = c.proof.Status();
    if (c.proof.GetState() == LevelProof::State::NotProven) status += " - tap \"more\" to search further";
    Set(proof, status);
    Set(message, c.typing ? fmt::format("name: {}_   (Enter keeps it, Escape drops it)", *c.typing) : c.message);
    Set(tick, doc.tick ? fmt::format("step {}s", *doc.tick) : std::string("step: own"));
    const auto hand = [](const char* side, const HandSettings& h) {
        return fmt::format("{}: {} {}", side, ToString(h.direction), h.maxLength);
    };
    Set(leftHand, hand("left", doc.left));
    Set(rightHand, hand("right", doc.right));
    Set(par, doc.par ? fmt::format("par {}", *doc.par) : std::string("no par"));
    for (ToolButton& t : tools) {
        engine::Button* b = t.button.Get();
        if (!b) continue;
        // The tool matters only for the Paint pen; other pens light up on the pen alone.
        const bool lit = t.pen == c.pen && (t.pen != Pen::Paint || t.tool == c.tool);
        b->normalColor = lit ? colors::Hex(0x2A9D8F) : colors::Hex(0x4A4E69);
    }
}

void EditorStatus::OnDestroy() {
    // Keeps an edit made less than the autosave's wait before the scene closes.
    if (context) AutosaveNow();
}

}  // namespace halfway::editor

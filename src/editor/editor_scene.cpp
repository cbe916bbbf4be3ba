/*
 * Builds the level editor's screen and the play screens beside it, and carries out what their
 * buttons and keys do to the level. The board view, camera, input, status and button handlers
 * share one EditorContext: a handler changes the context and leaves its outcome in the context's
 * message. Going between editing and playing installs another scene builder and asks for a reload;
 * the builder holds the shared context, so the document and its proof outlive the scene's objects.
 * Work that would be lost when another level takes the editor goes through Switch, or through
 * MakeEditorContext at the start.
 */
#include "editor/editor_scene.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/level.h"
#include "board/tile_pool.h"
#include "common/game_colors.h"
#include "editor/editor_board_view.h"
#include "editor/editor_camera.h"
#include "editor/editor_input.h"
#include "editor/editor_status.h"
#include "editor/editor_watch.h"
#include "editor/level_code.h"
#include "editor/level_storage.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text_label.h"
#include "input/input_method_controller.h"
#include "input/keyboard_sticks.h"
#include "setup/palette.h"
#include "setup/single_level_scene.h"
#include "setup/ui_build.h"
#include "setup/ui_widgets.h"

namespace halfway::editor {

namespace {

namespace fs = std::filesystem;

// Canvas units at the 1200x800 reference size.
constexpr float kToolColumn = 170.0f;
// Heights kept clear of the board, above and below. The three bottom rows have to fit in the 132:
// settings from 6 to 60, message from 64 to 94, proof from 94 to 128.
constexpr float kTopBar = 84.0f;
constexpr float kBottomBar = 132.0f;

// A row of the tool column. The tool counts when the pen is Paint; for Move and Link it is a
// filler that the button's handler does not put into the context.
struct ToolEntry {
    const char* label;
    Pen pen;
    Tool tool;
};
// The order here is the order on screen, top to bottom, and the number of entries sets the
// column's height: one more entry makes it 46 units taller.
constexpr ToolEntry kTools[] = {
    {"1 Wall", Pen::Paint, Tool::Wall},
    {"2 Block", Pen::Paint, Tool::Block},
    {"3 Cut-off hand", Pen::Paint, Tool::CutOffHand},
    {"4 Left base", Pen::Paint, Tool::LeftBase},
    {"5 Right base", Pen::Paint, Tool::RightBase},
    {"6 Hold button", Pen::Paint, Tool::HoldButton},
    {"7 Toggle button", Pen::Paint, Tool::ToggleButton},
    {"8 Door", Pen::Paint, Tool::DoorClosed},
    {"9 Open door", Pen::Paint, Tool::DoorOpen},
    {"0 Erase", Pen::Paint, Tool::Erase},
    {"M Move", Pen::Move, Tool::Wall},
    {"K Link", Pen::Link, Tool::Wall},
};

// Turns clockwise, so four presses of a hand's button come back to where it began.
StartDirection NextDirection(StartDirection d) {
    switch (d) {
        case StartDirection::Up:
            return StartDirection::Right;
        case StartDirection::Right:
            return StartDirection::Down;
        case StartDirection::Down:
            return StartDirection::Left;
        case StartDirection::Left:
            return StartDirection::Up;
    }
    // Reached by a value outside the four named directions, so the function still returns one of
    // them.
    return StartDirection::Up;
}

// Keeps letters, digits and every byte from 0x80 up, so a UTF-8 character stays whole, and turns
// the rest into dashes: "My Level 2!" gives "My-Level-2-". Different names can give the same
// result, which is why the callers look for a free file name.
std::string FileNameFor(const std::string& name) {
    std::string out;
    for (char ch : name) {
        // isalnum is undefined for a negative char, so the byte is made unsigned first.
        const auto u = static_cast<unsigned char>(ch);
        out += (u >= 0x80 || std::isalnum(u)) ? ch : '-';
    }
    return out.empty() ? "level" : out;
}

// Writes the document to its file, or picks a file in "my levels" when it has none. Each way out
// on a failure comes before savedRevision is set, so the work still counts as unsaved.
void Save(EditorContext& c) {
    // True when the write would land in the folder that belongs to the save: the level is there
    // already, or has no file and would be put there. A level opened from elsewhere can be written
    // even while another copy holds the save.
    const bool besideTheSave =
        c.prefsFolder && (c.file.empty() || fs::path(c.file).parent_path() == MyLevelsFolder(*c.prefsFolder));
    // With no mayWrite set, nothing is held back.
    if (besideTheSave && c.mayWrite && !c.mayWrite()) {
        c.message = "another copy of the game holds this save; nothing is saved here";
        return;
    }
    if (c.file.empty()) {
        if (!c.prefsFolder) {
            c.message = "there is no folder to save into; start the editor with a file";
            return;
        }
        const fs::path folder = MyLevelsFolder(*c.prefsFolder);
        // Passing ec keeps these file system calls from throwing on an error; the write below is
        // what reports a failure to the user.
        std::error_code ec;
        fs::create_directories(folder, ec);
        const std::string base = FileNameFor(c.editor.Doc().name);
        fs::path path = folder / (base + ".level");
        // Takes the first free name: with Maze.level and Maze-2.level there, n reaches 3 and the
        // path is Maze-3.level.
        for (int n = 2; fs::exists(path, ec) && n < 1000; ++n) path = folder / fmt::format("{}-{}.level", base, n);
        // From here the document has a file, so the next Save writes to the same path and does not
        // take a new number.
        c.file = path.string();
    }
    if (auto error = SaveLevelFile(c.editor.Doc(), c.file)) {
        c.message = *error;
        return;
    }
    // SaveBeforeLeaving compares this with the editor's revision to tell whether anything changed
    // since.
    c.savedRevision = c.editor.Revision();
    if (c.persist) c.persist();
    // Checked after the write and not before it, so a half-made level can be kept; the message
    // then warns about it.
    const Validation v = Validate(c.editor.Doc());
    // Both texts have to begin with "saved ", since Switch looks for that to carry the news into
    // its own message.
    c.message = v.Ok() ? "saved " + c.file : "saved " + c.file + ", but the game will refuse it until it is fixed";
}

// Makes a code from a level that passes validation, since the encoder takes the validated level
// and not the document. The message shows the code itself, so it can still be read where there is
// no copyText.
void CopyCode(EditorContext& c) {
    const Validation v = Validate(c.editor.Doc());
    if (!v.Ok()) {
        c.message = "a broken level has no code: " + Describe(*v.problem);
        return;
    }
    const std::string packed = EncodeLevel(*v.level);
    // An empty result is how the encoder says that it cannot make codes.
    if (packed.empty()) {
        c.message = "level codes cannot be made in this build of the game yet";
        return;
    }
    // shareText, when set, wraps the packed code in the text to hand out; otherwise the bare code
    // is used.
    const std::string code = c.shareText ? c.shareText(packed) : packed;
    if (c.copyText) c.copyText(code);
    c.message = (c.copyText ? "copied " : "code: ") + code;
}

// Decodes the clipboard's text and puts the level in place of the current one. A text that does
// not decode leaves the document as it was.
void PasteCode(EditorContext& c) {
    if (!c.pasteText) {
        c.message = "there is no clipboard here";
        return;
    }
    const CodeLevel level = DecodeLevel(c.pasteText());
    if (!level) {
        c.message = level.error;
        return;
    }
    // Replace gives back an empty text on success. Unlike Switch, this leaves the file alone, so a
    // later Save writes the pasted level to the file already open.
    c.message = c.editor.Replace(FromLevel(*level.level));
    if (c.message.empty()) c.message = "pasted \"" + level.level->name + "\"";
}

// Before another level takes the editor, unsaved work is saved where it belongs.
void SaveBeforeLeaving(EditorContext& c) {
    // An equal revision means nothing has changed since the last save or load.
    if (c.savedRevision == c.editor.Revision()) return;
    const Document& doc = c.editor.Doc();
    // Compared with a blank board of the same size, so a new board that was merely resized is not
    // kept. A blank board that has a file is saved, as clearing it was a change to that level.
    if (doc == NewDocument(doc.width, doc.height) && c.file.empty()) return;  // nothing made yet
    Save(c);
}

// Puts another level into the editor. The order matters: Save reads the old document and the old
// file, so both must still be in the context when it runs, and savedRevision is taken after Reset
// so that the new level starts out as saved.
void Switch(EditorContext& c, Document doc, std::string file, std::string message) {
    SaveBeforeLeaving(c);
    // Read before the message is replaced, so a save made on the way out is still told: "saved
    // Maze.level; a new board".
    const std::string before = c.message;
    c.editor.Reset(std::move(doc));
    c.file = std::move(file);
    c.savedRevision = c.editor.Revision();
    // These two refer to things on the old board and mean nothing on the next one. The pen and the
    // tool stay as chosen.
    c.linkButton = 0;
    c.moveFrom.reset();
    c.zoom = 1.0f;
    c.pan = {};
    c.message = before.rfind("saved ", 0) == 0 ? before + "; " + message : message;
}

// Lists the .level files in the save's folder, or nothing when there is no save folder.
std::vector<fs::path> MyLevels(const EditorContext& c) {
    std::vector<fs::path> out;
    if (!c.prefsFolder) return out;
    // With ec, a folder that does not exist yet gives an empty walk and not an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(MyLevelsFolder(*c.prefsFolder), ec))
        if (entry.path().extension() == ".level") out.push_back(entry.path());
    // A directory is walked in no fixed order; sorting keeps the list the same from one opening to
    // the next.
    std::sort(out.begin(), out.end());
    return out;
}

// The "my levels" list over the editor: a tap opens one.
void ShowMyLevels(engine::Scene& scene, const std::shared_ptr<EditorContext>& c) {
    engine::SceneObject* canvas = scene.Find("UI");
    if (canvas == nullptr) return;
    // Pressing Levels again builds the list afresh from the folder, and the old panel goes first
    // so that the lookup by name finds the new one.
    if (engine::SceneObject* old = scene.Find(editor_names::kMyLevels)) scene.DestroyImmediate(*old);
    const auto files = MyLevels(*c);
    scene.Build([&] {
        engine::RectTransform& panel =
            ui::MakeRect(scene, *canvas, editor_names::kMyLevels, ui::kCenter, {}, {820, 660});
        ui::AddImage(panel, "ui/panel", colors::Hex(0x3D405B, 0.97f));
        engine::RectTransform& heading =
            ui::MakeRect(scene, panel.Owner(), "Heading", ui::kTopCenter, {0, -14}, {760, 50});
        ui::AddText(
            heading,
            files.empty() ? "my levels: none yet (Save puts them here)" : fmt::format("my levels ({})", files.size()),
            30.0f, colors::kText);
        engine::SceneObject* panelObject = &panel.Owner();
        // The panel has room for ten rows of two; the heading still gives the full number of
        // files.
        const std::size_t shown = std::min<std::size_t>(files.size(), 20);
        for (std::size_t i = 0; i < shown; ++i) {
            // Even entries go left and odd ones right, and i / 2 drops the remainder so that a
            // pair shares a row. Entries 0 and 1 sit at 230, entries 18 and 19 at 230 - 52 * 9 =
            // -238, just above the close button.
            const float x = i % 2 == 0 ? -200.0f : 200.0f;
            const float y = 230.0f - 52.0f * static_cast<float>(i / 2);
            const fs::path file = files[i];
            engine::Button& b =
                ui::MakeButton(scene, panel.Owner(), "MyLevel " + file.stem().string(), file.stem().string(), {x, y},
                               {390, 46}, [s = &scene, c, file] {
                                   // The file is read when the button is pressed. If it cannot be
                                   // read, the current level stays and the error is shown.
                                   LoadedDocument loaded = LoadLevelDocument(file);
                                   if (!loaded.doc)
                                       c->message = loaded.error;
                                   else
                                       Switch(*c, std::move(*loaded.doc), file.string(), "opened " + file.string());
                                   // Added after Switch has written its message, which would
                                   // otherwise replace this note.
                                   if (!loaded.unfinished.empty())
                                       c->message += " (not finished: the game refuses it as it is)";
                                   // The list closes after a failed load too, which leaves the
                                   // message in view.
                                   if (engine::SceneObject* p = s->Find(editor_names::kMyLevels)) s->Destroy(*p);
                               });
            ui::ButtonLabel(b).fontSize = 20.0f;
        }
        ui::MakeButton(scene, panel.Owner(), "CloseMyLevels", "close", {0, -290}, {200, 50},
                       [s = &scene, panelObject] { s->Destroy(*panelObject); });
    });
}

// Uses the platform's text dialog where there is one. A cancelled dialog gives no value and
// changes nothing; without a dialog, typing starts from the current name and the name is not set
// here.
void AskName(EditorContext& c) {
    if (c.askText) {
        if (const auto name = c.askText("The level's name:", c.editor.Doc().name)) c.message = c.editor.SetName(*name);
        return;
    }
    c.typing = c.editor.Doc().name;
}

// The step times a level usually wants, and none (the hands' own).
void NextStepTime(EditorContext& c) {
    // Must stay in rising order, since the loop below takes the first time greater than the
    // current one.
    static constexpr float kTimes[] = {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.4f, 0.5f};
    const std::optional<float> now = c.editor.Doc().tick;
    // A level with no step time of its own goes to the first entry, 0.1.
    std::optional<float> next = kTimes[0];
    if (now) {
        // Cleared first, so that when no entry is greater the result is none: after 0.5 the cycle
        // goes back to the hands' own time. A time that is not listed moves up to the next one,
        // 0.22 to 0.25. The small margin stops a value a rounding error below an entry from
        // choosing that same entry again.
        next.reset();
        for (float t : kTimes)
            if (t > *now + 1e-4f) {
                next = t;
                break;
            }
    }
    c.message = c.editor.SetTick(next);
}

// Checks the level before leaving the editor, so the reason is shown here; BuildEditorPlayScene
// would go back to the editor without saying why.
void Play(engine::Scene& scene, const std::shared_ptr<EditorContext>& c, bool watch) {
    const Validation v = Validate(c->editor.Doc());
    if (!v.Ok()) {
        c->message = "fix the level first: " + Describe(*v.problem);
        return;
    }
    // The proof must be of this very revision: its solution is for that board.
    if (watch && (c->proof.GetState() != LevelProof::State::Solvable || c->provenRevision != c->editor.Revision())) {
        c->message = "no solution to watch yet: " + c->proof.Status();
        return;
    }
    OpenPlayTest(scene, c, watch);
}

// Makes a label with no text yet. The editor's title, proof and message labels are made with it
// and handed to EditorStatus.
engine::TextLabel& Text(engine::Scene& scene, engine::SceneObject& parent, const char* name, ui::Anchor anchor, Vec2 at,
                        Vec2 size, float fontSize, engine::Color color,
                        engine::TextAlignment align = engine::TextAlignment::MiddleLeft) {
    engine::RectTransform& rect = ui::MakeRect(scene, parent, name, anchor, at, size);
    return ui::AddText(rect, "", fontSize, color, align);
}

}  // namespace

// Builds the whole editor from the context and runs again after each return from a play test, so
// anything that must last belongs in the context and not in the scene.
void BuildEditorScene(engine::Scene& scene, std::shared_ptr<EditorContext> context) {
    // Set at each build because it points at the prefs of the scene being built.
    context->mayWrite = [prefs = &scene.Prefs()] { return prefs->Writes(); };
    scene.Build([&] {
        AssignPalette(scene.CreateObject("TilePool").AddComponent<TilePool>());
        scene.CreateObject("InputMethodController").AddComponent<InputMethodController>();

        engine::SceneObject& canvas = ui::MakeCanvas(scene, "UI");
        // At the reference size this leaves the board 1200 - 180 - 14 = 1006 by 800 - 84 - 132 =
        // 584 units.
        engine::RectTransform& area =
            ui::MakeInset(scene, canvas, editor_names::kBoardArea, kToolColumn + 10.0f, 14.0f, kTopBar, kBottomBar);
        EditorInput& input = area.Owner().AddComponent<EditorInput>();
        input.context = context;

        engine::SceneObject& cameraObject = scene.CreateObject("Main Camera");
        cameraObject.AddComponent<engine::Camera>().backgroundColor = colors::kBackground;
        EditorCamera& camera = cameraObject.AddComponent<EditorCamera>();
        camera.context = context;
        camera.boardArea = &area;
        // The input is made before the camera, so its reference can be filled in no earlier than
        // here.
        input.view = &camera;

        engine::SceneObject& board = scene.CreateObject("EditorBoard");
        board.AddComponent<EditorBoardView>().context = context;

        EditorStatus& status = scene.CreateObject(editor_names::kStatus).AddComponent<EditorStatus>();
        status.context = context;

        // The tools, down the left side.
        const ui::Anchor leftMiddle{{0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.5f}};
        const float rowHeight = 46.0f;
        // The two extra rows are the name and the step time, and the 8 is the gap above them: 46 *
        // 14 + 8 = 652 for twelve tools.
        const float toolsHeight = rowHeight * static_cast<float>(std::size(kTools) + 2) + 8.0f;
        // The column's middle is (132 - 84) / 2 - 20 = 4 units above the canvas's middle.
        engine::RectTransform& tools =
            ui::MakeRect(scene, canvas, editor_names::kTools, leftMiddle, {8.0f, (kBottomBar - kTopBar) * 0.5f - 20.0f},
                         {kToolColumn, toolsHeight});
        for (std::size_t i = 0; i < std::size(kTools); ++i) {
            const ToolEntry t = kTools[i];
            // Counts rows down from the top edge to each row's middle: 326 - 23 = 303 for the
            // first tool and 326 - 529 = -203 for the twelfth.
            const float y = toolsHeight * 0.5f - rowHeight * (static_cast<float>(i) + 0.5f);
            engine::Button& b =
                ui::MakeButton(scene, tools.Owner(),
                               std::string("Tool ") + ToString(t.tool) +
                                   (t.pen == Pen::Move   ? " move"
                                    : t.pen == Pen::Link ? " link"
                                                         : ""),
                               t.label, {0.0f, y}, {kToolColumn - 6.0f, rowHeight - 6.0f}, [context, t] {
                                   context->pen = t.pen;
                                   // Move and Link leave the paint tool as it was, so their filler
                                   // Wall does not replace the user's choice.
                                   if (t.pen == Pen::Paint) context->tool = t.tool;
                                   // Choosing any pen drops a link that was begun, so its button
                                   // is not carried over.
                                   context->linkButton = 0;
                               });
            ui::ButtonLabel(b).fontSize = 20.0f;
            // Both pen and tool are given because Wall, Move and Link share Tool::Wall and differ
            // in the pen alone.
            status.tools.push_back({t.pen, t.tool, &b});
        }
        // The name and the step time, below the tools.
        const float settingsY = toolsHeight * 0.5f - rowHeight * (static_cast<float>(std::size(kTools)) + 0.5f) - 8.0f;
        engine::Button& name = ui::MakeButton(scene, tools.Owner(), "EditName", "Name", {0.0f, settingsY},
                                              {kToolColumn - 6.0f, rowHeight - 6.0f}, [context] { AskName(*context); });
        ui::ButtonLabel(name).fontSize = 20.0f;
        engine::Button& tick =
            ui::MakeButton(scene, tools.Owner(), "StepTime", "", {0.0f, settingsY - rowHeight},
                           {kToolColumn - 6.0f, rowHeight - 6.0f}, [context] { NextStepTime(*context); });
        ui::ButtonLabel(tick).fontSize = 20.0f;
        status.tick = &ui::ButtonLabel(tick);

        // The name and the actions, along the top.
        const ui::Anchor topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
        const ui::Anchor topRight{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
        status.title =
            &Text(scene, canvas, "EditorTitle", topLeft, {16.0f, -10.0f}, {460.0f, 64.0f}, 34.0f, colors::kText);
        status.title->richText = false;  // the level's name, as the author wrote it
        struct Action {
            const char* label;
            std::function<void()> run;
        };
        engine::Scene* s = &scene;
        // The handlers hold the context by shared pointer and the scene by plain pointer, as they
        // run long after this function has returned.
        std::vector<Action> actions = {
            {"Undo", [context] { context->editor.Undo(); }},
            {"Redo", [context] { context->editor.Redo(); }},
            {"Play", [s, context] { Play(*s, context, false); }},
            {"Watch", [s, context] { Play(*s, context, true); }},
            {"More",
             [context] {
                 if (!context->proof.RaiseBound()) context->message = "the search is at its largest bound";
                 // Play compares this with the editor's revision before it lets Watch run.
                 context->provenRevision = context->editor.Revision();
             }},
            {"New", [context] { Switch(*context, NewDocument(), "", "a new board"); }},
            {"Levels", [s, context] { ShowMyLevels(*s, context); }},
            {"Save", [context] { Save(*context); }},
            {"Copy", [context] { CopyCode(*context); }},
            {"Paste", [context] { PasteCode(*context); }},
        };
        // Must come before the width is worked out below: ten actions take 860 units and Exit
        // makes it 946.
        if (context->leave) actions.push_back({"Exit", [s, context] { context->leave(*s); }});
        const float actionWidth = 86.0f;
        const float actionsWidth = actionWidth * static_cast<float>(actions.size());
        engine::RectTransform& bar =
            ui::MakeRect(scene, canvas, "EditorActions", topRight, {-10.0f, -12.0f}, {actionsWidth, 60.0f});
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const float x = -actionsWidth * 0.5f + actionWidth * (static_cast<float>(i) + 0.5f);
            engine::Button& b =
                ui::MakeButton(scene, bar.Owner(), std::string("Action ") + actions[i].label, actions[i].label,
                               {x, 0.0f}, {actionWidth - 6.0f, 54.0f}, actions[i].run);
            ui::ButtonLabel(b).fontSize = 20.0f;
        }

        // The proof and the last message, under the board.
        const ui::Anchor bottomStretch{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
        // The width is relative to the canvas: 200 less than it, moved 85 to the right. At 1200
        // wide the line runs from 185 to 1185, clear of the tool column.
        status.proof = &Text(scene, canvas, editor_names::kStatus, bottomStretch, {kToolColumn * 0.5f, 94.0f},
                             {-kToolColumn - 30.0f, 34.0f}, 24.0f, colors::kText);
        status.message = &Text(scene, canvas, editor_names::kMessage, bottomStretch, {kToolColumn * 0.5f, 64.0f},
                               {-kToolColumn - 30.0f, 30.0f}, 20.0f, colors::Hex(0xFFD166));

        // The hands, the par and the size, along the bottom.
        engine::RectTransform& settings = ui::MakeRect(scene, canvas, "EditorSettings", ui::kBottomCenter,
                                                       {kToolColumn * 0.5f, 6.0f}, {1020.0f, 54.0f});
        // The left edge of the next button, starting at the row's own left edge. Both hands take
        // 500, the par 162 and the sizes 280, so 942 of the 1020 units are used; a new button has
        // to fit in the rest.
        float x = -510.0f;
        // Each call places a button and moves x past it, so the order of calls is the order on
        // screen. It captures by reference and is for use during the build; the handlers passed to
        // it capture by value.
        const auto button = [&](const char* name, const char* label, float width, std::function<void()> run) {
            engine::Button& b = ui::MakeButton(scene, settings.Owner(), name, label, {x + width * 0.5f, 0.0f},
                                               {width - 6.0f, 48.0f}, std::move(run));
            ui::ButtonLabel(b).fontSize = 20.0f;
            x += width;
            return &b;
        };
        for (const bool left : {true, false}) {
            // Reads the document at each press, so a handler works from the hand as it is then,
            // after undo or a paste, and not as it was at the build.
            const auto hand = [context, left] {
                return left ? context->editor.Doc().left : context->editor.Doc().right;
            };
            engine::Button* turn = button(left ? "LeftTurn" : "RightTurn", "", 150.0f, [context, left, hand] {
                context->message = context->editor.SetHand(left, NextDirection(hand().direction), hand().maxLength);
            });
            (left ? status.leftHand : status.rightHand) = &ui::ButtonLabel(*turn);
            // At length 0 the press does nothing. The longer button has no such check; SetHand's
            // answer goes into the message.
            button(left ? "LeftShorter" : "RightShorter", "-", 44.0f, [context, left, hand] {
                if (hand().maxLength > 0)
                    context->message = context->editor.SetHand(left, hand().direction, hand().maxLength - 1);
            });
            button(left ? "LeftLonger" : "RightLonger", "+", 44.0f, [context, left, hand] {
                context->message = context->editor.SetHand(left, hand().direction, hand().maxLength + 1);
            });
            x += 12.0f;
        }
        // The par is the number of steps in the proof's solution: a solution of 14 steps gives a
        // par of 14.
        engine::Button* par = button("ParFromProof", "", 150.0f, [context] {
            if (context->proof.GetState() == LevelProof::State::Solvable)
                context->message = context->editor.SetPar(static_cast<int>(context->proof.Solution().size()));
            else
                context->message = "the par comes from the proof, once the level is proven solvable";
        });
        status.par = &ui::ButtonLabel(*par);
        x += 12.0f;
        // Passes on the wanted size as it is; what Resize answers is shown as the message.
        const auto resize = [context](int dw, int dh) {
            const Document& d = context->editor.Doc();
            context->message = context->editor.Resize(d.width + dw, d.height + dh);
        };
        button("Narrower", "W-", 70.0f, [resize] { resize(-1, 0); });
        button("Wider", "W+", 70.0f, [resize] { resize(1, 0); });
        button("Lower", "H-", 70.0f, [resize] { resize(0, -1); });
        button("Taller", "H+", 70.0f, [resize] { resize(0, 1); });

        // The keys call the same functions as the buttons, so both meet the same checks and give
        // the same messages.
        input.onCommand = [s, context](std::string_view key) {
            if (key == "p") Play(*s, context, false);
            if (key == "o") Play(*s, context, true);
            if (key == "c") CopyCode(*context);
            if (key == "v") PasteCode(*context);
            if (key == "escape" && context->leave) context->leave(*s);
        };
    });
}

// Builds the single-level scene from the validated level, then lays the editor's own controls over
// it. A document that does not validate has no level to play, so the editor is built in its place.
void BuildEditorPlayScene(engine::Scene& scene, std::shared_ptr<EditorContext> context, bool watch) {
    const Validation v = Validate(context->editor.Doc());
    if (!v.Ok()) {
        BuildEditorScene(scene, context);
        return;
    }
    SingleLevelOptions options;
    options.continueText = "Tap, Enter or Start to go back to the editor";
    engine::Scene* s = &scene;
    // Finishing the level goes back the same way as the Editor button, with the same context.
    options.onContinue = [s, context] { OpenEditor(*s, context); };
    BuildSingleLevelScene(scene, *v.level, options);
    scene.Build([&] {
        engine::SceneObject& canvas = ui::MakeCanvas(scene, "EditorPlayUI", 5);
        const ui::Anchor topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
        engine::RectTransform& corner =
            ui::MakeRect(scene, canvas, "Corner", topLeft, {12.0f, -12.0f}, {200.0f, 60.0f});
        ui::MakeButton(scene, corner.Owner(), editor_names::kBackToEditor, "Editor", {}, {190.0f, 54.0f},
                       [s, context] { OpenEditor(*s, context); });
        EditorReturnKeys& keys = scene.CreateObject("EditorReturnKeys").AddComponent<EditorReturnKeys>();
        keys.context = context;
        const ui::Anchor topRight{{1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}};
        engine::RectTransform& hintCorner =
            ui::MakeRect(scene, canvas, "HintCorner", topRight, {-12.0f, -12.0f}, {150.0f, 60.0f});
        EditorReturnKeys* k = &keys;
        ui::MakeButton(scene, hintCorner.Owner(), "Hint", "Hint", {}, {140.0f, 54.0f}, [k] { k->AskHint(); });
        const ui::Anchor bottomStretch{{0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}};
        engine::RectTransform& hint =
            ui::MakeRect(scene, canvas, "HintText", bottomStretch, {0.0f, 70.0f}, {-40.0f, 40.0f});
        keys.hintLabel = &ui::AddText(hint, "", 26.0f, colors::Hex(0xFFD166));
        engine::RectTransform& count =
            ui::MakeRect(scene, canvas, "PlaySteps", topRight, {-12.0f, -76.0f}, {260.0f, 40.0f});
        PlayStepCount& counter = count.Owner().AddComponent<PlayStepCount>();
        counter.label = &ui::AddText(count, "", 24.0f, colors::kText, engine::TextAlignment::MiddleRight);
        counter.par = v.level->par;
        // A level with no par of its own is measured against the length of the proven solution,
        // when there is one.
        if (!counter.par && context->proof.GetState() == LevelProof::State::Solvable)
            counter.par = static_cast<int>(context->proof.Solution().size());
        // Relies on Play having checked that the solution belongs to the revision on the board;
        // that is not checked again here.
        if (watch) {
            SolutionPlayer& player = scene.CreateObject("SolutionPlayer").AddComponent<SolutionPlayer>();
            player.steps = context->proof.Solution();
        }
    });
}

// The empty file name matters: Save then picks a new file in "my levels" and does not write over
// the level this was copied from. Switch saves the current work first.
void OpenCopyInEditor(engine::Scene& scene, std::shared_ptr<EditorContext> context, const LevelData& level) {
    Switch(*context, FromLevel(level), "", "a copy of \"" + level.name + "\"; Save keeps it in my levels");
    OpenEditor(scene, context);
}

// Plays a level with no editor context behind it. The options stay at their defaults, and the two
// callbacks decide where each button leads.
void BuildSharedLevelScene(engine::Scene& scene, const LevelData& level, std::function<void(engine::Scene&)> editCopy,
                           std::function<void(engine::Scene&)> toGame) {
    SingleLevelOptions options;
    BuildSingleLevelScene(scene, level, options);
    scene.Build([&] {
        engine::SceneObject& canvas = ui::MakeCanvas(scene, "SharedLevelUI", 5);
        const ui::Anchor topLeft{{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}};
        engine::RectTransform& corner =
            ui::MakeRect(scene, canvas, "Corner", topLeft, {12.0f, -12.0f}, {420.0f, 60.0f});
        engine::Scene* s = &scene;
        ui::MakeButton(scene, corner.Owner(), editor_names::kEditACopy, "edit a copy", {-105.0f, 0.0f}, {200.0f, 54.0f},
                       [s, editCopy] { editCopy(*s); });
        ui::MakeButton(scene, corner.Owner(), "ToTheGame", "the game", {105.0f, 0.0f}, {200.0f, 54.0f},
                       [s, toGame] { toGame(*s); });
    });
}

// The builder is set before the reload that will run it. It owns a share of the context, which
// keeps the document alive while the old scene goes away.
void OpenEditor(engine::Scene& scene, std::shared_ptr<EditorContext> context) {
    scene.SetBuilder([context](engine::Scene& s) { BuildEditorScene(s, context); });
    scene.RequestReload();
}

// Goes the same way as OpenEditor, with watch kept in the builder so that a later reload plays the
// same way.
void OpenPlayTest(engine::Scene& scene, std::shared_ptr<EditorContext> context, bool watch) {
    scene.SetBuilder([context, watch](engine::Scene& s) { BuildEditorPlayScene(s, context, watch); });
    scene.RequestReload();
}

// Decides what a session starts with: the named file, that file with its autosaved changes, the
// autosaved level when no file is named, or a blank board. Returns null with error set when the
// named file exists but cannot be read; a named file that does not exist gives a blank board that
// Save will write there.
std::shared_ptr<EditorContext> MakeEditorContext(const std::optional<fs::path>& prefsFolder, const std::string& file,
                                                 std::string& error) {
    auto context = std::make_shared<EditorContext>();
    context->prefsFolder = prefsFolder;
    context->editor.Reset(NewDocument());
    std::optional<Autosave> autosave;
    if (prefsFolder) {
        std::string why;
        autosave = ReadAutosave(*prefsFolder, why);
        // An autosave that cannot be read is logged and does not stop the editor from opening.
        if (!why.empty()) engine::Log::Error("{0}", why);
    }
    std::error_code ec;
    // Unsaved work of another level is kept in "my levels" before this
    // session's autosave takes its place.
    const auto savedAsIs = [](const Autosave& a) {
        // A level that never had a file exists in the autosave alone, so it cannot count as saved.
        // Otherwise the contents on disk are compared, and a missing or unreadable file counts as
        // not saved.
        if (a.file.empty()) return false;
        const LoadedDocument onDisk = LoadLevelDocument(a.file);
        return onDisk.doc && *onDisk.doc == a.doc;
    };
    if (autosave && !file.empty() && autosave->file != file && !savedAsIs(*autosave)) {
        const fs::path folder = MyLevelsFolder(*prefsFolder);
        fs::create_directories(folder, ec);
        fs::path kept = folder / ("recovered-" + FileNameFor(autosave->doc.name) + ".level");
        // Numbers the name as Save does, so an earlier recovered level is not written over.
        for (int n = 2; fs::exists(kept, ec) && n < 1000; ++n)
            kept = folder / fmt::format("recovered-{}-{}.level", FileNameFor(autosave->doc.name), n);
        if (auto why = SaveLevelFile(autosave->doc, kept))
            engine::Log::Error("{0}", *why);
        else
            engine::Log::Info("Kept the last session's unsaved level as {0}.", kept.string());
    }
    // Dropped whether or not a copy was needed, so that another level's work is not restored over
    // the named file.
    if (autosave && !file.empty() && autosave->file != file) autosave.reset();
    if (!file.empty()) {
        context->file = file;
        if (fs::exists(file, ec)) {
            LoadedDocument loaded = LoadLevelDocument(file);
            if (!loaded.doc) {
                error = loaded.error;
                return nullptr;
            }
            context->editor.Reset(std::move(*loaded.doc));
        }
        // Work on this file that the last session did not save comes back.
        if (autosave && autosave->file == file && !(autosave->doc == context->editor.Doc())) {
            // The file has been loaded first, so this branch is taken when the autosave really
            // differs from it.
            context->editor.Reset(std::move(autosave->doc));
            context->message = "restored the unsaved work on this level from the last session";
            return context;
        }
    } else if (autosave) {
        // The file may be empty here, for a level that was never saved; Save then picks a name for
        // it.
        context->file = autosave->file;
        context->editor.Reset(std::move(autosave->doc));
        context->message = "restored the level being edited in the last session";
        return context;
    }
    // Reached with a blank board or a level just as it was read, so there is nothing to save yet.
    // The two restoring branches return earlier, so this does not mark their work as saved.
    context->savedRevision = context->editor.Revision();
    context->autosavedRevision = context->editor.Revision();
    return context;
}

}  // namespace halfway::editor

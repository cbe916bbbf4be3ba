/*
 * Composes the text of a control hint from the bindings in force and rewrites the label when they
 * change. Now() gathers the input method, the bindings version and the mute state; Update compares
 * that with what the last Refresh saw and composes again on a difference. Compose picks the
 * wording by kind and device, and the helpers above it find a binding for each action and shorten
 * its path to a name.
 */
#include "input/binding_hint.h"

#include <initializer_list>
#include <utility>
#include <vector>

#include "board/game_context.h"
#include "engine/input/action_definition.h"
#include "engine/input/control_names.h"
#include "engine/input/control_path.h"
#include "engine/input/input_action.h"
#include "engine/ui/text_label.h"
#include "input/game_controls.h"

namespace halfway {
namespace {

// Looked up before the general readable name, so a control missing here still gets a name. Keys
// relies on the arrows being single characters that share their first two UTF-8 bytes.
constexpr std::pair<std::string_view, std::string_view> kShortNames[] = {
    {"<Keyboard>/upArrow", "\u2191"},    {"<Keyboard>/downArrow", "\u2193"},  {"<Keyboard>/leftArrow", "\u2190"},
    {"<Keyboard>/rightArrow", "\u2192"}, {"<Keyboard>/escape", "Esc"},        {"<Gamepad>/buttonSouth", "A"},
    {"<Gamepad>/buttonEast", "B"},       {"<Gamepad>/buttonWest", "X"},       {"<Gamepad>/buttonNorth", "Y"},
    {"<Gamepad>/leftShoulder", "LB"},    {"<Gamepad>/rightShoulder", "RB"},   {"<Gamepad>/leftTrigger", "LT"},
    {"<Gamepad>/rightTrigger", "RT"},    {"<Gamepad>/start", "Start"},        {"<Gamepad>/select", "Back"},
    {"<Gamepad>/leftStickPress", "LS"},  {"<Gamepad>/rightStickPress", "RS"},
};

// Everything but a gamepad reads as keyboard, touch included.
std::string_view LayoutOf(InputMethod method) { return method == InputMethod::Gamepad ? "Gamepad" : "Keyboard"; }

// List order decides: if an action has W and then the up arrow, the hint says W. Paths that do not
// parse are skipped.
std::string FirstOn(const std::vector<std::string>& paths, InputMethod method) {
    for (const std::string& p : paths) {
        const auto path = engine::ParseControlPath(p);
        if (path && engine::EqualsIgnoreCase(path->layout, LayoutOf(method))) return HintName(p);
    }
    return {};
}

// The first binding of the action on the method's device, "" when it has
// none; the defaults where the scene has no rebindable controls.
std::string BoundOn(GameControls* controls, std::string_view action, InputMethod method) {
    std::vector<std::string> paths;
    // An action found here is final even if it has nothing on this device. Falling through to the
    // defaults would advertise a key that no longer works.
    if (const engine::InputAction* a = controls ? controls->Action(action) : nullptr) {
        for (const auto& b : a->Bindings()) paths.push_back(b.EffectivePath());
        return FirstOn(paths, method);
    }
    for (const auto& map : GameControls::Definition().maps) {
        for (const auto& a : map.actions) {
            if (a.name != action) continue;
            for (const auto& b : a.bindings) paths.push_back(b.path);
        }
    }
    return FirstOn(paths, method);
}

// "WASD" for single glyphs, "Numpad 8/Numpad 4/..." otherwise.
std::string Keys(GameControls* controls, std::initializer_list<std::string_view> actions, InputMethod method) {
    std::string out;
    bool glyphs = true;
    std::vector<std::string> names;
    for (std::string_view a : actions) {
        std::string n = BoundOn(controls, a, method);
        // A placeholder keeps the other keys in their places, as in "W?SD", and counts as a single
        // glyph.
        if (n.empty()) n = "?";
        // One letter, or one arrow (three bytes of UTF-8).
        if (n.size() > 1 && !n.starts_with("\xE2\x86")) glyphs = false;
        names.push_back(std::move(n));
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0 && !glyphs) out += '/';
        out += names[i];
    }
    return out;
}

// Brings its own leading gap, so an unbound action vanishes from the hint without leaving a hole.
// Undo on Z gives "   Z undo".
std::string Piece(GameControls* controls, std::string_view action, std::string_view what, InputMethod method) {
    const std::string key = BoundOn(controls, action, method);
    return key.empty() ? std::string() : "   " + key + " " + std::string(what);
}

}  // namespace

std::string HintName(std::string_view path) {
    for (const auto& [full, name] : kShortNames) {
        if (engine::SamePath(full, path)) return std::string(name);
    }
    return engine::ReadableControlName(path, engine::NameStyle::OmitDevice);
}

// A fixed device wins over the one in use, and a missing muted callback reads as not muted.
// Changes to kind or touchButtons are not tracked here, so they need a call to Refresh.
BindingHint::Seen BindingHint::Now() const {
    return {device.value_or(Game(*this).inputMethodController.method), GameControls::BindingsVersion(GetScene()),
            muted && muted()};
}

std::string BindingHint::Compose() const {
    const Seen now = Now();
    const InputMethod m = now.method;
    GameControls* controls = GameControls::Instance(GetScene());
    const char* verb = now.muted ? "unmute" : "mute";
    if (kind == Kind::PlayControls) {
        if (m == InputMethod::Touch)
            return touchButtons ? "drag a stick to walk its hand   tap undo or restart"
                                : "drag a stick to walk its hand";
        if (m == InputMethod::Gamepad) {
            return "sticks walk the hands" + Piece(controls, "Undo", "undo", m) +
                   Piece(controls, "Restart", "restart", m);
        }
        // The two groups are listed in different orders on purpose of reading: up, left, down,
        // right spells WASD, while the other hand starts with left.
        return Keys(controls, {"LeftUp", "LeftLeft", "LeftDown", "LeftRight"}, m) + " left hand   " +
               Keys(controls, {"RightLeft", "RightUp", "RightDown", "RightRight"}, m) + " right hand" +
               Piece(controls, "Undo", "undo", m) + Piece(controls, "Restart", "restart", m);
    }
    // Touch has no key to name, so it shares the wording for an unbound action. With Mute on M,
    // the title says "press M to mute" and the button "mute: M".
    const std::string key = m == InputMethod::Touch ? std::string() : BoundOn(controls, "Mute", m);
    if (kind == Kind::TitleMute) {
        if (key.empty()) return std::string("tap menu to ") + verb;
        return "press " + key + " to " + verb;
    }
    return key.empty() ? std::string(verb) : std::string(verb) + ": " + key;
}

void BindingHint::Refresh() {
    // Stored even when there is no label, so Update does not refresh again every frame.
    seen_ = Now();
    if (engine::TextLabel* l = label.Get()) l->text = Compose();
}

// Hidden labels (the menu's) are right the moment they show.
void BindingHint::OnEnable() { Refresh(); }
void BindingHint::Start() { Refresh(); }

void BindingHint::Update() {
    if (!seen_ || !(Now() == *seen_)) Refresh();
}

}  // namespace halfway

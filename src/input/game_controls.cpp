/*
 * Builds the rebindable action set and routes its actions to the rest of the game. EnsureSet
 * creates the set once, from Awake or from an earlier call to Action, and feeds it the non-virtual
 * devices, refreshed as devices come and go. Undo and Restart are forwarded as presses of fixed
 * virtual keys, while other actions are read through IsHeld or their own events. The virtual
 * controls exist between OnEnable and OnDisable, whereas the set and its connections last until
 * OnDestroy. The scene's instance is found through the game context.
 */
#include "input/game_controls.h"

#include <algorithm>
#include <string>
#include <vector>

#include "board/game_context.h"
#include "engine/input/action_definition.h"
#include "engine/input/control_path.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/input/virtual_control.h"
#include "engine/scene/scene.h"

namespace halfway {
namespace {

// What the game keeps for itself on the pad: the sticks move the hands, and
// Start goes on (and cancels a capture, so it can never be bound anyway).
constexpr std::array<std::string_view, 3> kReserved = {"<Gamepad>/leftStick", "<Gamepad>/rightStick",
                                                       "<Gamepad>/start"};

// `path` names `prefix` or one of its parts ("<Gamepad>/leftStick/up").
bool Within(std::string_view path, std::string_view prefix) {
    // The length test comes first so that the next line can index path[prefix.size()] once the
    // lengths differ. Requiring a slash there keeps siblings apart: "<Gamepad>/leftStickPress"
    // begins with "<Gamepad>/leftStick", but the next character is 'P', so it is not within it.
    if (path.size() < prefix.size() || !engine::EqualsIgnoreCase(path.substr(0, prefix.size()), prefix)) return false;
    return path.size() == prefix.size() || path[prefix.size()] == '/';
}

bool RealKeyboard(const engine::InputDevice& d) {
    return d.Layout() == engine::DeviceLayout::Keyboard && !d.IsVirtual();
}

// Makes both binding slots even when a path is empty, so an action with one default still has a
// second slot to fill. Binding ids count up from the slots made so far: "undo" gets "undo-0" and
// "undo-1".
engine::ActionDefinition Button(std::string name, std::string id, std::string first, std::string second) {
    engine::ActionDefinition a;
    a.name = std::move(name);
    a.id = std::move(id);
    a.kind = engine::ActionKind::Button;
    a.expectedControlType = engine::ControlType::Button;
    for (std::string* path : {&first, &second}) {
        engine::BindingDefinition b;
        b.id = a.id + "-" + std::to_string(a.bindings.size());
        b.path = std::move(*path);
        a.bindings.push_back(std::move(b));
    }
    return a;
}

// Which actions press a key of the game's own action set, and which key.
struct ForwardSpec {
    std::string_view action;
    std::string_view nativePath;
};
// The paths are the fixed keys to press, not the player's bindings: with Undo rebound to Z,
// pressing Z still presses a virtual E. The entry count must match the size of `forwards_`, which
// EnsureSet fills by the same index.
constexpr std::array<ForwardSpec, 2> kForwards = {{{"Undo", "<Keyboard>/e"}, {"Restart", "<Keyboard>/r"}}};

}  // namespace

// Live state of one forwarded action. `action` points into the set and is not owned, so the set
// must outlive its use here.
struct GameControls::Forward {
    engine::InputAction* action = nullptr;
    std::string nativePath;
    std::unique_ptr<engine::VirtualControl> control;
    // True between a sent press and its release, so each press is paired with one release, also
    // when the component is disabled mid-press.
    bool down = false;
    engine::Connection started, canceled;
};

GameControls::GameControls() = default;
GameControls::~GameControls() = default;

// Built on the first call and shared by every later one. The action names are lookup keys:
// kActions, kForwards, "Mute" in EnsureSet and the key table of KeyboardSticks must agree with
// them.
const engine::ActionSetDefinition& GameControls::Definition() {
    static const engine::ActionSetDefinition definition = [] {
        engine::ActionSetDefinition d;
        d.name = "GameControls";
        d.maps = {
            {"Rebindable",
             "game-controls",
             {Button("LeftUp", "left-up", "<Keyboard>/w", ""), Button("LeftDown", "left-down", "<Keyboard>/s", ""),
              Button("LeftLeft", "left-left", "<Keyboard>/a", ""),
              Button("LeftRight", "left-right", "<Keyboard>/d", ""),
              Button("RightUp", "right-up", "<Keyboard>/upArrow", ""),
              Button("RightDown", "right-down", "<Keyboard>/downArrow", ""),
              Button("RightLeft", "right-left", "<Keyboard>/leftArrow", ""),
              Button("RightRight", "right-right", "<Keyboard>/rightArrow", ""),
              Button("Undo", "undo", "<Keyboard>/e", "<Gamepad>/buttonWest"),
              Button("Restart", "restart", "<Keyboard>/r", "<Gamepad>/buttonNorth"),
              Button("Accept", "accept", "<Keyboard>/enter", "<Keyboard>/space"),
              Button("Mute", "mute", "<Keyboard>/m", "<Gamepad>/rightShoulder"),
              Button("Menu", "menu", "<Keyboard>/escape", "<Gamepad>/select")}}};
        return d;
    }();
    return definition;
}

GameControls* GameControls::Instance(engine::Scene& scene) { return GameContext::Of(scene).gameControls.Get(); }

// Made on first use, so the scene can wire its menus to the actions while
// it is still being built.
void GameControls::EnsureSet() {
    // Repeated calls are harmless, and without an owner there is no scene to take the input system
    // from, so the set waits for a later call.
    if (set_ || !HasOwner()) return;
    // The first instance to get here registers itself; a later one leaves that registration alone.
    if (!Game(*this).gameControls) Game(*this).gameControls = this;
    set_ = std::make_unique<engine::InputActionSet>(GetScene().Input(), Definition());
    for (std::size_t i = 0; i < kForwards.size(); ++i) {
        forwards_[i] = std::make_unique<Forward>();
        forwards_[i]->action = set_->FindAction(kForwards[i].action);
        forwards_[i]->nativePath = std::string(kForwards[i].nativePath);
        Forward& f = *forwards_[i];
        f.started = engine::Connect<&GameControls::OnForwardStarted>(f.action->Started, this);
        f.canceled = engine::Connect<&GameControls::OnForwardCanceled>(f.action->Canceled, this);
    }
    mute_ = engine::Connect<&GameControls::OnMutePressed>(set_->FindAction("Mute")->Performed, this);
    // Only real devices drive these: the virtual keys they press themselves
    // would otherwise hold them down for ever.
    engine::InputSystem& input = GetScene().Input();
    deviceAdded_ = engine::Connect<&GameControls::OnDeviceAdded>(input.DeviceAdded, this);
    deviceRemoved_ = engine::Connect<&GameControls::OnDeviceRemoved>(input.DeviceRemoved, this);
    // Devices already connected will not announce themselves again, so the first list is filled in
    // here.
    RefreshDevices(nullptr);
}

// Rebuilds the whole device list rather than editing it. `leaving` is null except during a
// removal, when it names the device to leave out.
void GameControls::RefreshDevices(const engine::InputDevice* leaving) {
    std::vector<engine::InputDevice*> real;
    for (engine::InputDevice* d : GetScene().Input().Devices()) {
        if (!d->IsVirtual() && d != leaving) real.push_back(d);
    }
    set_->SetDevices(std::move(real));
}

void GameControls::OnDeviceAdded(engine::InputDevice&) { RefreshDevices(nullptr); }

// The device is still listed while it goes.
void GameControls::OnDeviceRemoved(engine::InputDevice& device) { RefreshDevices(&device); }

void GameControls::Awake() { EnsureSet(); }

void GameControls::OnMutePressed(const engine::InputCallbackContext&) {
    if (onMute) onMute();
}

// Needs a registered instance whose set is already built on this scene's input system; before
// EnsureSet has run the answer is false.
bool GameControls::OwnsKeyboards(engine::Scene& scene) {
    const GameControls* c = Instance(scene);
    return c && c->set_ && c->set_->System() == &scene.Input();
}

// Ownership is checked once, at the call, so GameControls must have built its set beforehand or
// `set` keeps its real keyboards. The filter still lets through virtual keyboards and every other
// kind of device.
void GameControls::LeaveKeyboardsToControls(engine::Scene& scene, engine::InputActionSet& set) {
    if (set.System() == &scene.Input() && OwnsKeyboards(scene))
        set.SetDeviceFilter([](const engine::InputDevice& d) { return !RealKeyboard(d); });
}

int GameControls::BindingsVersion(engine::Scene& scene) { return GameContext::Of(scene).bindingsVersion; }
// The count lives in the game context, so it works even in a scene without a GameControls.
void GameControls::NoteBindingsChanged(engine::Scene& scene) { ++GameContext::Of(scene).bindingsVersion; }

// An empty path is a free slot and never clashes, although many actions have one. Reserved
// controls count as taken even before the set exists. `except` is skipped with both its slots:
// with the defaults, "<Keyboard>/e" is in use for Restart but not for Undo.
bool GameControls::InUse(std::string_view path, const engine::InputAction* except) const {
    if (path.empty()) return false;
    for (std::string_view reserved : kReserved) {
        if (Within(path, reserved)) return true;
    }
    if (!set_) return false;
    for (const engine::InputAction* action : set_->Actions()) {
        if (action == except) continue;
        for (const auto& b : action->Bindings()) {
            if (engine::SamePath(b.EffectivePath(), path)) return true;
        }
    }
    return false;
}

void GameControls::OnEnable() {
    // Makes the virtual controls before enabling the actions, so a Started event finds a control
    // to press. Both loops over `forwards_` and the set rely on EnsureSet having run.
    for (auto& f : forwards_) f->control = std::make_unique<engine::VirtualControl>(GetScene().Input(), f->nativePath);
    set_->Enable();
}

void GameControls::OnDisable() {
    set_->Disable();
    for (auto& f : forwards_) {
        // A forward still down here would leave its virtual key pressed after the control is gone.
        // If a Canceled event already came, `down` is false and there is nothing to release.
        if (f->control && f->down) f->control->Release();
        f->control.reset();
        f->down = false;
    }
}

void GameControls::OnDestroy() {
    // Clears the registration only if it is this instance's own, so destroying a second one does
    // not unregister the first.
    if (Game(*this).gameControls.Get() == this) Game(*this).gameControls = nullptr;
    deviceAdded_ = {};
    deviceRemoved_ = {};
    // Let go of the actions before the set that holds them is disposed.
    for (auto& f : forwards_) {
        if (!f) continue;
        f->started = {};
        f->canceled = {};
    }
    mute_ = {};
    if (set_) set_->Dispose();
}

// May be called before Awake, since it builds the set on demand. Returns null while the component
// has no owner.
engine::InputAction* GameControls::Action(std::string_view name) {
    EnsureSet();
    return set_ ? set_->FindAction(name) : nullptr;
}

// Unlike Action, this never builds the set: a missing set, an unknown name or a disabled action
// all read as not held.
bool GameControls::IsHeld(std::string_view name) const {
    const engine::InputAction* action = set_ ? set_->FindAction(name) : nullptr;
    return action && action->Enabled() && action->ReadValueAsButton();
}

GameControls::Forward* GameControls::ForwardOf(const engine::InputAction* action) {
    for (auto& f : forwards_) {
        if (f && f->action == action) return f.get();
    }
    return nullptr;
}

void GameControls::OnForwardStarted(const engine::InputCallbackContext& context) {
    Forward* f = ForwardOf(context.action);
    // While disabled there is no control to press, and a forward already down is not pressed
    // twice.
    if (f == nullptr || !f->control || f->down) return;
    f->control->SendValue(1.0f);
    f->down = true;
}

void GameControls::OnForwardCanceled(const engine::InputCallbackContext& context) {
    Forward* f = ForwardOf(context.action);
    // Ignores a cancel without a matching press, such as one arriving after OnDisable has cleared
    // `down`.
    if (f == nullptr || !f->control || !f->down) return;
    f->control->SendValue(0.0f);
    f->down = false;
}

}  // namespace halfway

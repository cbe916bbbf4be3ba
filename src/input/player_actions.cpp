/*
 * Builds the table of maps, actions and default bindings once, and makes each PlayerActions its
 * own action set from it. The constructor resolves the names to pointers, which the views read
 * through their wrapper. Registering an object with a view lists it on the wrapper and subscribes
 * one of its methods to each action of that map; removing it undoes the same subscriptions. Names
 * in the table and in the constructor's lookups must agree, since a failed lookup throws. Dispose
 * destroys the set and clears what pointed into it.
 */
#include "input/player_actions.h"

#include <algorithm>

#include "engine/input/input_system.h"
#include "engine/scene/scene.h"
#include "input/game_controls.h"

namespace halfway {

namespace {

using engine::ActionDefinition;
using engine::ActionKind;
using engine::BindingDefinition;
using engine::ControlType;

// Sets the id and the path only; the other fields keep the defaults of BindingDefinition.
BindingDefinition Binding(std::string id, std::string path) {
    BindingDefinition b;
    b.id = std::move(id);
    b.path = std::move(path);
    return b;
}

// A two-axis value action with a single binding. The braces fill ActionDefinition by position,
// here and in Button, so a change in the order of its members must be followed in both.
ActionDefinition Stick(std::string name, std::string id, BindingDefinition binding) {
    return {std::move(name), std::move(id), ActionKind::Value, ControlType::Vec2, true, {std::move(binding)}};
}

ActionDefinition Button(std::string name, std::string id, BindingDefinition binding) {
    return {std::move(name), std::move(id), ActionKind::Button, ControlType::Button, false, {std::move(binding)}};
}

// The ids are written out instead of generated, so they are the same in every run. A new map,
// action or binding needs an id of its own.
engine::ActionSetDefinition Build() {
    engine::ActionSetDefinition set;
    set.name = "PlayerActions";
    // One map for each view class, so each group can be enabled, disabled and given callbacks by
    // itself.
    set.maps = {
        {"Movement",
         "9427b9af-7a56-4978-a476-d73da1415afa",
         {Stick("LeftMovement", "0e9aa53f-8d73-4bdf-8158-c52ec7e3cdc4",
                Binding("5d1c7e2a-3b84-4f0e-9a61-8c2f4d7b1e90", "<Gamepad>/leftStick")),
          Stick("RightMovement", "f34c37cb-d81a-4a90-aeca-3eccd4c50de0",
                Binding("a7e4b913-62cf-4d85-b0f2-19e6c3a8d574", "<Gamepad>/rightStick"))}},
        {"GameControl",
         "49c32862-c7e1-486c-9718-5558729edc74",
         {Button("Accept", "2a3013eb-cc46-422f-8393-991f850a2835",
                 Binding("c3f85a06-94d1-4b7e-8e2a-5f0b7c19d6e3", "<Gamepad>/start")),
          // Bound to nothing by default; players may bind it.
          Button("Menu", "06c7e75c-f789-4c6f-b867-9e915bcf725c", Binding("e81b2d47-0c5a-4f93-a6d8-3b7e9f2c0a15", "")),
          Button("UndoMove", "fb99cfc2-4abb-44dc-9f82-30419b972c8e",
                 Binding("1f6a9c3e-d257-4b08-93e1-7a4c0e5b8d26", "<Keyboard>/e")),
          Button("RestartLevel", "2af6f3f6-e075-427e-8cea-790d49860906",
                 Binding("94b0e7d2-18a6-4c3f-b5e9-0d2f6a7c3b81", "<Keyboard>/r"))}},
        {"ControllerCheck",
         "bf602804-b5b5-4316-a6fe-c44ce5ef3c0a",
         {Button("Keyboard", "862b5612-8381-48a0-8554-ead0744584b4",
                 Binding("6c2e8f15-a3d9-4e70-8b46-f1c5d0a9e237", "")),
          Button("Gamepad", "65c6cbe5-da43-4ebb-bb83-33a6db9253a1",
                 Binding("b8d3a6f0-5e17-4c29-a0b4-7e9f2d1c6a58", ""))}},
    };
    return set;
}

// The three phases in the order every registration uses.
template <auto Method, typename I>
void Subscribe(engine::InputAction* action, I* instance) {
    // All three phases go to the same method, so a receiver that cares must tell them apart by the
    // context it is given.
    action->Started.Subscribe<Method>(instance);
    action->Performed.Subscribe<Method>(instance);
    action->Canceled.Subscribe<Method>(instance);
}

template <auto Method, typename I>
void Unsubscribe(engine::InputAction* action, I* instance) {
    // Has to be given the same method and instance as Subscribe, or the old subscription stays in
    // place.
    action->Started.Unsubscribe<Method>(instance);
    action->Performed.Unsubscribe<Method>(instance);
    action->Canceled.Unsubscribe<Method>(instance);
}

// Compares addresses: two separate objects of the same class count as different instances.
template <typename I>
bool Listed(const std::vector<I*>& list, I* instance) {
    return std::find(list.begin(), list.end(), instance) != list.end();
}

}  // namespace

// Built on the first call and kept until the program ends, so the reference stays valid. Every
// PlayerActions reads this one definition but makes its own set from it.
const engine::ActionSetDefinition& PlayerActionsDefinition() {
    static const engine::ActionSetDefinition definition = Build();
    return definition;
}

// The delegated constructor runs first, so the set is complete when it is handed to GameControls.
PlayerActions::PlayerActions(engine::Scene& scene) : PlayerActions(scene.Input()) {
    // Where the player can rebind, a key does only what its binding says.
    GameControls::LeaveKeyboardsToControls(scene, *asset);
}

// Each map is found before its actions, because the actions are looked up inside it. If a lookup
// throws, the destructor does not run, but asset is already a built member and is still destroyed.
PlayerActions::PlayerActions(engine::InputSystem& input)
    : asset(std::make_unique<engine::InputActionSet>(input, PlayerActionsDefinition())) {
    m_Movement = asset->FindActionMap("Movement", true);
    m_Movement_LeftMovement = m_Movement->FindAction("LeftMovement", true);
    m_Movement_RightMovement = m_Movement->FindAction("RightMovement", true);
    m_GameControl = asset->FindActionMap("GameControl", true);
    m_GameControl_Accept = m_GameControl->FindAction("Accept", true);
    m_GameControl_Menu = m_GameControl->FindAction("Menu", true);
    m_GameControl_UndoMove = m_GameControl->FindAction("UndoMove", true);
    m_GameControl_RestartLevel = m_GameControl->FindAction("RestartLevel", true);
    m_ControllerCheck = asset->FindActionMap("ControllerCheck", true);
    m_ControllerCheck_Keyboard = m_ControllerCheck->FindAction("Keyboard", true);
    m_ControllerCheck_Gamepad = m_ControllerCheck->FindAction("Gamepad", true);
}

PlayerActions::~PlayerActions() { Dispose(); }

// May run twice, as when an explicit call is followed by the destructor: the second pass finds
// null pointers and empty lists. Listed instances are not unsubscribed one by one, because the
// actions they subscribed to go with the set.
void PlayerActions::Dispose() {
    asset.reset();
    m_Movement = m_GameControl = m_ControllerCheck = nullptr;
    m_Movement_LeftMovement = m_Movement_RightMovement = nullptr;
    m_GameControl_Accept = m_GameControl_Menu = m_GameControl_UndoMove = m_GameControl_RestartLevel = nullptr;
    m_ControllerCheck_Keyboard = m_ControllerCheck_Gamepad = nullptr;
    m_MovementActionsCallbackInterfaces.clear();
    m_GameControlActionsCallbackInterfaces.clear();
    m_ControllerCheckActionsCallbackInterfaces.clear();
}

// ------------------------------------------------------------ Movement

void PlayerActions::MovementActions::AddCallbacks(IMovementActions* instance) const {
    auto& list = m_Wrapper->m_MovementActionsCallbackInterfaces;
    // Null is ignored, and SetCallbacks counts on that. A repeat is ignored too, or the instance
    // would be subscribed twice over. One registration makes six subscriptions: two actions with
    // three phases each.
    if (instance == nullptr || Listed(list, instance)) return;
    list.push_back(instance);
    Subscribe<&IMovementActions::OnLeftMovement>(LeftMovement(), instance);
    Subscribe<&IMovementActions::OnRightMovement>(RightMovement(), instance);
}

void PlayerActions::MovementActions::UnregisterCallbacks(IMovementActions* instance) const {
    // Leaves the list alone; the callers keep it in step.
    Unsubscribe<&IMovementActions::OnLeftMovement>(LeftMovement(), instance);
    Unsubscribe<&IMovementActions::OnRightMovement>(RightMovement(), instance);
}

void PlayerActions::MovementActions::RemoveCallbacks(IMovementActions* instance) const {
    auto& list = m_Wrapper->m_MovementActionsCallbackInterfaces;
    // An instance is listed at most once, so erase returns 0 or 1. With 0 it was never registered
    // here and there is nothing to unsubscribe.
    if (std::erase(list, instance) > 0) UnregisterCallbacks(instance);
}

void PlayerActions::MovementActions::SetCallbacks(IMovementActions* instance) const {
    auto& list = m_Wrapper->m_MovementActionsCallbackInterfaces;
    // Calls UnregisterCallbacks, not RemoveCallbacks, which would erase from the list while this
    // loop walks it.
    for (IMovementActions* listed : list) UnregisterCallbacks(listed);
    list.clear();
    // Passing null therefore leaves the map with no receivers.
    AddCallbacks(instance);
}

// ------------------------------------------------------------ GameControl

void PlayerActions::GameControlActions::AddCallbacks(IGameControlActions* instance) const {
    auto& list = m_Wrapper->m_GameControlActionsCallbackInterfaces;
    if (instance == nullptr || Listed(list, instance)) return;
    list.push_back(instance);
    // Four actions with three phases each make twelve subscriptions for an instance.
    Subscribe<&IGameControlActions::OnAccept>(Accept(), instance);
    Subscribe<&IGameControlActions::OnMenu>(Menu(), instance);
    Subscribe<&IGameControlActions::OnUndoMove>(UndoMove(), instance);
    Subscribe<&IGameControlActions::OnRestartLevel>(RestartLevel(), instance);
}

// Must match AddCallbacks action for action. One left out here would go on calling an instance
// that is no longer listed.
void PlayerActions::GameControlActions::UnregisterCallbacks(IGameControlActions* instance) const {
    Unsubscribe<&IGameControlActions::OnAccept>(Accept(), instance);
    Unsubscribe<&IGameControlActions::OnMenu>(Menu(), instance);
    Unsubscribe<&IGameControlActions::OnUndoMove>(UndoMove(), instance);
    Unsubscribe<&IGameControlActions::OnRestartLevel>(RestartLevel(), instance);
}

void PlayerActions::GameControlActions::RemoveCallbacks(IGameControlActions* instance) const {
    auto& list = m_Wrapper->m_GameControlActionsCallbackInterfaces;
    if (std::erase(list, instance) > 0) UnregisterCallbacks(instance);
}

// If the instance was already listed, it is dropped and added afresh, so it still ends up
// subscribed just once.
void PlayerActions::GameControlActions::SetCallbacks(IGameControlActions* instance) const {
    auto& list = m_Wrapper->m_GameControlActionsCallbackInterfaces;
    for (IGameControlActions* listed : list) UnregisterCallbacks(listed);
    list.clear();
    AddCallbacks(instance);
}

// ------------------------------------------------------------ ControllerCheck

void PlayerActions::ControllerCheckActions::AddCallbacks(IControllerCheckActions* instance) const {
    // Each map has its own list, so an object that implements several of the interfaces can leave
    // one map and stay registered with the others.
    auto& list = m_Wrapper->m_ControllerCheckActionsCallbackInterfaces;
    if (instance == nullptr || Listed(list, instance)) return;
    list.push_back(instance);
    Subscribe<&IControllerCheckActions::OnKeyboard>(Keyboard(), instance);
    Subscribe<&IControllerCheckActions::OnGamepad>(Gamepad(), instance);
}

// An action added to this map needs a line here as well as in AddCallbacks.
void PlayerActions::ControllerCheckActions::UnregisterCallbacks(IControllerCheckActions* instance) const {
    Unsubscribe<&IControllerCheckActions::OnKeyboard>(Keyboard(), instance);
    Unsubscribe<&IControllerCheckActions::OnGamepad>(Gamepad(), instance);
}

void PlayerActions::ControllerCheckActions::RemoveCallbacks(IControllerCheckActions* instance) const {
    auto& list = m_Wrapper->m_ControllerCheckActionsCallbackInterfaces;
    if (std::erase(list, instance) > 0) UnregisterCallbacks(instance);
}

void PlayerActions::ControllerCheckActions::SetCallbacks(IControllerCheckActions* instance) const {
    auto& list = m_Wrapper->m_ControllerCheckActionsCallbackInterfaces;
    for (IControllerCheckActions* listed : list) UnregisterCallbacks(listed);
    // Emptied before AddCallbacks, whose check for repeats would otherwise turn away an instance
    // that was just unsubscribed.
    list.clear();
    AddCallbacks(instance);
}

}  // namespace halfway

#pragma once

#include <string>
#include <vector>

#include "engine/input/input_binding.h"
#include "engine/input/input_control.h"

namespace engine {

enum class ActionKind {
    Value,   // follows its control: performed on every change while off rest
    Button,  // performed once per press
};

struct ActionDefinition {
    std::string name;
    std::string id;
    ActionKind kind = ActionKind::Button;
    ControlType expectedControlType = ControlType::Button;
    // When enabled with its control already held, act on it at once rather
    // than waiting for the control to change.
    bool initialStateCheck = false;
    std::vector<BindingDefinition> bindings;
};

struct ActionMapDefinition {
    std::string name;
    std::string id;
    std::vector<ActionDefinition> actions;
};

struct ControlScheme {
    std::string name;
    std::string bindingGroup;
};

// Plain data: every consumer builds its own InputActionSet from it.
struct ActionSetDefinition {
    std::string name;
    std::vector<ActionMapDefinition> maps;
    std::vector<ControlScheme> controlSchemes;
};

}  // namespace engine

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/action_definition.h"
#include "engine/input/input_action.h"
#include "engine/scene/trackable.h"

namespace engine {

class InputActionSet;

// A named group of actions switched on and off together, e.g. Movement.
class InputActionMap : public Trackable {
public:
    InputActionMap(InputActionSet& set, const ActionMapDefinition& definition);
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;
    ~InputActionMap() override;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionSet& Set() const { return *set_; }
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }

    // By name (ignoring case) or id. Missing: std::out_of_range when asked to
    // throw, else null.
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

    void Enable();
    void Disable();
    // Whether any of its actions is on.
    bool Enabled() const;

private:
    InputActionSet* set_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace engine

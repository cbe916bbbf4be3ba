#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// One binding as a set definition lists it. Interactions, processors and the
// composite flags are carried for tools and saved data; the engine evaluates
// plain bindings only, so a composite and its parts bind to nothing.
struct BindingDefinition {
    std::string id;
    std::string path;  // "<Gamepad>/leftStick"; empty binds to nothing
    std::string name;
    std::vector<std::string> groups;
    std::vector<std::string> interactions;
    std::vector<std::string> processors;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

// A binding of one action instance: its definition plus the override this
// instance alone holds (players' rebinds live in memory until saved).
struct InputBinding : BindingDefinition {
    std::optional<std::string> overridePath;

    InputBinding() = default;
    explicit InputBinding(BindingDefinition definition) : BindingDefinition(std::move(definition)) {}

    // A mask that picks bindings by path.
    static InputBinding MaskByPath(std::string path) {
        InputBinding mask;
        mask.path = std::move(path);
        return mask;
    }

    const std::string& EffectivePath() const { return overridePath ? *overridePath : path; }
    bool Evaluated() const { return !isComposite && !isPartOfComposite; }
};

// Whether `binding` passes `mask`. Each field the mask fills must agree: its
// path with the binding's path or override, its id, one of its groups. An
// empty mask lets everything through.
bool MatchesMask(const InputBinding& mask, const InputBinding& binding);

}  // namespace engine

#pragma once

#include <string>

namespace halfway {

// A value of any enumeration, carried with its name so a sound can be looked
// up by it.
struct EnumValue {
    std::string typeName;
    std::string name;
    int value = 0;

    bool operator==(const EnumValue&) const = default;
};

}  // namespace halfway

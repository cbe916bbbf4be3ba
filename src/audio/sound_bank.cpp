/*
 * Searches the bank's list in order, stepping over null entries, so a later duplicate name is not
 * reached.
 */
#include "audio/sound_bank.h"

namespace halfway {

std::shared_ptr<SoundPack> SoundBank::GetSound(const EnumValue& value) const {
    for (const std::shared_ptr<SoundPack>& pack : soundPacks) {
        if (pack && pack->name == value.name) return pack;
    }
    return nullptr;
}

}  // namespace halfway

#include "engine/grid/tile_asset.h"

#include <deque>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace engine {

namespace {

class NameTable {
public:
    TileNameId Intern(std::string_view name) {
        if (name.empty()) return 0;
        const std::lock_guard lock(mutex_);
        if (const auto it = ids_.find(name); it != ids_.end()) return it->second;
        // A deque never moves its strings, so the views used as keys stay valid.
        const std::string& stored = names_.emplace_back(name);
        const auto id = static_cast<TileNameId>(names_.size());
        ids_.emplace(stored, id);
        return id;
    }

private:
    std::mutex mutex_;
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, TileNameId> ids_;
};

NameTable& Names() {
    // Built on first use: assets may be statics in other translation units.
    static NameTable table;
    return table;
}

}  // namespace

TileNameId InternTileName(std::string_view name) { return Names().Intern(name); }

TileAsset::TileAsset(std::string name, std::string sprite_, Color tint_)
    : sprite(std::move(sprite_)), tint(tint_), name_(std::move(name)), nameId_(InternTileName(name_)) {}

TileAsset::~TileAsset() = default;

void TileAsset::SetName(std::string name) {
    name_ = std::move(name);
    nameId_ = InternTileName(name_);
}

}  // namespace engine

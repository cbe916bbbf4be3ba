/*
 * Owns the tweens, steps them each frame and finds them again by id or target. Calls that visit
 * tweens go through an index loop bounded by the count at its start, while a busy counter holds
 * off compaction. Ended tweens therefore stay in the list, inactive, until Compact moves them to a
 * spare pool from which Add takes its next ones. Each tween sits behind its own pointer, so
 * growing or reordering the list does not move it.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <cstddef>
#include <random>

#include "engine/log/log.h"

namespace engine {
namespace {

// The generator is shared, so copies of the function continue one sequence instead of each
// repeating it. The seed is fixed, which gives each manager the same sequence. For n of 1 or less
// the range 0 to n - 1 would be empty or pointless, so 0 is returned.
std::function<int(int)> DefaultRandom() {
    auto generator = std::make_shared<std::mt19937>(0x5EEDu);
    return [generator](int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(*generator); };
}

}  // namespace

// Marks a manager call in progress. Storage is only compacted when no call is,
// so a callback can kill or add tweens at any depth without moving the list
// under the loop that called it.
class TweenManager::Busy {
public:
    // A counter and not a flag, because calls nest: a callback run by Update may call Kill, whose
    // end must not mark the manager as idle.
    explicit Busy(TweenManager& manager) : manager_(manager) { ++manager_.busy_; }
    ~Busy() { --manager_.busy_; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TweenManager& manager_;
};

TweenManager::TweenManager(std::function<int(int)> random) : random_(random ? std::move(random) : DefaultRandom()) {}

// Dropping closures while the manager is still whole lets their destructors
// call back in.
TweenManager::~TweenManager() { Clear(); }

// The identity Quat{} only fills the start slot until the tween captures the real rotation; the
// end is converted once, here.
Tween& TweenManager::RotateTo(std::function<Quat()> getter, std::function<void(Quat)> setter, Vec3 endEulerDegrees,
                              float duration) {
    return Add(
        tween_detail::RotateTrack{std::move(getter), std::move(setter), Quat{}, Quat::FromEuler(endEulerDegrees)},
        duration);
}

// Swings come from rate times duration, so vibrato 10 over 0.5 s gives 5. Elasticity scales the
// swings to the opposite side; at 0 they do not leave the start value.
Tween& TweenManager::Punch(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 punch, float duration,
                           int vibrato, float elasticity) {
    tween_detail::PunchTrack track{std::move(getter),
                                   std::move(setter),
                                   Vec3{},
                                   punch,
                                   tween_detail::SwingCount(vibrato, duration),
                                   std::clamp(elasticity, 0.0f, 1.0f)};
    return Add(std::move(track), duration);
}

// The random path is drawn here, at creation, so loops and rewinds of one tween repeat the same
// shake. With randomness at its limit of 180 degrees, each shake may head in any direction.
Tween& TweenManager::Shake(std::function<Vec3()> getter, std::function<void(Vec3)> setter, float duration,
                           Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    tween_detail::ShakeTrack track{std::move(getter), std::move(setter), Vec3{}, {}};
    tween_detail::BuildShakePath(track.path, tween_detail::SwingCount(vibrato, duration), strength,
                                 std::clamp(randomness, 0.0f, 180.0f), fadeOut, random_);
    return Add(std::move(track), duration);
}

Tween& TweenManager::Add(tween_detail::Track track, float duration) {
    std::unique_ptr<Tween> tween;
    if (spare_.empty()) {
        // The constructor is private to Tween and its friend, so std::make_unique could not call
        // it.
        tween.reset(new Tween());
    } else {
        tween = std::move(spare_.back());
        spare_.pop_back();
    }
    // Written as a negation so that NaN is reported as well as negative values; Begin turns both
    // into 0.
    if (!(duration >= 0.0f)) Log::Error("Tween duration {0} is not valid; using 0.", duration);
    tween->Begin(std::move(track), duration);
    if (!tween->HasAccessors()) {
        Log::Error("Tween made without a getter or setter; it will do nothing.");
        tween->Drop();
    }
    // A dropped tween is stored too, so the caller still gets a valid reference to chain settings
    // on; the next compaction recycles it.
    tweens_.push_back(std::move(tween));
    return *tweens_.back();
}

void TweenManager::Update(float dt) {
    // A nested pass would step tweens a second time within the same frame.
    if (busy_ > 0) {
        Log::Error("TweenManager::Update called from inside a tween callback; ignored.");
        return;
    }
    {
        const Busy busy(*this);
        // Only the tweens that existed before this pass; later ones wait a frame.
        const std::size_t count = tweens_.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Refers to the tween and not to its slot, because a callback may add tweens and make
            // the vector reallocate during Step.
            Tween& tween = *tweens_[i];
            // Tested at each turn, since an earlier tween's callback may have ended this one.
            if (tween.active_) tween.Step(dt);
        }
    }
    Compact();
}

// Applies the action to active tweens that match and returns how many there were. The count is
// fixed first, so if a completion callback starts a new tween on the same target, KillByTarget
// does not kill that one too.
template <class Match, class Action>
int TweenManager::ForEach(const Match& match, const Action& action) {
    const Busy busy(*this);
    int hits = 0;
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *tweens_[i];
        if (!tween.active_ || !match(tween)) continue;
        action(tween);
        ++hits;
    }
    return hits;
}

int TweenManager::Kill(std::string_view id, bool complete) {
    // An empty id is the state of a tween that was never named, so matching it would kill all the
    // unnamed ones.
    if (id.empty()) return 0;
    const int killed = ForEach([id](const Tween& t) { return t.id_ == id; },
                               [complete](Tween& t) { complete ? t.Complete() : t.Drop(); });
    // Code that runs many steps between frames (the solver) must not pile up
    // dead tweens until the next Update.
    if (killed > 0 && busy_ == 0) Compact();
    return killed;
}

int TweenManager::KillByTarget(const void* target, bool complete) {
    if (target == nullptr) return 0;
    const int killed = ForEach([target](const Tween& t) { return t.target_ == target; },
                               [complete](Tween& t) { complete ? t.Complete() : t.Drop(); });
    // Inside a callback the dead tweens stay in the list, because an outer loop is still indexing
    // it.
    if (killed > 0 && busy_ == 0) Compact();
    return killed;
}

// Reaches active tweens only, so a finished one cannot be brought back. Those it rewinds stay
// paused until Play.
int TweenManager::RewindByTarget(const void* target, bool includeDelay) {
    if (target == nullptr) return 0;
    return ForEach([target](const Tween& t) { return t.target_ == target; },
                   [includeDelay](Tween& t) { t.Rewind(includeDelay); });
}

// Includes paused and delayed tweens, but not ended ones that still wait for compaction.
int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const std::unique_ptr<Tween>& t) { return t->active_; }));
}

// Both numbers feed one pool, counted over live and spare tweens: 200 and 50 fill it up to 250.
// Negative numbers count as 0, and a smaller request removes nothing.
void TweenManager::SetCapacity(int tweens, int sequences) {
    const auto wanted = static_cast<std::size_t>(std::max(tweens, 0) + std::max(sequences, 0));
    tweens_.reserve(wanted);
    spare_.reserve(wanted);
    while (tweens_.size() + spare_.size() < wanted) spare_.push_back(std::unique_ptr<Tween>(new Tween()));
}

// Ends the tweens without final values or completion callbacks.
void TweenManager::Clear() {
    ForEach([](const Tween&) { return true; }, [](Tween& t) { t.Drop(); });
    if (busy_ == 0) Compact();
}

void TweenManager::Compact() {
    // Closure destructors below may call Kill or Clear; the raised counter stops those from
    // starting a second Compact, which would empty dying_ during the loop over it.
    const Busy busy(*this);
    std::size_t kept = 0;
    // Moves live tweens forward in their existing order, so they go on being stepped in order of
    // creation. With A and C ended, A B C D becomes B D C A and kept is 2.
    for (std::size_t i = 0; i < tweens_.size(); ++i) {
        if (!tweens_[i]->active_) continue;
        if (kept != i) std::swap(tweens_[kept], tweens_[i]);
        ++kept;
    }
    dying_.clear();
    for (std::size_t i = kept; i < tweens_.size(); ++i) dying_.push_back(std::move(tweens_[i]));
    // The moved-out slots are null by now and must go before any closure is destroyed, since a
    // call back into the manager dereferences each slot.
    tweens_.erase(tweens_.begin() + static_cast<std::ptrdiff_t>(kept), tweens_.end());
    // Resetting drops the closures, whose destructors may call back in; the
    // live list is already consistent by then.
    for (const std::unique_ptr<Tween>& tween : dying_) tween->Reset();
    for (std::unique_ptr<Tween>& tween : dying_) spare_.push_back(std::move(tween));
    dying_.clear();
}

}  // namespace engine

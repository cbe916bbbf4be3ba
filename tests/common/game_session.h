#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "common/quiet_log.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace test {

// A room where the hands meet on the fifth step: the left hand walks three
// cells right, the right hand one left, and the left hand steps into it.
inline halfway::LevelData MeetingRoom(const std::string& name) {
    const auto loaded = halfway::ParseLevel("name: " + name +
                                                "\nleft: right 4\nright: left 4\nmap:\n"
                                                "##########\n"
                                                "#........#\n"
                                                "#L......R#\n"
                                                "##########\n",
                                            name + ".level");
    EXPECT_TRUE(loaded) << loaded.error;
    return *loaded.level;
}
inline constexpr const char* kMeet = "left right\nleft right\nleft right\nright left\nleft right";

// The whole game in a sim session, driven by script lines, read back as the
// state line or straight from the scene.
class GameSession {
public:
    explicit GameSession(std::vector<halfway::LevelData> levels, halfway::sim::SessionOptions options = {})
        : session_(std::move(levels), std::move(options)) {}

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "test");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_.Run(c);
    }
    nlohmann::json Dump() { return nlohmann::json::parse(session_.DumpState()); }
    nlohmann::json Menu() { return Dump()["game"]["menu"]; }
    nlohmann::json Button(const std::string& name) { return Menu()["buttons"][name]; }
    engine::Scene& Scene() { return session_.Backend().GetScene(); }
    engine::SceneObject* Find(std::string_view name) { return Scene().Find(name); }

    // A tap in the middle of a UI element, wherever the layout put it; as a
    // script's `tap` line it counts from the top-left corner.
    void TapOn(std::string_view name) {
        const engine::SceneObject* object = Find(name);
        ASSERT_NE(object, nullptr) << name;
        TapOn(*object);
    }
    void TapOn(const engine::SceneObject& object) {
        const engine::RectTransform* rect = object.GetComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << object.Name();
        const engine::Vec2 c = rect->ScreenRect().Center();
        const float height = Scene().Find("UI")->GetComponent<engine::RectTransform>()->ScreenRect().height;
        Run("tap " + std::to_string(c.x) + " " + std::to_string(height - c.y));
    }

    halfway::sim::Session& Session() { return session_; }

private:
    QuietLog quiet_;
    halfway::sim::Session session_;
};

}  // namespace test

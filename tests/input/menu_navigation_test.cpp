// Every link of the pause menu, walked with the arrow keys and with the pad's
// d-pad from every control, on each kind of device: the desktop (with quit),
// a web page (no quit), a phone's browser (vibration), with the editor, with
// level select open, and in speedrun mode (skip, level select and the hint
// locked, so moves pass over them).
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "common/game_session.h"
#include "common/quiet_log.h"
#include "editor/editor_entry.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/selectable.h"
#include "input/generic_pause_menu_controller.h"
#include "level_format/level_file.h"
#include "sim/sim_script.h"
#include "sim/sim_session.h"

namespace {

// The three columns of buttons and the sliders, with level select locked:
// moves pass over it, and its neighbours lead round it.
constexpr const char* kTop = R"(Resume - SpeedrunMode - KeyBindings
KeyBindings - HideControls Resume Mute
Mute - FullScreen KeyBindings -
SpeedrunMode Resume SkipLevel - FullScreen
FullScreen Mute DeleteSave SpeedrunMode -
SkipLevel SpeedrunMode MasterVolume - HideControls
HideControls FullScreen MasterVolume SkipLevel DeleteSave
DeleteSave FullScreen MasterVolume HideControls -
MasterVolume HideControls MusicVolume - -
MusicVolume MasterVolume EffectsVolume - -
EffectsVolume MusicVolume DeadZone - -
DeadZone EffectsVolume Particles - -
)";

struct Device {
    const char* name;
    bool inBrowser = false;
    bool canVibrate = false;
    bool editor = false;
    bool levelSelectOpen = false;
    bool speedrun = false;
    // One line per control: its name, then where up, down, left and right
    // land ("-": the selection stays). `top` is the menu above the display
    // switches, the same on most devices.
    const char* links;
    const char* top = kTop;
};

// What the menu has always done on every device there is, but for the
// editor's button, which no key or pad used to reach: it is now reached from
// the hint above it and from its neighbours in the bottom row.
const Device kDevices[] = {
    {.name = "desktop", .links = R"(Hint DeadZone Quit - Particles
Particles DeadZone Quit Hint BackgroundMotion
BackgroundMotion DeadZone Quit Particles -
Quit Particles - - -)"},
    {.name = "web page", .inBrowser = true, .links = R"(Hint DeadZone - - Particles
Particles DeadZone - Hint BackgroundMotion
BackgroundMotion DeadZone - Particles -)"},
    {.name = "phone browser", .inBrowser = true, .canVibrate = true, .links = R"(Hint DeadZone Vibration - Particles
Particles DeadZone Vibration Hint BackgroundMotion
BackgroundMotion DeadZone Vibration Particles -
Vibration Particles - - -)"},
    // No such device (only browsers vibrate): the bottom row with all three cells.
    {.name = "desktop that vibrates", .canVibrate = true, .links = R"(Hint DeadZone Quit - Particles
Particles DeadZone Quit Hint BackgroundMotion
BackgroundMotion DeadZone Vibration Particles -
Quit Particles - - Vibration
Vibration BackgroundMotion - Quit -)"},
    {.name = "desktop with the editor", .editor = true, .links = R"(Hint DeadZone Editor - Particles
Particles DeadZone Quit Hint BackgroundMotion
BackgroundMotion DeadZone Quit Particles -
Quit Particles - Editor -
Editor Hint - - Quit)"},
    {.name = "web page with the editor", .inBrowser = true, .editor = true, .links = R"(Hint DeadZone Editor - Particles
Particles DeadZone Editor Hint BackgroundMotion
BackgroundMotion DeadZone Editor Particles -
Editor Hint - - -)"},
    {.name = "phone browser with the editor",
     .inBrowser = true,
     .canVibrate = true,
     .editor = true,
     .links = R"(Hint DeadZone Editor - Particles
Particles DeadZone Vibration Hint BackgroundMotion
BackgroundMotion DeadZone Vibration Particles -
Editor Hint - - Vibration
Vibration Particles - Editor -)"},
    {.name = "level select open",
     .levelSelectOpen = true,
     .links = R"(Resume - SpeedrunMode - KeyBindings
KeyBindings - LevelSelectButton Resume Mute
Mute - FullScreen KeyBindings -
SpeedrunMode Resume SkipLevel - LevelSelectButton
LevelSelectButton KeyBindings HideControls SpeedrunMode FullScreen
FullScreen Mute DeleteSave LevelSelectButton -
SkipLevel SpeedrunMode MasterVolume - HideControls
HideControls LevelSelectButton MasterVolume SkipLevel DeleteSave
DeleteSave FullScreen MasterVolume HideControls -
MasterVolume HideControls MusicVolume - -
MusicVolume MasterVolume EffectsVolume - -
EffectsVolume MusicVolume DeadZone - -
DeadZone EffectsVolume Particles - -
Hint DeadZone Quit - Particles
Particles DeadZone Quit Hint BackgroundMotion
BackgroundMotion DeadZone Quit Particles -
Quit Particles - - -)",
     .top = ""},
    {.name = "speedrun mode",
     .speedrun = true,
     .links = R"(Resume - SpeedrunMode - KeyBindings
KeyBindings - HideControls Resume Mute
Mute - FullScreen KeyBindings -
SpeedrunMode Resume MasterVolume - FullScreen
FullScreen Mute DeleteSave SpeedrunMode -
HideControls FullScreen MasterVolume - DeleteSave
DeleteSave FullScreen MasterVolume HideControls -
MasterVolume HideControls MusicVolume - -
MusicVolume MasterVolume EffectsVolume - -
EffectsVolume MusicVolume DeadZone - -
DeadZone EffectsVolume Particles - -
Particles DeadZone Quit - BackgroundMotion
BackgroundMotion DeadZone Quit Particles -
Quit Particles - - -)",
     .top = ""},
};

class MenuNavigation : public testing::Test {
protected:
    MenuNavigation() : session_(std::vector<halfway::LevelData>{test::MeetingRoom("A"), test::MeetingRoom("B")}) {}
    ~MenuNavigation() override { halfway::editor::EditorOpener() = nullptr; }

    void Run(std::string_view script) {
        const auto parsed = halfway::sim::ParseScript(script, "menu-navigation-test");
        ASSERT_TRUE(parsed) << parsed.error;
        for (const auto& c : parsed.commands) session_.Run(c);
    }
    engine::Scene& Scene() { return session_.Backend().GetScene(); }

    // The menu's controls a key or pad can land on, by name.
    std::map<std::string, engine::Selectable*> Controls() {
        std::map<std::string, engine::Selectable*> found;
        engine::SceneObject* panel = Scene().Find("MenuPanel");
        if (!panel) return found;
        for (engine::Selectable* s : panel->GetComponentsInChildren<engine::Selectable>())
            if (s->IsNavigable()) found[s->Owner().Name()] = s;
        return found;
    }
    std::string Selected() {
        const engine::SceneObject* s = Scene().Events().Selected();
        return s ? s->Name() : "";
    }

    test::QuietLog quiet_;
    halfway::sim::Session session_;
};

TEST_F(MenuNavigation, EveryLinkOnKeysAndPad) {
    const char* keys[] = {"key upArrow", "key downArrow", "key leftArrow", "key rightArrow"};
    const char* pad[] = {"pad dpup", "pad dpdown", "pad dpleft", "pad dpright"};
    for (const Device& d : kDevices) {
        SCOPED_TRACE(d.name);
        session_.Backend().GetPlatform().SetInBrowser(d.inBrowser);
        session_.Backend().GetPlatform().SetCanVibrate(d.canVibrate);
        halfway::editor::EditorOpener() = d.editor ? std::function<void(engine::Scene&)>([](engine::Scene&) {})
                                                   : std::function<void(engine::Scene&)>();
        if (d.speedrun)
            Scene().Prefs().SetInt("spdrn", 1);
        else
            Scene().Prefs().DeleteKey("spdrn");
        Run("reload\nwait 1\naccept\nwait 1.2\nkey escape\nframes 2");
        if (d.levelSelectOpen) {
            for (auto* c : Scene().FindComponents<halfway::GenericPauseMenuController>())
                c->SetLevelSelectButton(true, true);
        }
        const std::map<std::string, engine::Selectable*> controls = Controls();

        std::set<std::string> want;
        std::set<std::string> expectedNames;
        std::istringstream lines(std::string(d.top) + d.links);
        for (std::string line; std::getline(lines, line);) {
            want.insert(line);
            expectedNames.insert(line.substr(0, line.find(' ')));
        }
        std::set<std::string> names;
        std::set<std::string> got;
        std::string walked;
        for (const auto& [from, control] : controls) {
            names.insert(from);
            std::string line = from;
            for (int dir = 0; dir < 4; ++dir) {
                std::string landed[2];
                for (int device = 0; device < 2; ++device) {
                    Scene().Events().SetSelected(&control->Owner());
                    Run(device == 0 ? keys[dir] : pad[dir]);
                    landed[device] = Selected();
                }
                EXPECT_EQ(landed[0], landed[1]) << from << ": keys and pad agree, " << keys[dir];
                line += ' ' + (landed[0] == from ? std::string("-") : landed[0]);
            }
            got.insert(line);
            walked += line + '\n';
        }
        EXPECT_EQ(names, expectedNames) << "the controls a move can land on";
        EXPECT_EQ(got, want) << "as walked:\n" << walked;
        Run("key escape");
    }
}

}  // namespace

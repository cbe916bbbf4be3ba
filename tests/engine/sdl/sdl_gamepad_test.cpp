/*
 * Drives engine::SdlInput with SDL virtual joysticks and checks what the engine's input system
 * reports for them. A test plugs in a pad, changes its raw axes or buttons, and runs the fixture's
 * Frame, which hands the waiting SDL events to SdlInput and then steps the scene so that the new
 * state can be read. Results are read from the pad's controls, by control path, or through an
 * action bound to the left stick. A journal of added and removed device names shows when pads come
 * and go. SDL's controller subsystem has to be up before SdlInput is made and stay up until it is
 * destroyed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/quiet_log.h"
#include "engine/headless/headless_backend.h"
#include "engine/input/input_action_set.h"
#include "engine/input/input_system.h"
#include "engine/sdl/sdl_input.h"

using engine::ActionKind;
using engine::ControlType;
using engine::InputDevice;
using engine::Vec2;
using ::testing::ElementsAre;

namespace {

// Game controllers made up with SDL's virtual joysticks; no display needed.
class SdlGamepadTest : public ::testing::Test {
protected:
    // The order matters. SDL must be running before SdlInput exists, and the flush drops events
    // queued earlier so that they cannot reach this test. If SDL_Init fails, the assertion ends
    // SetUp and GoogleTest skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        sdl = std::make_unique<engine::SdlInput>(scene.Input(), scene.Events());
        // Subscribing only after SdlInput is built keeps the keyboard, mouse and touchscreen it
        // adds in its constructor out of the journal, so the tests can compare the journal with
        // pad names alone.
        scene.Input().DeviceAdded.Subscribe<&SdlGamepadTest::OnAdded>(this);
        scene.Input().DeviceRemoved.Subscribe<&SdlGamepadTest::OnRemoved>(this);
        move.Enable();
    }
    void TearDown() override {
        // SdlInput goes first, while SDL still runs and the fixture is whole. Left to the
        // destructor, it would outlive journal, which is declared after it and so destroyed before
        // it, and a removal reported then would write to a dead vector.
        sdl.reset();
        // Counts down because detaching a joystick shifts the indices of those behind it; counting
        // up would skip some. Pads left plugged in here would show up in the next test.
        for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
            if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // Returns the SDL joystick of a new pad; its events are not pumped yet.
    SDL_Joystick* Plug(const char* name) {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Giving the joystick as many axes and buttons as SDL's controller enums have lets the
        // tests use SDL_CONTROLLER_AXIS_* and SDL_CONTROLLER_BUTTON_* values directly as joystick
        // axis and button numbers.
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(index);  // the test's own handle, to move its axes
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        return joystick;
    }
    void Unplug(SDL_Joystick* joystick) {
        // The instance id has to be read before the close, since the handle may not be used
        // afterwards. It is also what finds the pad again: device indices shift as pads come and
        // go, but an instance id stays with one plugged-in pad. The caller's pointer is dead once
        // this returns.
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
        SDL_JoystickClose(joystick);
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }
    // What a main loop does each frame.
    void Frame() {
        // Pumping makes SDL look at the virtual joysticks and queue events for what changed. All
        // of them go to SdlInput before the scene steps, so a change made before this call can be
        // read right after it.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl->HandleEvent(e);
        scene.Frame(1.0f / 60.0f);
    }
    // Returns null when no device has that name, which is how the tests tell that a pad is gone.
    // Pads in one test need different names, as the first match wins.
    InputDevice* Pad(const std::string& name) const {
        for (InputDevice* d : scene.Input().Devices()) {
            if (d->DisplayName() == name) return d;
        }
        return nullptr;
    }
    Vec2 Read(const std::string& pad, const char* control) const {
        InputDevice* d = Pad(pad);
        // A missing pad reads as (-9, -9), which no stick, trigger or d-pad can give, so a
        // comparison fails instead of passing by chance. The control name must exist on the
        // device, because the result of FindControl is used without a check.
        return d ? d->FindControl(control)->ReadVec2() : Vec2{-9, -9};
    }

    void OnAdded(InputDevice& d) { journal.push_back("+" + d.DisplayName()); }
    void OnRemoved(InputDevice& d) { journal.push_back("-" + d.DisplayName()); }

    engine::HeadlessBackend app;
    engine::Scene& scene = app.GetScene();
    std::unique_ptr<engine::SdlInput> sdl;
    std::vector<std::string> journal;
    // One map with one Vec2 action bound to the left stick. The members from app to move depend on
    // their order: each initialiser uses members declared above it, so moving one up would use an
    // object not yet built.
    engine::InputActionSet set{scene.Input(),
                               {"Set",
                                {{"Map",
                                  "m",
                                  {{"Move",
                                    "mv",
                                    ActionKind::Value,
                                    ControlType::Vec2,
                                    false,
                                    {{"b0", "<Gamepad>/leftStick", {}, {}, {}, {}}}}}}},
                                {}}};
    engine::InputAction& move = *set.FindAction("Move");
};

}  // namespace

// Every row goes through a real virtual axis, so both SDL's own mapping and the engine's
// conversion are covered. For example a raw right stick y of -16384 turns into 16384 / 32767,
// about +0.5, because up is negative for SDL and positive here.
TEST_F(SdlGamepadTest, SticksReadUpForSdlsNegativeYAndTriggersReadZeroToOne) {
    SDL_Joystick* pad = Plug("Pad One");
    Frame();
    ASSERT_THAT(journal, ElementsAre("+Pad One"));

    // The rows build on each other, since an axis keeps its value until it is set again. The third
    // row expects (1, -1) only because the second left y at 32767, so reordering rows changes the
    // expected values.
    const struct {
        SDL_GameControllerAxis axis;
        Sint16 value;
        const char* control;
        Vec2 expected;
    } cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, "leftStick", {0, 1}},
        {SDL_CONTROLLER_AXIS_LEFTY, 32767, "leftStick", {0, -1}},
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, "leftStick", {1, -1}},  // both axes of one stick add up
        {SDL_CONTROLLER_AXIS_LEFTX, -32768, "leftStick", {-1, -1}},
        {SDL_CONTROLLER_AXIS_RIGHTY, -16384, "rightStick", {0, 16384.0f / 32767.0f}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 32767, "rightStick", {1, 16384.0f / 32767.0f}},
        // A joystick's trigger axis spans the whole range; SDL hands it on as 0..32767.
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767, "leftTrigger", {1, 0}},
        {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0, "rightTrigger", {16384.0f / 32767.0f, 0}},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768, "leftTrigger", {0, 0}},
    };
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualAxis(pad, c.axis, c.value);
        Frame();
        const Vec2 v = Read("Pad One", c.control);
        // One raw step is about 0.00003, so this tolerance forgives a rounding step in SDL's
        // rescaling, and the fact that -32768 / 32767 is slightly beyond -1, but not a wrong
        // scale.
        EXPECT_NEAR(v.x, c.expected.x, 1e-4f) << c.control << " " << c.value;
        EXPECT_NEAR(v.y, c.expected.y, 1e-4f) << c.control << " " << c.value;
    }
    // The table left the stick at the lower left, so both axes are set again to point it straight
    // up before the direction control and the action are checked.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Frame();
    EXPECT_TRUE(scene.Input().IsPressed("<Gamepad>/leftStick/up"));
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 1));
}

TEST_F(SdlGamepadTest, ButtonsAndTheDpad) {
    SDL_Joystick* pad = Plug("Pad One");
    Frame();
    const struct {
        SDL_GameControllerButton button;
        const char* path;
    } cases[] = {
        {SDL_CONTROLLER_BUTTON_A, "<Gamepad>/buttonSouth"},
        {SDL_CONTROLLER_BUTTON_B, "<Gamepad>/buttonEast"},
        {SDL_CONTROLLER_BUTTON_X, "<Gamepad>/buttonWest"},
        {SDL_CONTROLLER_BUTTON_Y, "<Gamepad>/buttonNorth"},
        {SDL_CONTROLLER_BUTTON_START, "<Gamepad>/start"},
        {SDL_CONTROLLER_BUTTON_BACK, "<Gamepad>/select"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "<Gamepad>/leftShoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "<Gamepad>/rightShoulder"},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, "<Gamepad>/leftStickPress"},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "<Gamepad>/rightStickPress"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "<Gamepad>/dpad/up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "<Gamepad>/dpad/down"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "<Gamepad>/dpad/left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "<Gamepad>/dpad/right"},
    };
    // Each button is released and checked before the next row, so a button that lands on the wrong
    // control cannot be hidden by one still held from an earlier row.
    for (const auto& c : cases) {
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_PRESSED);
        Frame();
        EXPECT_TRUE(scene.Input().IsPressed(c.path)) << c.path;
        SDL_JoystickSetVirtualButton(pad, c.button, SDL_RELEASED);
        Frame();
        EXPECT_FALSE(scene.Input().IsPressed(c.path)) << c.path;
    }

    // Held together the d-pad buttons make one direction; letting one go keeps the other.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    Frame();
    // Left gives x = -1 and up gives y = +1; the diagonal is not scaled to length 1.
    EXPECT_EQ(Read("Pad One", "dpad"), Vec2(-1, 1));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_RELEASED);
    Frame();
    EXPECT_EQ(Read("Pad One", "dpad"), Vec2(-1, 0));
}

TEST_F(SdlGamepadTest, UnpluggedWhileHeldTheStickRestsAndTheDeviceGoes) {
    test::QuietLog quiet;
    SDL_Joystick* pad = Plug("Pad One");
    Frame();
    // Taken while the handle is still open, because the late event further down must carry the id
    // of a pad that is already gone.
    const SDL_JoystickID instance = SDL_JoystickInstanceID(pad);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    Frame();
    ASSERT_TRUE(move.InProgress());

    Unplug(pad);
    Frame();
    // The removal is reported once, and the stick and button that were held do not keep the action
    // running after their device has left.
    EXPECT_THAT(journal, ElementsAre("+Pad One", "-Pad One"));
    EXPECT_EQ(Pad("Pad One"), nullptr);
    EXPECT_EQ(sdl->PadCount(), 0u);
    EXPECT_FALSE(move.InProgress());
    EXPECT_EQ(move.ReadValue<Vec2>(), Vec2(0, 0));

    // A late event for the old pad, and a focus loss, must not touch the gone device.
    SDL_Event late{};
    late.type = SDL_CONTROLLERAXISMOTION;
    // Controller axis events name the pad by instance id, not by device index. SdlInput no longer
    // has a pad for this id, so it has to refuse the event by returning false.
    late.caxis.which = instance;
    late.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    late.caxis.value = -32768;
    EXPECT_FALSE(sdl->HandleEvent(late));
    sdl->FocusLost();
    Frame();
    EXPECT_FALSE(move.InProgress());
    EXPECT_TRUE(quiet.Texts().empty());
}

TEST_F(SdlGamepadTest, TwoPadsAreTwoDevicesAndOneCanGoWithoutTheOther) {
    SDL_Joystick* one = Plug("Pad One");
    SDL_Joystick* two = Plug("Pad Two");
    Frame();
    ASSERT_THAT(journal, ElementsAre("+Pad One", "+Pad Two"));

    SDL_JoystickSetVirtualAxis(one, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(two, SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frame();
    EXPECT_EQ(Read("Pad One", "leftStick"), Vec2(1, 0));
    EXPECT_EQ(Read("Pad Two", "leftStick"), Vec2(0, -1));

    Unplug(one);
    Frame();
    // Only x changes here. Pad Two's y is still at 32767 from before the unplugging, so (-1, -1)
    // shows that its state survived the other pad's removal.
    SDL_JoystickSetVirtualAxis(two, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    EXPECT_EQ(Pad("Pad One"), nullptr);
    EXPECT_EQ(Read("Pad Two", "leftStick"), Vec2(-1, -1));
    EXPECT_EQ(sdl->PadCount(), 1u);
}

TEST_F(SdlGamepadTest, PadsPluggedInBeforeStartOpenOnceAndRemappingIsHarmless) {
    SDL_Joystick* pad = Plug("Early Pad");
    // Opens the pad directly, with no event pumped, so the device is there before the first frame.
    // The calls after it would each add a second journal entry if an already open pad were opened
    // again.
    sdl->OpenConnectedPads();
    EXPECT_THAT(journal, ElementsAre("+Early Pad"));
    Frame();  // SDL's own "added" event for it follows
    sdl->OpenConnectedPads();
    EXPECT_THAT(journal, ElementsAre("+Early Pad"));

    SDL_Event remapped{};
    remapped.type = SDL_CONTROLLERDEVICEREMAPPED;
    remapped.cdevice.which = SDL_JoystickInstanceID(pad);
    // The remap event counts as handled, and the button press after it shows that the pad is still
    // open and still mapped.
    EXPECT_TRUE(sdl->HandleEvent(remapped));
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    Frame();
    EXPECT_TRUE(scene.Input().IsPressed("<Gamepad>/start"));
    EXPECT_EQ(sdl->PadCount(), 1u);
}

TEST_F(SdlGamepadTest, LosingFocusReleasesThePads) {
    SDL_Joystick* pad = Plug("Pad One");
    Frame();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, SDL_PRESSED);
    Frame();
    ASSERT_TRUE(move.InProgress());
    // The virtual pad itself keeps everything held; only the engine's view is released. SDL
    // reports changes, not held state, so the next Frame brings no event that would press the
    // controls again.
    sdl->FocusLost();
    Frame();
    EXPECT_FALSE(move.InProgress());
    for (const char* control : {"leftStick", "rightTrigger", "dpad", "buttonNorth"}) {
        EXPECT_EQ(Read("Pad One", control), Vec2(0, 0)) << control;
    }
    // The pad is still there and its next movement counts in full.
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_PRESSED);
    Frame();
    EXPECT_EQ(Read("Pad One", "dpad"), Vec2(1, 0));
}

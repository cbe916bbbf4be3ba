// The editor's proof: a slice at a time, the same answer as the solver, and
// each outcome said plainly.
#include "editor/level_proof.h"

#include <gtest/gtest.h>

#include "editor/level_editor.h"
#include "level_format/level_file.h"
#include "sim/solver.h"

namespace {

using namespace halfway::editor;

// Builds a document through the level parser, so the maps below are held to the file format. The
// check is an EXPECT because gtest's ASSERT can't be used in a function that returns a value.
Document Corridor(const std::string& map, int leftLength = 6) {
    const auto level = halfway::ParseLevel(
        "name: c\nleft: right " + std::to_string(leftLength) + "\nright: left 6\nbutton t: toggle A\nmap:\n" + map,
        "c.level");
    EXPECT_TRUE(level) << level.error;
    return FromLevel(*level.level);
}

TEST(LevelProof, SlicesFindWhatTheSolverFinds) {
    const auto file = halfway::LoadLevelFile(HALFWAY_SOURCE_DIR "/levels/08-cut.level");
    ASSERT_TRUE(file);
    const auto solved = halfway::sim::Solve(*file.level);
    LevelProof proof;
    proof.Start(FromLevel(*file.level));
    int slices = 0;
    while (!proof.Advance(200)) ++slices;
    // Only calls that left the search unfinished are counted, not the one that ended it.
    EXPECT_GT(slices, 5);  // it really was spread out
    ASSERT_EQ(proof.GetState(), LevelProof::State::Solvable);
    EXPECT_EQ(proof.Solution(), solved.steps);
    // Equal board counts show that pausing between slices neither repeats nor skips any work.
    EXPECT_EQ(proof.Boards(), solved.states);
    EXPECT_EQ(proof.Status(), "solvable in 13 steps (1038 boards searched)");
}

TEST(LevelProof, SaysWhenThereIsNoSolutionWhenItGaveUpAndWhenTheLevelIsBroken) {
    LevelProof proof;
    // The door never opens: the toggle is walled off.
    proof.Start(Corridor("############\n########t###\n############\n#L.....A..R#\n############\n"));
    while (!proof.Advance()) {
    }
    EXPECT_EQ(proof.GetState(), LevelProof::State::NoSolution);
    EXPECT_NE(proof.Status().find("no solution ("), std::string::npos);

    // The floor cell at (8, 2) now joins the toggle to the corridor, on the right hand's side of
    // the door.
    const Document door = Corridor("############\n########t###\n########.###\n#L.....A..R#\n############\n");
    // The bound is set before Start and still holds after it.
    proof.SetBound(5);
    proof.Start(door);
    while (!proof.Advance()) {
    }
    EXPECT_EQ(proof.GetState(), LevelProof::State::NotProven);
    EXPECT_EQ(proof.Status(), "not proven within 5 boards");
    // The bound goes from 5 to 20, still short of the 58 boards needed, so the next run gives up
    // as well. After RaiseBound or SetBound, Advance goes on without another Start.
    ASSERT_TRUE(proof.RaiseBound());
    EXPECT_EQ(proof.Bound(), 20u);
    while (!proof.Advance()) {
    }
    ASSERT_EQ(proof.GetState(), LevelProof::State::NotProven);
    proof.SetBound(LevelProof::kDefaultBound);
    while (!proof.Advance()) {
    }
    EXPECT_EQ(proof.Status(), "solvable in 11 steps (58 boards searched)");

    LevelEditor ed(door);
    ed.Paint(Tool::Wall, {1, 1});
    proof.Start(ed.Doc());
    // A broken level is settled inside Start, with no call to Advance.
    EXPECT_TRUE(proof.Done());
    EXPECT_EQ(proof.GetState(), LevelProof::State::Broken);
    EXPECT_EQ(proof.Status(), "map: no left base; draw L on the map or add 'place L on x'");
}

}  // namespace

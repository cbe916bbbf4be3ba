/*
 * Explores a level's boards through Solve and derives figures about its solutions from the steps
 * found between boards. Measure records these steps in a Graph, then turns them into neighbour
 * lists: forward ones give distances and the number of shortest solutions, reversed ones give the
 * boards that can no longer lead to a meeting. MeasureRuns looks at the solution's steps alone.
 * Board indices come from the search, with the start at 0.
 */
#include "sim/solver_measures.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace halfway::sim {
namespace {

// Both tables are indexed by the value of Mechanic, so their order must follow the enum.
constexpr std::array<const char*, kMechanicCount> kNames{
    "push a block", "push a base", "hold button", "toggle button", "cut", "push a cut-off hand", "forced restart"};
constexpr std::array<const char*, kMechanicCount> kKeys{"push_block", "push_base",     "hold_button",   "toggle_button",
                                                        "cut",        "push_cut_hand", "forced_restart"};

// The steps between boards, as the search told them.
struct Graph {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> edges;
    std::vector<std::uint32_t> meetings;  // per board: steps from it that meet

    void Add(std::uint32_t from, std::uint32_t to) {
        // The list reaches just as far as the highest board a step was reported from, so readers
        // check its size before indexing.
        if (from >= meetings.size()) meetings.resize(from + 1, 0);
        if (to == kMeeting) {
            ++meetings[from];
        } else {
            edges.emplace_back(from, to);
        }
    }
};

// Compressed lists of neighbours, by board.
struct Adjacency {
    std::vector<std::uint32_t> first;  // n + 1 offsets
    std::vector<std::uint32_t> to;

    // Counts neighbours one slot ahead, sums the counts into offsets, then fills the lists. With n
    // = 3 and edges 0-1, 0-2 and 1-2, the counts 0, 2, 1, 0 become offsets 0, 2, 3, 3 and the
    // lists hold 1, 2, 2. Every edge must join boards below n.
    Adjacency(std::size_t n, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& edges, bool reversed) {
        first.assign(n + 1, 0);
        for (const auto& [a, b] : edges) ++first[(reversed ? b : a) + 1];
        for (std::size_t i = 0; i < n; ++i) first[i + 1] += first[i];
        to.resize(edges.size());
        // Write positions move as the lists fill, so they are a copy and the offsets stay intact.
        std::vector<std::uint32_t> at(first.begin(), first.end() - 1);
        for (const auto& [a, b] : edges) to[at[reversed ? b : a]++] = reversed ? a : b;
    }
};

// The largest value of its type, so unreached boards sort behind all others in CountShortest.
constexpr std::uint32_t kUnreached = 0xFFFFFFFFu;

// Breadth-first from board 0. The queue is read by index and keeps its entries, so each board is
// entered once, with its shortest distance.
std::vector<std::uint32_t> Distances(const Adjacency& out, std::size_t n) {
    std::vector<std::uint32_t> dist(n, kUnreached);
    if (n == 0) return dist;
    std::vector<std::uint32_t> queue{0};
    dist[0] = 0;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t s = queue[q];
        for (std::uint32_t i = out.first[s]; i < out.first[s + 1]; ++i) {
            const std::uint32_t t = out.to[i];
            if (dist[t] != kUnreached) continue;
            dist[t] = dist[s] + 1;
            queue.push_back(t);
        }
    }
    return dist;
}

std::size_t Saturated(std::size_t a) { return std::min(a, kSolutionCountCap); }

// Sequences of steps of the shortest length: paths through the layers of the
// breadth-first order, ending in a meeting step. Each count is capped, which
// keeps it exact below the cap.
std::optional<std::size_t> CountShortest(const Graph& g, const Adjacency& out, const std::vector<std::uint32_t>& dist,
                                         std::size_t optimum, std::size_t expanded) {
    const std::size_t n = dist.size();
    for (std::size_t s = 0; s < n; ++s) {
        if (dist[s] != kUnreached && dist[s] < optimum && s >= expanded) {
            return std::nullopt;  // a board nearer than the meeting whose steps were never all tried
        }
    }
    std::vector<std::uint32_t> order(n);
    for (std::uint32_t i = 0; i < n; ++i) order[i] = i;
    // Nearer boards come first, so a board's path count is final before it is passed on to the
    // next layer.
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return dist[a] < dist[b]; });
    std::vector<std::size_t> paths(n, 0);
    if (n > 0) paths[0] = 1;
    std::size_t total = 0;
    for (const std::uint32_t s : order) {
        if (dist[s] == kUnreached || dist[s] >= optimum) break;
        if (paths[s] == 0) continue;
        // Boards one step short of the optimum supply the total. If the start leads to two boards
        // at distance 1 and each has one meeting step, an optimum of 2 gives 1 + 1 = 2.
        if (dist[s] + 1 == optimum && s < g.meetings.size()) total = Saturated(total + paths[s] * g.meetings[s]);
        for (std::uint32_t i = out.first[s]; i < out.first[s + 1]; ++i) {
            const std::uint32_t t = out.to[i];
            // Steps within a layer or back to a nearer one cannot be part of a shortest solution.
            // Parallel steps between the same two boards count separately.
            if (dist[t] == dist[s] + 1) paths[t] = Saturated(paths[t] + paths[s]);
        }
    }
    return total;
}

// Boards from which no sequence of steps meets.
std::size_t CountDead(const Graph& g, std::size_t n) {
    const Adjacency in(n, g.edges, true);
    std::vector<bool> live(n, false);
    std::vector<std::uint32_t> queue;
    for (std::uint32_t s = 0; s < g.meetings.size() && s < n; ++s) {
        if (g.meetings[s] > 0) {
            live[s] = true;
            queue.push_back(s);
        }
    }
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::uint32_t t = queue[q];
        for (std::uint32_t i = in.first[t]; i < in.first[t + 1]; ++i) {
            const std::uint32_t s = in.to[i];
            if (live[s]) continue;
            live[s] = true;
            queue.push_back(s);
        }
    }
    return n - static_cast<std::size_t>(std::count(live.begin(), live.end(), true));
}

}  // namespace

const char* MechanicName(Mechanic m) { return kNames[static_cast<std::size_t>(m)]; }
const char* MechanicKey(Mechanic m) { return kKeys[static_cast<std::size_t>(m)]; }

// Gives 0.0 both for no dead boards and for no count, so callers test deadStates to tell them
// apart.
double SolveMeasures::DeadShare() const {
    if (!deadStates || reachable == 0) return 0.0;
    return static_cast<double>(*deadStates) / static_cast<double>(reachable);
}

std::size_t SolveMeasures::MechanicCount() const {
    return static_cast<std::size_t>(std::count(mechanics.begin(), mechanics.end(), true));
}

std::string SolveMeasures::MechanicList() const {
    std::string list;
    for (std::size_t i = 0; i < kMechanicCount; ++i) {
        if (!mechanics[i]) continue;
        if (!list.empty()) list += ", ";
        list += kNames[i];
    }
    return list;
}

// For left, left, right, left there are two switches and a longest run of 2. An empty solution
// gives zeros and counts as one-handed.
void MeasureRuns(const std::vector<SolveStep>& steps, SolveMeasures& out) {
    out.handSwitches = 0;
    out.longestRun = 0;
    int run = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0 && steps[i].left != steps[i - 1].left) {
            ++out.handSwitches;
            run = 0;
        }
        out.longestRun = std::max(out.longestRun, ++run);
    }
    out.oneHand = out.handSwitches == 0;
}

// Takes the options by value because it overwrites exploreAll and onEdge; a caller's own onEdge is
// not called.
Measured Measure(const LevelData& level, SolveOptions options) {
    Graph graph;
    options.exploreAll = true;
    options.onEdge = [&graph](std::uint32_t from, std::uint32_t to, const SolveStep&) { graph.Add(from, to); };
    Measured m;
    m.result = Solve(level, options);
    // Measures stay unset without a solution, which is what the reports test for.
    if (!m.result.solvable) return m;

    SolveMeasures& measures = m.measures.emplace();
    MeasureRuns(m.result.steps, measures);
    const std::size_t n = m.result.states;
    measures.complete = !m.result.limitHit;
    measures.reachable = n;
    const Adjacency out(n, graph.edges, false);
    const std::vector<std::uint32_t> dist = Distances(out, n);
    measures.optimalSolutions = CountShortest(graph, out, dist, m.result.steps.size(), m.result.expanded);
    // After an early stop, boards with untried steps could look dead, so the count needs a
    // complete search.
    if (measures.complete) measures.deadStates = CountDead(graph, n);
    measures.mechanics = MechanicsOf(level, m.result.steps);
    return m;
}

}  // namespace halfway::sim

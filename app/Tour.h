// The screen tour (pelto --tour DIR): drives the real game through its screens and popups and
// writes one picture per state, DIR/<name>.png, printing one line per picture. Each group of
// screens registers its entries from its own file under app/tour/ with a TourGroup:
//
//     static TourGroup group(30, [] { return std::vector<TourEntry>{
//         {"settings", {TourStep::tap("btn_settings"), TourStep::wait(0.5)}}}; });
//
// Entries run one after the other in group order, each from where the previous one left the
// game, and the picture is taken when an entry's last step is done. Orders in use (each its
// own: groups of one order would run in link order): loading 5, popups 10, title and stage
// select 20, character select and gacha 30, wall 40, game 50, clear 60, failed 70. A group
// leaves the game where a player could go on from (no popup open), so the next group starts
// from a screen it can tap.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "designer/PlayStep.h"

namespace engine {
class Node;
}

/// A step of the tour: the shared PlayStep (designer/PlayStep.h: wait, waitFor, tap, drag, run),
/// plus typed text.
struct TourStep : PlayStep {
    TourStep(PlayStep step) : PlayStep(std::move(step)) {}
    TourStep(std::function<void()> onBegin, std::function<bool(int frames)> isDone, std::function<void()> onEnd)
        : PlayStep{std::move(onBegin), std::move(isDone), std::move(onEnd)} {}

    /// Typed text, as the keyboard (or an input method) hands it to the window: SDL text-input
    /// events, read by the window in the next frames.
    static TourStep type(const std::string& utf8);
    /// Waits until `ready`, for at most `seconds` of real time: for what runs beside the frames
    /// (the video's worker, a web page, a server), which headless frames, drawing nothing, outrun.
    static TourStep waitForReal(std::function<bool()> ready, double seconds);
};

struct TourEntry {
    /// The picture's name without ".png"; it starts with its screen ("popup-…", "clear-…").
    /// Empty: steps only, no picture.
    std::string picture;
    std::vector<TourStep> steps;
};

/// Registers a group of entries; lower orders run first.
struct TourGroup {
    TourGroup(int order, std::function<std::vector<TourEntry>()> entries);
};

class Tour {
public:
    /// Schedules the tour: after the title shows, runs every entry, then ends the run.
    /// False when the folder cannot be made.
    static bool start(const std::string& folder);
    /// The node at a tap path (see PlayStep::tap), or null.
    static engine::Node* find(const std::string& path);
    /// Writes the screen as the game stands now (drawn first when frames draw nothing).
    static bool saveScreen(const std::string& path);
};

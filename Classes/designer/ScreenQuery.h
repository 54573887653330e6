// What a player sees on the running scene, found as a finger finds it: visible nodes by a path of
// names, the stage select's cells, the stage being played, the host's panels over the game.
// Shared by the session player, the screen tour and the session tests.
#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class Node;
}
class GameScene;
class StageSelectScene;

namespace ScreenQuery {

/// The first visible node of a path of names separated by spaces, each searched anywhere below
/// the one before, from the running scene ("clear btn_next": a btn_next somewhere below clear).
/// A node counts as visible when it and every parent are. Null when there is none.
engine::Node* visible(const std::string& path);
/// The middle of a node in design coordinates: where a finger taps it.
engine::Vec2 middleOf(engine::Node* node);
/// The screen the game last recorded ("Title", "Stage", "Game", "Clear", "Gacha", …).
bool onScreen(const char* screenName);
StageSelectScene* stageSelect();
/// The cell button of a stage on the stage select ("btn_S" carries the stage as its tag), or null.
engine::Node* cellOf(int stageNumber);
/// The game scene of the running scene, or null.
GameScene* stage();
/// That stage runs and has not ended yet.
bool playing(int stageNumber, bool event = false);
/// The button that closes what the desktop host shows over the game (an interstitial advert,
/// a message box), or null when nothing is shown.
engine::Node* hostPanelButton();

}  // namespace ScreenQuery

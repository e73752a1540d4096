#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "support/game_support.h"

// Every rule test starts from the state of a freshly started program.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override { game::ZeroGameState(); }

  // Start a game from the title, as the player does.
  static void StartGame() { game::HandleKey(game::KeyEnter); }

  static int HandCells() {
    return static_cast<int>(support::CellsOf(game::Hand, game::Selected).size());
  }
};

#include "proof/seeds.h"

#include "proof/tilings.h"

using namespace game;

namespace proof {

namespace {

support::Keys Repeat(std::initializer_list<std::uint16_t> run, int times) {
  support::Keys out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), run.begin(), run.end());
  return out;
}

void Append(support::Keys& to, const support::Keys& more) {
  to.insert(to.end(), more.begin(), more.end());
}

}  // namespace

std::vector<FuzzSeed> FuzzSeeds() {
  std::vector<FuzzSeed> seeds;
  const auto& tilings = AllTilings();

  // Whole playthroughs: the known board of the rule tests, the first tiling found, and one
  // of those with the longest key sequence (82 keys when the seeds were
  // written; test_every_tiling reports the longest).
  const char* knownRows = "16334/16344/16345/16955/22995/2289A/778AA/7788A";
  const char* longRows = "11116/33226/35226/35596/45A99/44AA9/84A77/88877";
  const Tiling* known = nullptr;
  const Tiling* longest = nullptr;
  for (const auto& t : tilings) {
    if (TilingText(t) == knownRows) known = &t;
    if (TilingText(t) == longRows) longest = &t;
  }
  seeds.push_back({"playthrough-known", PlanTiling(*known).keys, true});
  seeds.push_back({"playthrough-first", PlanTiling(tilings.front()).keys, true});
  seeds.push_back({"playthrough-long", PlanTiling(*longest).keys, true});

  // After a clear: back to the title, a new game, a piece out and down.
  {
    support::Keys k = PlanTiling(*known).keys;
    Append(k, {KeyEnter, KeyEnter, KeyZ, KeyEnter, KeyEnter, KeyEnter, KeyUp, KeyEnter});
    seeds.push_back({"clear-title-again", k, false});
  }

  // The end game: nine pieces down, then choosing, mirroring, storing and
  // lifting with one or two pieces left in the stock.
  {
    const TilingPlan plan = PlanTiling(*known);
    support::Keys k(plan.keys.begin(), plan.keys.begin() + plan.putDownAt[PieceCount - 1] + 1);
    Append(k, {KeyZ, KeyUp, KeyUp, KeyDown, KeyX, KeyX, KeyX});  // only piece 10 to choose
    Append(k, {KeyZ, KeyEnter});                                 // store the piece under the cursor
    Append(k, {KeyZ, KeyZ, KeyDown, KeyUp, KeyUp, KeyEnter});    // two to choose, take one out
    Append(k, {KeyX, KeyZ, KeyEnter, KeyEnter, KeyZ});           // turn it, back, lift, back
    seeds.push_back({"endgame-choice", k, false});
  }

  // A flood of arrows and turns with each kind in the hand, against all
  // four walls, then put down and lifted.
  {
    support::Keys k{KeyEnter};
    for (int piece = 1; piece <= 5; ++piece) {
      Append(k, {KeyZ, KeyEnter});
      Append(k, Repeat({KeyLeft}, 6));
      Append(k, Repeat({KeyUp}, 9));
      Append(k, Repeat({KeyX, KeyRight}, 6));
      Append(k, Repeat({KeyDown, KeyX}, 9));
      Append(k, Repeat({KeyLeft, KeyUp, KeyRight, KeyDown, KeyX}, 4));
      Append(k, {KeyEnter, KeyEnter, KeyX, KeyEnter});
    }
    Append(k, Repeat({KeyLeft, KeyDown, KeyRight, KeyUp}, 10));  // the bare cursor
    seeds.push_back({"arrow-flood", k, false});
  }

  // Mode cycling: Enter, arrows and X in every mode, mirror toggles that
  // survive into the store mode and vanish on the wrap, the aliases.
  {
    support::Keys k{KeyEnter};
    Append(k, Repeat({KeyZ, KeyX, KeyEnter, KeyUp, KeyDown, KeyLeft}, 6));
    Append(k, Repeat({KeyF11, KeyF9, KeyZ, KeyX, KeyX}, 6));
    Append(k, {KeyZ, KeyDown, KeyDown, KeyX, KeyEnter, KeyEnter});  // mirrored take-out, down
    Append(k, {KeyZ, KeyZ, KeyEnter, KeyZ, KeyEnter});              // store on an empty cell
    Append(k, {KeyZ, KeyEnter, KeyZ});                              // out and straight back
    Append(k, {KeyZ, KeyZ, KeyUp, KeyLeft, KeyEnter, KeyZ});        // store a placed piece
    Append(k, {KeyNumpad0, KeyZ, KeyX, KeyUp, KeyEnter, Key0, KeyEnter});
    seeds.push_back({"mode-cycling", k, false});
  }

  // Lifts, puts and returns over placed pieces, refused put-downs.
  {
    support::Keys k{KeyEnter, KeyZ, KeyEnter, KeyEnter};  // I on row 4
    Append(k, {KeyZ, KeyEnter, KeyEnter});                // O over it: refused
    Append(k, {KeyDown, KeyDown, KeyEnter});              // now it fits
    Append(k, {KeyUp, KeyUp, KeyEnter, KeyX, KeyEnter});  // lift the I, turn, refused
    Append(k, {KeyZ, KeyZ, KeyEnter, KeyEnter, KeyZ});    // back to the stock, out again, back
    Append(k, {KeyZ, KeyZ, KeyZ, KeyDown, KeyDown, KeyEnter, KeyEnter});
    seeds.push_back({"lift-store-return", k, false});
  }

  // Stray codes: raw virtual-key codes around the game's, and the extremes.
  {
    support::Keys k{KeyEnter};
    for (std::uint16_t code : {0,  12, 14,  36,  41,  47,   49,    87,    89,     91,
                               95, 97, 119, 121, 123, 0xFF, 0x10D, 0x125, 0x8000, 0xFFFF})
      Append(k, {code, KeyZ, code, KeyEnter, code, KeyX});
    seeds.push_back({"stray-codes", k, false});
  }
  return seeds;
}

}  // namespace proof

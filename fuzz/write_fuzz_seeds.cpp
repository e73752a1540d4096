// Writes the fuzzer's seed corpus (fuzz/corpus/) from real key sequences:
// planned playthroughs of tilings, a flood of arrows and turns against the
// walls, mode cycling through every Enter, and lifts, stores and returns.
//   tv_write_fuzz_seeds DIR
// The files are committed; tests/proof/test_fuzz_seeds.cpp checks that they
// still mean what their names say.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "proof/seeds.h"
#include "support/key_codec.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: " << argv[0] << " DIR\n";
    return 2;
  }
  for (const auto& seed : proof::FuzzSeeds()) {
    const auto bytes = fuzzkeys::Encode(seed.keys);
    const std::string path = std::string(argv[1]) + "/" + seed.name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::cerr << "cannot write " << path << "\n";
      return 1;
    }
    std::cout << path << ": " << seed.keys.size() << " keys\n";
  }
  return 0;
}

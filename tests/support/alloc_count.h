// Counts every heap allocation the process makes, whoever makes it: C++
// new, SDL, SDL_ttf, FreeType, fontconfig and the C library itself.
#pragma once

#include <cstdint>

namespace perf {

// False in builds where the sanitizers own the allocator; the count then
// stays at zero and says nothing.
bool HeapCounting();

// Allocations (malloc, calloc, realloc, the aligned forms) since start-up.
std::uint64_t HeapAllocations();

}  // namespace perf

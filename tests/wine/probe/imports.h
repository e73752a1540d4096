// Stand-ins for system functions in this program: GDI cannot be made to
// refuse a copy into a live window, so the probe swaps its own import of the
// function for one that answers as a refusing GDI would. Every call of the
// front end linked in here goes through that import.
#pragma once

#include <windows.h>

#include <cstring>

namespace probe {

// Any function, as an import slot holds it.
using TAnyFunction = void (*)();

// Puts `replacement` into this program's import slot of `function` from
// `dll` and returns what the slot held (the function itself, to hand calls
// on to, or to put back); nullptr where the program imports no such
// function.
inline TAnyFunction ReplaceImport(const char* dll, const char* function, TAnyFunction replacement) {
  auto* base = reinterpret_cast<unsigned char*>(GetModuleHandleW(nullptr));
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!imports.VirtualAddress) return nullptr;
  for (auto* from = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       from->Name; ++from) {
    if (_stricmp(reinterpret_cast<const char*>(base + from->Name), dll) != 0) continue;
    // The names stay in the lookup table; the slots are what calls read.
    const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(
        base + (from->OriginalFirstThunk ? from->OriginalFirstThunk : from->FirstThunk));
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + from->FirstThunk);
    for (; names->u1.AddressOfData; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* named =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(named->Name), function) != 0) continue;
      DWORD protection = 0;
      if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE,
                          &protection))
        return nullptr;
      const auto held = reinterpret_cast<TAnyFunction>(slots->u1.Function);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      FlushInstructionCache(GetCurrentProcess(), nullptr, 0);
      return held;
    }
  }
  return nullptr;
}

}  // namespace probe

// Entry points looked up at run time instead of imported: those of newer
// Windows versions, so the game still starts where they are missing, and the
// few the Wine probe takes from a system DLL by name. The one place that
// calls GetProcAddress.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The function `name` of `module`, a system DLL the process has loaded
// already (user32.dll, gdi32.dll, ntdll.dll), typed as F, a function type:
// decltype(::GetDpiForWindow) where the headers declare it. nullptr where
// the DLL or the function is missing.
template <class F>
F* EntryPoint(const wchar_t* module, const char* name) {
  HMODULE loaded = GetModuleHandleW(module);
  if (!loaded) return nullptr;
  // Through void(*)(): GetProcAddress's type says nothing of the real one.
  return reinterpret_cast<F*>(reinterpret_cast<void (*)()>(GetProcAddress(loaded, name)));
}

// One of user32's, the DLL of the DPI functions of Windows 10.
template <class F>
F* User32EntryPoint(const char* name) {
  return EntryPoint<F>(L"user32.dll", name);
}

}  // namespace platform::win32

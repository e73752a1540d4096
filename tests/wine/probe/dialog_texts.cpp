// Reads the installer's and the uninstaller's pages from inside Windows (run
// under Wine by tests/wine/run.sh and desktop.sh): every visible dialog and
// every visible control in it, with its whole text, where it lies on the
// screen and, for a check box, whether it is ticked.
//   tv_wine_dialog_texts
// One line a dialog, then one a control, as key=value pairs separated by
// tabs:
//   dialog=N	title=TEXT	rect=LEFT,TOP,RIGHT,BOTTOM
//   control=N	class=CLASS	rect=LEFT,TOP,RIGHT,BOTTOM	checked=0|1|-	text=TEXT
// N counts the dialogs from 1; rectangles are in screen pixels; TEXT is
// UTF-8 with a backslash, a tab, CR and LF written as \\, \t, \r and \n, so
// that a text's own line breaks can be told from the lines of the output.
// The text comes whole from WM_GETTEXT: GetWindowText stops at 512
// characters and, across processes, reads a rich edit control wrongly.
// Exit 0.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                      nullptr, nullptr);
  return out;
}

std::string Escaped(const std::wstring& text) {
  std::string out;
  for (const char c : Utf8(text)) {
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The whole text of another process's window.
std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length))
    return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  DWORD_PTR got = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &got))
    return {};
  text.resize(got < length ? got : length);
  return text;
}

std::string Rect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right) + "," + std::to_string(rect.bottom);
}

std::string ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return Utf8(name);
}

// "1" or "0" for a check box, "-" for any other control.
std::string Checked(HWND control) {
  if (ClassOf(control) != "Button") return "-";
  const LONG_PTR kind = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
  if (kind != BS_CHECKBOX && kind != BS_AUTOCHECKBOX) return "-";
  DWORD_PTR state = 0;
  SendMessageTimeoutW(control, BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 2000, &state);
  return state == BST_CHECKED ? "1" : "0";
}

int dialogs = 0;

BOOL CALLBACK Control(HWND control, LPARAM) {
  if (!IsWindowVisible(control)) return TRUE;
  std::printf("control=%d\tclass=%s\trect=%s\tchecked=%s\ttext=%s\n", dialogs,
              ClassOf(control).c_str(), Rect(control).c_str(), Checked(control).c_str(),
              Escaped(TextOf(control)).c_str());
  return TRUE;
}

BOOL CALLBACK Dialog(HWND window, LPARAM) {
  if (!IsWindowVisible(window) || ClassOf(window) != "#32770") return TRUE;
  ++dialogs;
  std::printf("dialog=%d\ttitle=%s\trect=%s\n", dialogs, Escaped(TextOf(window)).c_str(),
              Rect(window).c_str());
  EnumChildWindows(window, Control, 0);
  return TRUE;
}

}  // namespace

int wmain() {
  EnumWindows(Dialog, 0);
  std::fflush(stdout);
  return 0;
}

// SPDX-License-Identifier: MIT
// The open-picture dialog's hook: following the highlight with the preview pane.
#include "open_dialog_session.h"

#include <commctrl.h>
#include <dlgs.h>

#include "platform/win32/long_path.h"
#include "platform/win32/utf16.h"
#include "preview_pane.h"
#include "resource_ids.h"
#include "windowlogic/name_box.h"

namespace win32window {

namespace {

// A text the common dialog `dialog` answers to `message` (CDM_GETSPEC, CDM_GETFOLDERPATH).
std::wstring DialogText(HWND dialog, UINT message) {
  const LRESULT needed = SendMessageW(dialog, message, 0, 0);
  if (needed <= 0) return {};
  std::wstring text(size_t(needed), L'\0');
  SendMessageW(dialog, message, WPARAM(needed), reinterpret_cast<LPARAM>(text.data()));
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// The list inside the dialog's file view.
HWND FileList(HWND dialog) {
  const HWND view = FindWindowExW(dialog, nullptr, L"SHELLDLL_DefView", nullptr);
  return view ? FindWindowExW(view, nullptr, WC_LISTVIEWW, nullptr) : nullptr;
}

std::wstring ItemText(HWND list, int item) {
  std::wstring text(MAX_PATH, L'\0');
  LVITEMW request = {};
  request.pszText = text.data();
  request.cchTextMax = int(text.size());
  const LRESULT length = SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(item), reinterpret_cast<LPARAM>(&request));
  text.resize(size_t(length > 0 ? length : 0));
  return text;
}

// Every entry of the file view, as it shows them, in its order.
std::vector<std::wstring> ShownNames(HWND dialog) {
  std::vector<std::wstring> names;
  const HWND list = FileList(dialog);
  if (!list) return names;
  const int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
  names.reserve(size_t(count > 0 ? count : 0));
  for (int item = 0; item < count; ++item) names.push_back(ItemText(list, item));
  return names;
}

bool ShownAs(const std::wstring& shown, const std::wstring& name) {
  if (shown == name) return true;
  const size_t dot = name.rfind(L'.');
  return dot != std::wstring::npos && shown == name.substr(0, dot);  // extensions hidden
}

// The highlighted file's name among `names`: the one the view's focus is on,
// else the only one; empty when there is none.
std::wstring HighlightedName(HWND dialog, const std::vector<std::wstring>& names) {
  if (const HWND list = FileList(dialog)) {
    const int focused = int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LVNI_FOCUSED));
    if (focused >= 0 && SendMessageW(list, LVM_GETITEMSTATE, WPARAM(focused), LVIS_SELECTED)) {
      const std::wstring shown = ItemText(list, focused);
      for (const std::wstring& name : names)
        if (ShownAs(shown, name)) return name;
    }
  }
  return names.size() == 1 ? names.front() : std::wstring();
}

// Whether path names something the pane may show: a file that is there, not
// a folder or a device, looked at by its long form (\\?\), so that a path
// longer than 260 characters shows too. Its attributes alone are asked (the
// preview's opening checks the rest, on its own thread).
bool IsFileToShow(const std::wstring& path) {
  if (path.empty()) return false;
  const platform::TResult<platform::win32::TLongPath> where =
      platform::win32::LongPath(platform::win32::Utf8KeepingLoneSurrogates(path));
  if (!where || where->Device) return false;
  const DWORD attributes = GetFileAttributesW(where->Path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The pane shows the highlighted file of the dialog.
void FollowHighlight(HWND hook, HWND dialog) {
  TPreviewPane* pane = TPreviewPane::OfWindow(GetDlgItem(hook, IDC_PREVIEW_PANE));
  if (!pane) return;
  const std::wstring name = HighlightedName(dialog, windowlogic::NamesInNameBox(DialogText(dialog, CDM_GETSPEC)));
  const std::wstring path = name.empty() ? std::wstring() : PathInFolder(DialogText(dialog, CDM_GETFOLDERPATH), name);
  if (IsFileToShow(path)) pane->ShowFile(path);
  else pane->Clear();
}

// Makes the dialog's buffer large enough for the names now in its name box:
// the folder and each name, each ended by a zero, are never longer than the
// folder and the box's text (its quotes and spaces) with room for two zeros.
void MakeRoomForSelection(TOpenDialogSession& session, HWND dialog, OPENFILENAMEW& info) {
  const size_t needed = DialogText(dialog, CDM_GETFOLDERPATH).size() + session.SelectionText.size() + 3;
  if (needed <= info.nMaxFile) return;
  session.Buffer.assign(needed * 2, L'\0');
  info.lpstrFile = session.Buffer.data();
  info.nMaxFile = DWORD(session.Buffer.size());
}

// The hook's own messages: the selection has changed (once for a burst of
// changes); the dialog is set up and waits for the keyboard.
constexpr UINT kSelectionChanged = WM_APP + 1;
constexpr UINT kDialogReady = WM_APP + 2;

// The keyboard goes to the name box, its text selected, as in the system's
// own dialog without a hook: a name typed at once replaces the one shown, and
// Enter opens it.
void FocusNameBox(HWND dialog) {
  if (const HWND box = NameBoxOf(dialog)) SendMessageW(dialog, WM_NEXTDLGCTL, WPARAM(box), TRUE);
}

UINT_PTR CALLBACK HookProcedure(HWND hook, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const auto* info = reinterpret_cast<const OPENFILENAMEW*>(lParam);
    SetWindowLongPtrW(hook, DWLP_USER, LONG_PTR(info->lCustData));
    return TRUE;
  }
  auto* session = reinterpret_cast<TOpenDialogSession*>(GetWindowLongPtrW(hook, DWLP_USER));
  if (!session) return FALSE;
  const HWND dialog = GetParent(hook);
  if (message == kDialogReady) {
    FocusNameBox(dialog);
    return TRUE;
  }
  if (message == kSelectionChanged) {
    session->SelectionChangePending = false;
    FollowHighlight(hook, dialog);
    return TRUE;
  }
  if (message != WM_NOTIFY) return FALSE;
  const auto* notice = reinterpret_cast<const OFNOTIFYW*>(lParam);
  switch (notice->hdr.code) {
    case CDN_INITDONE:
      // Once the dialog has placed its own focus, after this notice; posted
      // messages come before any key typed meanwhile.
      PostMessageW(hook, kDialogReady, 0, 0);
      FollowHighlight(hook, dialog);  // the name the dialog opens again with
      break;
    case CDN_FOLDERCHANGE: FollowHighlight(hook, dialog); break;
    case CDN_SELCHANGE:
      session->SelectionText = DialogText(dialog, CDM_GETSPEC);
      MakeRoomForSelection(*session, dialog, *notice->lpOFN);
      // Selecting all of a folder changes the selection once per file; the
      // preview follows once, after the last change.
      if (!session->SelectionChangePending) {
        session->SelectionChangePending = true;
        PostMessageW(hook, kSelectionChanged, 0, 0);
      }
      break;
    case CDN_FILEOK:
      session->PickedBySelection =
          !session->SelectionText.empty() && DialogText(dialog, CDM_GETSPEC) == session->SelectionText;
      if (session->PickedBySelection) session->ShownNames = ShownNames(dialog);
      break;
    default: break;
  }
  return FALSE;
}

}  // namespace

void TOpenDialogSession::Attach(OPENFILENAMEW& dialog) {
  const HINSTANCE program = GetModuleHandleW(nullptr);
  TPreviewPane::RegisterWindowClass(program);
  dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  dialog.hInstance = program;
  dialog.lpTemplateName = MAKEINTRESOURCEW(IDD_OPEN_PICTURE_TEMPLATE);
  dialog.lpfnHook = HookProcedure;
  dialog.lCustData = reinterpret_cast<LPARAM>(this);
  dialog.lpstrFile = Buffer.data();
  dialog.nMaxFile = DWORD(Buffer.size());
}

std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name) {
  if (name.size() > 1 && (name[1] == L':' || (name[0] == L'\\' && name[1] == L'\\'))) return name;  // a full path
  if (folder.empty()) return {};
  return folder.back() == L'\\' ? folder + name : folder + L'\\' + name;
}

HWND NameBoxOf(HWND dialog) {
  if (const HWND combo = GetDlgItem(dialog, cmb13)) return combo;  // explorer style
  return GetDlgItem(dialog, edt1);
}

}  // namespace win32window

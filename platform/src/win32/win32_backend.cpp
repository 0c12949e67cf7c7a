/*
 * Shows the platform's Dialog models as real Win32 windows and turns what the user does there back
 * into UserActions. Open builds a dialog template with no items, sized from the resource template.
 * At WM_INITDIALOG, DialogProc stores the Window; BuildControls creates a child for each shown
 * control that ControlRect can place, Sync copies model state into the children, and ApplyScroll
 * fits a scrolling dialog. Handle reads notifications, passes them to the dialog through Deliver,
 * and syncs again. windows_ owns one Window per Dialog, the syncing flag hides notifications that
 * Sync itself causes, and brushes_ and underlined_ last as long as the backend.
 */
#include "win32_backend.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "sis/platform/dialog.h"
#include "sis/platform/module.h"
#include "sis/platform/text.h"
#include "sis/platform/user_action.h"

namespace sis {

namespace {

// Layout of a property sheet around its largest page, in dialog units.
constexpr int kSheetMargin = 7;
constexpr int kSheetTabHeader = 14;
// kSheetButtons is the band below the tab strip that holds the sheet's buttons, each sized by
// kButtonWidth and kButtonHeight.
constexpr int kSheetButtons = 24;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;

// A place and size in dialog units, before MapDialogRect turns them into pixels.
struct Rect16 {
  int x, y, cx, cy;
};

// The template size of a page or dialog, or of a sheet around its pages.
bool TemplateSize(Dialog& dialog, int& cx, int& cy) {
  ResourceModule* module = CurrentModule();
  if (!module) return false;
  // A sheet takes the widest and tallest of its pages, skipping pages whose template is missing,
  // then adds margins, the tab header and the button band. Pages of 200x150 and 180x170 give
  // 214x222.
  if (auto* sheet = dynamic_cast<PropertySheet*>(&dialog)) {
    cx = cy = 0;
    for (int32_t i = 0; i < sheet->PageCount(); ++i) {
      const SisDialogEntry* page = module->FindDialog(sheet->Page(i)->TemplateId());
      if (!page) continue;
      cx = std::max<int>(cx, page->cx);
      cy = std::max<int>(cy, page->cy);
    }
    cx += 2 * kSheetMargin;
    cy += 2 * kSheetMargin + kSheetTabHeader + kSheetButtons;
    return true;
  }
  const SisDialogEntry* tpl = module->FindDialog(dialog.TemplateId());
  if (!tpl) return false;
  cx = tpl->cx;
  cy = tpl->cy;
  return true;
}

// Where a control of the shown pane lies, in dialog units.
bool ControlRect(Dialog& dialog, Dialog& pane, const Control& control, Rect16& r) {
  ResourceModule* module = CurrentModule();
  // A sheet's tab strip and buttons have no template entry, so they are placed from the sheet's
  // size.
  if (&pane != &dialog && &control.Owner() == &dialog) {  // a sheet's own controls
    int cx = 0, cy = 0;
    TemplateSize(dialog, cx, cy);
    if (control.Id() == PropertySheet::kSheetTabId) {
      // With a 214x222 sheet, the tab sits at (3,3) and measures 207x195, because the integer half
      // margin is 3.
      r = {kSheetMargin / 2, kSheetMargin / 2, cx - kSheetMargin, cy - kSheetButtons - kSheetMargin / 2};
    } else {
      // OK takes the second slot from the right and any other sheet button takes the first. On a
      // 214-wide sheet they sit at x 103 and x 157, both at y 203.
      const int slot = control.Id() == kIdOk ? 2 : 1;
      r = {cx - slot * (kButtonWidth + 4) - 3, cy - kButtonHeight - 5, kButtonWidth, kButtonHeight};
    }
    return true;
  }
  // Other controls take the first template entry with their id; when there is none, the result is
  // false and BuildControls makes no window for the control.
  const SisDialogEntry* tpl = module ? module->FindDialog(pane.TemplateId()) : nullptr;
  if (!tpl) return false;
  for (int32_t i = 0; i < tpl->controlCount; ++i) {
    const SisControlEntry& c = tpl->controls[i];
    if (c.id != control.Id()) continue;
    r = {c.x, c.y, c.cx, c.cy};
    if (&pane != &dialog) {  // a page sits inside the sheet's tab strip
      r.x += kSheetMargin;
      r.y += kSheetMargin + kSheetTabHeader;
    }
    return true;
  }
  return false;
}

// The controls a window shows: the pane's, and a sheet's own.
std::vector<Control*> ShownControls(Dialog& dialog) {
  Dialog* pane = dialog.ActivePane();
  std::vector<Control*> all = pane->ControlsById();
  // When the pane is not the dialog itself, the dialog's own controls, such as a sheet's tab and
  // buttons, follow the pane's.
  if (pane != &dialog) {
    for (Control* c : dialog.ControlsById()) all.push_back(c);
  }
  return all;
}

// Template strings are NUL-terminated 16-bit words, and wchar_t is 16 bits on Windows, so each
// character fills one word.
void AppendString(std::vector<WORD>& out, const std::wstring& text) {
  for (wchar_t c : text) out.push_back(static_cast<WORD>(c));
  out.push_back(0);
}

}  // namespace

// Per-window state, keyed by control id. pane records which pane the children were built for, so
// Sync can rebuild when the page changes. shownItems and shownColumns remember what was last
// pushed, so unchanged lists are not reloaded. pictures holds the bitmaps this window must delete,
// and syncing is set while Sync writes to the children.
struct Win32Backend::Window {
  Win32Backend* backend = nullptr;
  Dialog* dialog = nullptr;
  Dialog* pane = nullptr;
  HWND hwnd = nullptr;
  std::map<int32_t, HWND> controls;
  std::map<int32_t, Control*> models;
  std::map<int32_t, std::vector<std::vector<std::wstring>>> shownItems;
  std::map<int32_t, int32_t> shownColumns;
  std::vector<HBITMAP> pictures;
  bool syncing = false;
};

Win32Backend::Win32Backend() {
  // Registers the common control classes, such as list view, tab, trackbar, up-down and progress,
  // before any dialog creates them.
  INITCOMMONCONTROLSEX init{sizeof init, ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES |
                                              ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&init);
}

Win32Backend::~Win32Backend() {
  // Windows still open at this point are destroyed here along with their bitmaps; the shared
  // brushes and the underlined font go after them.
  for (auto& [dialog, w] : windows_) {
    if (w->hwnd) ::DestroyWindow(w->hwnd);
    for (HBITMAP b : w->pictures) DeleteObject(b);
  }
  for (auto& [color, brush] : brushes_) DeleteObject(brush);
  if (underlined_) DeleteObject(underlined_);
}

Win32Backend& Win32BackendInstance() {
  // One backend per module, created on first use.
  static Win32Backend backend;
  return backend;
}

int Win32Backend::MessageBox(BoxKind kind, const std::wstring& text) {
  UINT style = MB_OK | MB_TASKMODAL;
  switch (kind) {
    case BoxKind::Error: style |= MB_ICONERROR; break;
    case BoxKind::Warning: style |= MB_ICONWARNING; break;
    // A question replaces MB_OK with Yes and No buttons and reports kIdYes or kIdNo; every other
    // kind reports kIdOk.
    case BoxKind::Question: style = MB_YESNO | MB_ICONQUESTION | MB_TASKMODAL; break;
    case BoxKind::Information: style |= MB_ICONINFORMATION; break;
  }
  const int answer = ::MessageBoxW(GetActiveWindow(), text.c_str(), L"Dravix", style);
  if (kind == BoxKind::Question) return answer == IDYES ? kIdYes : kIdNo;
  return kIdOk;
}

ScreenSize Win32Backend::DesktopSize() const {
  RECT r{};
  // The desktop window's rectangle, in pixels.
  GetWindowRect(GetDesktopWindow(), &r);
  return {r.right - r.left, r.bottom - r.top};
}

SIZE Win32Backend::TemplateClientSize(Dialog& dialog) {
  SIZE size{0, 0};
  HWND hwnd = WindowOf(dialog);
  int cx = 0, cy = 0;
  // Dialog units depend on the window's font, so the window must exist, and WindowOf opens a
  // hidden one when needed; any failure gives 0 by 0.
  if (!hwnd || !TemplateSize(dialog, cx, cy)) return size;
  RECT r{0, 0, cx, cy};
  MapDialogRect(hwnd, &r);
  size.cx = r.right;
  size.cy = r.bottom;
  return size;
}

HWND Win32Backend::WindowOf(Dialog& dialog) {
  auto it = windows_.find(&dialog);
  if (it != windows_.end()) return it->second->hwnd;
  // Opened on demand with no owner and not shown; it stays in windows_ until Close.
  Window* w = Open(dialog, nullptr);
  return w ? w->hwnd : nullptr;
}

Win32Backend::Window* Win32Backend::Open(Dialog& dialog, HWND owner) {
  int cx = 0, cy = 0;
  if (!TemplateSize(dialog, cx, cy)) return nullptr;
  // An in-memory template without items: the controls are made at
  // WM_INITDIALOG, from the platform's controls and the template's places.
  std::vector<WORD> tpl(sizeof(DLGTEMPLATE) / sizeof(WORD));
  // The fields after DLGTEMPLATE follow the format's fixed order: menu, class and title, then
  // point size and face, because DS_SETFONT is set. Without WS_VISIBLE, the window stays hidden
  // until it is shown.
  DLGTEMPLATE head{};
  head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_3DLOOK;
  head.dwExtendedStyle = WS_EX_CONTEXTHELP;
  head.cdit = 0;
  head.x = 10;
  head.y = 10;
  head.cx = static_cast<short>(cx);
  head.cy = static_cast<short>(cy);
  std::memcpy(tpl.data(), &head, sizeof head);
  tpl.push_back(0);  // no menu
  tpl.push_back(0);  // the standard dialog class
  AppendString(tpl, dialog.Title());
  tpl.push_back(8);  // point size
  AppendString(tpl, L"MS Shell Dlg");

  auto w = std::make_unique<Window>();
  w->backend = this;
  w->dialog = &dialog;
  Window* raw = w.get();
  // The Window is registered before creation because WM_INITDIALOG arrives inside
  // CreateDialogIndirectParamW and reaches it through the raw pointer in lparam; if creation
  // fails, the entry is removed again.
  windows_[&dialog] = std::move(w);
  HWND hwnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<LPCDLGTEMPLATEW>(tpl.data()),
                                         owner, &Win32Backend::DialogProc, reinterpret_cast<LPARAM>(raw));
  if (!hwnd) {
    windows_.erase(&dialog);
    return nullptr;
  }
  return raw;
}

void Win32Backend::Close(Dialog& dialog) {
  auto it = windows_.find(&dialog);
  if (it == windows_.end()) return;
  // The Window is taken out of windows_ and unlinked from DWLP_USER first, so messages sent while
  // the window is destroyed find no Window and DialogProc returns FALSE for them.
  std::unique_ptr<Window> w = std::move(it->second);
  windows_.erase(it);
  if (w->hwnd) {
    SetWindowLongPtrW(w->hwnd, DWLP_USER, 0);
    ::DestroyWindow(w->hwnd);
  }
  // Bitmaps are freed only after the statics that show them are gone.
  for (HBITMAP b : w->pictures) DeleteObject(b);
}

int Win32Backend::RunModal(Dialog& dialog) {
  HWND owner = GetActiveWindow();
  Window* w = Open(dialog, owner);
  // A dialog whose template cannot be found is cancelled at once.
  if (!w) {
    dialog.EndDialog(kIdCancel);
    return kIdCancel;
  }
  ::ShowWindow(w->hwnd, SW_SHOW);
  // Disabling the owner makes the dialog modal to it.
  if (owner) EnableWindow(owner, FALSE);
  MSG msg;
  while (!dialog.IsEnded()) {
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got <= 0) {  // the application is quitting: the dialog is cancelled
      // WM_QUIT is posted again so the outer message loop also ends; an error result of -1 ends
      // the dialog the same way.
      if (got == 0) PostQuitMessage(static_cast<int>(msg.wParam));
      dialog.OnCancel();
      if (!dialog.IsEnded()) dialog.EndDialog(kIdCancel);
      break;
    }
    // The window is looked up on every pass, because a handler may have closed it.
    auto it = windows_.find(&dialog);
    if (it == windows_.end() || !IsDialogMessageW(it->second->hwnd, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  // The owner is enabled and activated before Close, so activation goes back to it when the dialog
  // window is destroyed.
  if (owner) {
    EnableWindow(owner, TRUE);
    SetActiveWindow(owner);
  }
  Close(dialog);
  // The end code is held by the dialog through EndDialog; this return value is always kIdOk.
  return kIdOk;
}

void Win32Backend::WindowShown(Dialog& dialog) {
  HWND hwnd = WindowOf(dialog);
  if (!hwnd) return;
  auto it = windows_.find(&dialog);
  // Syncing before showing makes the window appear with current state, and SW_SHOWNOACTIVATE
  // leaves the focus where it is.
  if (it != windows_.end()) Sync(*it->second);
  ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

void Win32Backend::WindowHidden(Dialog& dialog) {
  auto it = windows_.find(&dialog);
  if (it != windows_.end()) ::ShowWindow(it->second->hwnd, SW_HIDE);
}

void Win32Backend::WindowDestroyed(Dialog& dialog) { Close(dialog); }

bool Win32Backend::FileOpen(const std::wstring& title, const std::wstring& filter, std::string& path) {
  // "Text (*.x)|*.x|All Files (*.*)|*.*||" becomes the NUL-separated list.
  std::string filters = WideToAnsi(filter);
  // The ANSI file dialog is used, so characters that WideToAnsi cannot map appear as '?' in the
  // filter and the title.
  std::replace(filters.begin(), filters.end(), '|', '\0');
  // The extra NUL ends the list, which must finish with two NULs.
  filters.push_back('\0');
  const std::string caption = WideToAnsi(title);
  char file[MAX_PATH * 2] = {};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetActiveWindow();
  ofn.lpstrFilter = filters.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  // nMaxFile counts characters, which for char equals the byte size.
  ofn.nMaxFile = sizeof file;
  ofn.lpstrTitle = caption.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER;
  if (!GetOpenFileNameA(&ofn)) return false;
  // The chosen path comes back in the system's ANSI code page.
  path = file;
  return true;
}

void Win32Backend::Beep() { MessageBeep(MB_OK); }

int Win32Backend::ShellOpen(const std::wstring& target) {
  // ShellExecuteW returns a code typed as HINSTANCE, and values above 32 mean success.
  return static_cast<int>(reinterpret_cast<INT_PTR>(
      ShellExecuteW(GetActiveWindow(), L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL)));
}

void Win32Backend::HelpPopup(const std::wstring& text) {
  ::MessageBoxW(GetActiveWindow(), text.c_str(), L"Dravix", MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

HBRUSH Win32Backend::Brush(uint32_t color) {
  // There is one brush per colour, kept until the backend is destroyed, because a brush returned
  // for WM_CTLCOLOR* must outlive the message.
  auto it = brushes_.find(color);
  if (it != brushes_.end()) return it->second;
  HBRUSH brush = CreateSolidBrush(color);
  brushes_[color] = brush;
  return brush;
}

void Win32Backend::BuildControls(Window& w) {
  // Old children and everything cached about them are dropped first, so the next Sync pushes every
  // value anew.
  for (auto& [id, hwnd] : w.controls) ::DestroyWindow(hwnd);
  for (HBITMAP b : w.pictures) DeleteObject(b);
  w.controls.clear();
  w.models.clear();
  w.shownItems.clear();
  w.shownColumns.clear();
  w.pictures.clear();
  w.pane = w.dialog->ActivePane();
  // Each child gets the dialog's font, which the template's DS_SETFONT face set.
  HFONT font = reinterpret_cast<HFONT>(SendMessageW(w.hwnd, WM_GETFONT, 0, 0));
  ResourceModule* module = CurrentModule();
  std::vector<Control*> controls = ShownControls(*w.dialog);
  // The sheet's tab strip first, so that the page's controls lie above it.
  std::stable_sort(controls.begin(), controls.end(), [](Control* a, Control* b) {
    // true > false puts the tab first, and stable_sort keeps the other controls in their order.
    return (a->Id() == PropertySheet::kSheetTabId) > (b->Id() == PropertySheet::kSheetTabId);
  });
  for (Control* c : controls) {
    Rect16 place{};
    if (!ControlRect(*w.dialog, *w.pane, *c, place)) continue;
    RECT r{place.x, place.y, place.x + place.cx, place.y + place.cy};
    // Converts dialog units to pixels using the dialog's font.
    MapDialogRect(w.hwnd, &r);
    const wchar_t* cls = L"STATIC";
    DWORD style = WS_CHILD;
    DWORD exStyle = 0;
    HBITMAP picture = nullptr;
    switch (c->Kind()) {
      case ControlKind::Static:
        style |= c->HasStyle("right") ? SS_RIGHT : c->HasStyle("center") ? SS_CENTER : SS_LEFT;
        style |= SS_NOTIFY;
        if (c->HasStyle("border") || c->HasStyle("sunken")) exStyle |= WS_EX_STATICEDGE;
        if (const SisPictureEntry* p = module ? module->FindPicture(c->Id()) : nullptr) {
          // A picture resource with the control's id is shown when it holds a BMP file: its
          // BITMAPINFO follows the file header, and its bits start at bfOffBits.
          if (p->size > sizeof(BITMAPFILEHEADER) && p->data[0] == 'B' && p->data[1] == 'M') {
            const auto* info = reinterpret_cast<const BITMAPINFO*>(p->data + sizeof(BITMAPFILEHEADER));
            BITMAPFILEHEADER file;
            std::memcpy(&file, p->data, sizeof file);
            HDC dc = GetDC(w.hwnd);
            picture = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT, p->data + file.bfOffBits, info, DIB_RGB_COLORS);
            ReleaseDC(w.hwnd, dc);
            // SS_BITMAP replaces the text alignment bits, while SS_NOTIFY stays.
            if (picture) style = (style & ~static_cast<DWORD>(SS_RIGHT | SS_CENTER)) | SS_BITMAP;
          }
        }
        break;
      case ControlKind::Group: cls = L"BUTTON"; style |= BS_GROUPBOX; break;
      case ControlKind::Button:
        cls = L"BUTTON";
        // OK is the default button, so Enter clicks it.
        style |= WS_TABSTOP | (c->Id() == kIdOk ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        break;
      // These are plain, not auto, check boxes and radio buttons: a click goes to the model, and
      // the mark changes only when Sync sets it.
      case ControlKind::Check: cls = L"BUTTON"; style |= WS_TABSTOP | BS_CHECKBOX; break;
      case ControlKind::Radio: cls = L"BUTTON"; style |= WS_TABSTOP | BS_RADIOBUTTON; break;
      case ControlKind::Edit:
        cls = L"EDIT";
        style |= WS_TABSTOP | ES_AUTOHSCROLL;
        if (c->HasStyle("multiline")) style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
        if (c->HasStyle("readonly")) style |= ES_READONLY;
        if (c->HasStyle("number")) style |= ES_NUMBER;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Combo:
        cls = L"COMBOBOX";
        style |= WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
        // The height also covers the drop-down list, at least 160 pixels after mapping.
        r.bottom = r.top + std::max<LONG>(r.bottom - r.top, 160);  // room for the drop-down list
        break;
      case ControlKind::List:
        cls = WC_LISTVIEWW;
        style |= WS_TABSTOP | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_SINGLESEL;
        if (c->HasStyle("noheader")) style |= LVS_NOCOLUMNHEADER;
        exStyle |= WS_EX_CLIENTEDGE;
        break;
      case ControlKind::Tab: cls = WC_TABCONTROLW; style |= WS_TABSTOP | WS_CLIPSIBLINGS; break;
      case ControlKind::Slider:
        cls = TRACKBAR_CLASSW;
        style |= WS_TABSTOP | TBS_AUTOTICKS | (c->HasStyle("vertical") ? TBS_VERT : TBS_HORZ);
        break;
      case ControlKind::Spin: cls = UPDOWN_CLASSW; style |= UDS_ARROWKEYS; break;
      case ControlKind::Progress: cls = PROGRESS_CLASSW; break;
    }
    // The control id doubles as the child id that WM_COMMAND, WM_NOTIFY and GetDlgCtrlID report.
    HWND hwnd = CreateWindowExW(exStyle, cls, c->Text().c_str(), style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, w.hwnd, reinterpret_cast<HMENU>(static_cast<INT_PTR>(c->Id())),
                                GetModuleHandleW(nullptr), nullptr);
    // A child that cannot be created is skipped and its bitmap freed; the other controls still
    // appear.
    if (!hwnd) {
      if (picture) DeleteObject(picture);
      continue;
    }
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (picture) {
      SendMessageW(hwnd, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
      // The window keeps the bitmap until the children are rebuilt or the window is closed.
      w.pictures.push_back(picture);
    }
    if (c->Kind() == ControlKind::List) {
      DWORD ex = LVS_EX_DOUBLEBUFFER;
      if (c->ExtendedStyle() & kListGridLines) ex |= LVS_EX_GRIDLINES;
      if (c->ExtendedStyle() & kListFullRowSelect) ex |= LVS_EX_FULLROWSELECT;
      if (c->ExtendedStyle() & kListOneClickActivate) ex |= LVS_EX_ONECLICKACTIVATE;
      SendMessageW(hwnd, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, ex);
    }
    // Putting the tab strip at the bottom of the z-order makes the page's controls draw over it.
    if (c->Id() == PropertySheet::kSheetTabId) SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    w.controls[c->Id()] = hwnd;
    w.models[c->Id()] = c;
  }
}

void Win32Backend::Sync(Window& w) {
  // A new active pane, such as another sheet page, rebuilds the children first.
  if (w.dialog->ActivePane() != w.pane) BuildControls(w);
  // While the flag is set, Handle ignores the WM_COMMAND, WM_NOTIFY and slider scroll messages
  // these writes cause, such as EN_CHANGE from SetWindowTextW.
  w.syncing = true;
  for (auto& [id, hwnd] : w.controls) {
    Control* c = w.models[id];
    const ControlKind kind = c->Kind();
    if (kind == ControlKind::Static || kind == ControlKind::Group || kind == ControlKind::Button ||
        kind == ControlKind::Check || kind == ControlKind::Radio || kind == ControlKind::Edit) {
      // Text is set only when it differs, so an edit being typed in keeps its caret and selection.
      const int n = GetWindowTextLengthW(hwnd);
      std::wstring shown(static_cast<size_t>(n) + 1, L'\0');
      GetWindowTextW(hwnd, shown.data(), n + 1);
      shown.resize(static_cast<size_t>(n));
      std::wstring text = c->Text();
      if (kind == ControlKind::Edit && c->HasStyle("multiline")) {
        std::wstring crlf;  // an edit shows line breaks as CR LF
        // Example: model text "a\nb" is shown as "a\r\nb", and Handle strips the CR again when it
        // reads the text back.
        for (wchar_t ch : text) {
          if (ch == L'\n') crlf += L'\r';
          crlf += ch;
        }
        text = crlf;
      }
      if (shown != text) SetWindowTextW(hwnd, text.c_str());
    }
    if (kind == ControlKind::Check || kind == ControlKind::Radio)
      SendMessageW(hwnd, BM_SETCHECK, c->IsChecked() ? BST_CHECKED : BST_UNCHECKED, 0);
    // Other kinds keep an empty row list, so their shownItems entry stays empty.
    std::vector<std::vector<std::wstring>> rows;
    if (kind == ControlKind::Combo || kind == ControlKind::List || kind == ControlKind::Tab) {
      for (int32_t i = 0; i < c->ItemCount(); ++i) rows.push_back(c->Row(i));
    }
    // operator[] adds an empty entry on the first sync, so a control with rows is filled at once.
    const bool itemsChanged = w.shownItems[id] != rows;
    switch (kind) {
      case ControlKind::Combo:
        if (itemsChanged) {
          SendMessageW(hwnd, CB_RESETCONTENT, 0, 0);
          for (const auto& row : rows)
            SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.empty() ? L"" : row[0].c_str()));
        }
        // A selection of -1 leaves the combo box showing nothing selected.
        SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(c->Selection()), 0);
        break;
      case ControlKind::List: {
        if (w.shownColumns[id] != c->ColumnCount()) {
          // Column 0 is deleted repeatedly until the list has no columns left.
          while (SendMessageW(hwnd, LVM_DELETECOLUMN, 0, 0)) {
          }
          for (int32_t k = 0; k < c->ColumnCount(); ++k) {
            LVCOLUMNW col{};
            col.mask = LVCF_WIDTH | LVCF_SUBITEM;
            col.cx = c->ColumnWidth(k);
            col.iSubItem = k;
            SendMessageW(hwnd, LVM_INSERTCOLUMNW, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&col));
          }
          if (c->ColumnCount() == 0) {  // a list without columns shows its rows in one
            RECT rc;
            GetClientRect(hwnd, &rc);
            LVCOLUMNW col{};
            col.mask = LVCF_WIDTH;
            col.cx = rc.right;
            SendMessageW(hwnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
          }
          w.shownColumns[id] = c->ColumnCount();
        }
        if (itemsChanged) {
          SendMessageW(hwnd, LVM_DELETEALLITEMS, 0, 0);
          for (size_t i = 0; i < rows.size(); ++i) {
            for (size_t k = 0; k < rows[i].size(); ++k) {
              LVITEMW item{};
              item.mask = LVIF_TEXT;
              item.iItem = static_cast<int>(i);
              item.iSubItem = static_cast<int>(k);
              item.pszText = const_cast<wchar_t*>(rows[i][k].c_str());
              // The first cell inserts the row, and the others set its subitems.
              SendMessageW(hwnd, k == 0 ? LVM_INSERTITEMW : LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            }
          }
        }
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = 0;
        // Index -1 applies the state to every item, so all items are cleared before the model's
        // selection is selected and focused.
        SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&state));
        if (c->Selection() >= 0) {
          state.state = LVIS_SELECTED | LVIS_FOCUSED;
          SendMessageW(hwnd, LVM_SETITEMSTATE, static_cast<WPARAM>(c->Selection()), reinterpret_cast<LPARAM>(&state));
        }
        break;
      }
      case ControlKind::Tab:
        if (itemsChanged) {
          SendMessageW(hwnd, TCM_DELETEALLITEMS, 0, 0);
          for (size_t i = 0; i < rows.size(); ++i) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(rows[i].empty() ? L"" : rows[i][0].c_str());
            SendMessageW(hwnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
          }
        }
        SendMessageW(hwnd, TCM_SETCURSEL, static_cast<WPARAM>(c->Selection()), 0);
        break;
      case ControlKind::Slider:
        // The range is set without a redraw, and the TRUE on TBM_SETPOS redraws once.
        SendMessageW(hwnd, TBM_SETRANGEMIN, FALSE, c->RangeLow());
        SendMessageW(hwnd, TBM_SETRANGEMAX, FALSE, c->RangeHigh());
        SendMessageW(hwnd, TBM_SETPOS, TRUE, c->Pos());
        break;
      case ControlKind::Spin:
        // UDM_SETRANGE32 takes the low end in wparam and the high end in lparam; PBM_SETRANGE32
        // below uses the same order.
        SendMessageW(hwnd, UDM_SETRANGE32, static_cast<WPARAM>(c->RangeLow()), c->RangeHigh());
        SendMessageW(hwnd, UDM_SETPOS32, 0, c->Pos());
        break;
      case ControlKind::Progress:
        SendMessageW(hwnd, PBM_SETRANGE32, static_cast<WPARAM>(c->RangeLow()), c->RangeHigh());
        SendMessageW(hwnd, PBM_SETPOS, static_cast<WPARAM>(c->Pos()), 0);
        break;
      default: break;
    }
    w.shownItems[id] = std::move(rows);
    // One underlined copy of the dialog font is made on first need, shared by every underlined
    // control, and deleted by the destructor.
    if (c->Look().underline && underlined_ == nullptr) {
      LOGFONTW lf{};
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.hwnd, WM_GETFONT, 0, 0)), sizeof lf, &lf);
      lf.lfUnderline = TRUE;
      underlined_ = CreateFontIndirectW(&lf);
    }
    if (c->Look().underline && underlined_)
      SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(underlined_), FALSE);
    EnableWindow(hwnd, c->IsEnabled() ? TRUE : FALSE);
    ::ShowWindow(hwnd, c->IsVisible() ? SW_SHOWNA : SW_HIDE);
    // The repaint makes colours chosen at WM_CTLCOLOR* follow a changed Look.
    InvalidateRect(hwnd, nullptr, TRUE);
  }
  // The title may have changed too.
  SetWindowTextW(w.hwnd, w.dialog->Title().c_str());
  w.syncing = false;
}

// A dialog cut to part of its height: the window shows that part beside a
// vertical scroll bar. The range is taken again from the window's real client
// height, which the font may make differ from the dialog's own estimate.
void Win32Backend::ApplyScroll(Window& w) {
  Dialog& dialog = *w.dialog;
  if (!dialog.Scrolls()) return;
  RECT client{};
  GetClientRect(w.hwnd, &client);
  // The range is taken from the real client height; if the whole dialog then fits, the window is
  // left unchanged.
  dialog.SetVerticalScroll(dialog.ShownHeight(), client.bottom, dialog.ScrollLine());
  if (!dialog.Scrolls()) return;
  const LONG style = GetWindowLongW(w.hwnd, GWL_STYLE) | WS_VSCROLL;
  SetWindowLongW(w.hwnd, GWL_STYLE, style);
  // AdjustWindowRectEx turns the client width plus the scroll bar's width, and the shown height,
  // into an outer window size.
  RECT r{0, 0, client.right + GetSystemMetrics(SM_CXVSCROLL), dialog.ShownHeight()};
  AdjustWindowRectEx(&r, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(GetWindowLongW(w.hwnd, GWL_EXSTYLE)));
  SetWindowPos(w.hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
  SCROLLINFO info{};
  info.cbSize = sizeof info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  // With nPage set, the position reaches at most nMax - nPage + 1. A ShownHeight of 300 and a
  // ScrollMaximum of 200 give nMax 499 and positions 0 to 200.
  info.nMax = dialog.ShownHeight() + dialog.ScrollMaximum() - 1;
  info.nPage = static_cast<UINT>(dialog.ShownHeight());
  info.nPos = dialog.ScrollPosition();
  SetScrollInfo(w.hwnd, SB_VERT, &info, TRUE);
}

void Win32Backend::Deliver(Window& w, int kind, int32_t control, int32_t value, const std::wstring& text) {
  UserAction action;
  // kind is a UserAction::Kind value passed as an int.
  action.kind = static_cast<UserAction::Kind>(kind);
  action.control = control;
  action.value = value;
  action.text = text;
  Dialog& dialog = *w.dialog;
  DeliverUserAction(dialog, action);
  // The handlers may have ended or destroyed the window.
  auto it = windows_.find(&dialog);
  // An ended modal dialog is not synced, because RunModal closes it.
  if (it != windows_.end() && !(dialog.IsModal() && dialog.IsEnded())) Sync(*it->second);
}

INT_PTR CALLBACK Win32Backend::DialogProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    // lparam is the Window that Open passed, and DWLP_USER keeps it for every later message;
    // messages that arrive before this one find no Window and get FALSE.
    auto* w = reinterpret_cast<Window*>(lparam);
    SetWindowLongPtrW(hwnd, DWLP_USER, lparam);
    w->hwnd = hwnd;
    // The children are built, filled and fitted for scrolling before the window is first shown.
    w->backend->BuildControls(*w);
    w->backend->Sync(*w);
    w->backend->ApplyScroll(*w);
    return TRUE;
  }
  auto* w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, DWLP_USER));
  if (!w) return FALSE;
  try {
    return w->backend->Handle(*w, message, wparam, lparam);
  } catch (...) {  // nothing crosses the system's window procedure
    return FALSE;
  }
}

INT_PTR Win32Backend::Handle(Window& w, UINT message, WPARAM wparam, LPARAM lparam) {
  using Kind = UserAction::Kind;
  Dialog& dialog = *w.dialog;
  switch (message) {
    case WM_COMMAND: {
      // Notifications that Sync causes are not the user's actions.
      if (w.syncing) return FALSE;
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      auto model = w.models.find(id);
      if (model == w.models.end()) {
        // Enter and Escape without such a button: the dialog's OK and Cancel.
        if (id == IDOK || id == IDCANCEL) {
          if (id == IDOK) {
            dialog.OnOK();
          } else {
            dialog.OnCancel();
          }
          auto it = windows_.find(&dialog);
          if (it != windows_.end() && !(dialog.IsModal() && dialog.IsEnded())) Sync(*it->second);
          return TRUE;
        }
        return FALSE;
      }
      Control* c = model->second;
      if (code == BN_CLICKED &&
          (c->Kind() == ControlKind::Button || c->Kind() == ControlKind::Check || c->Kind() == ControlKind::Radio)) {
        Deliver(w, static_cast<int>(Kind::Click), id, 0, {});
      } else if (code == EN_CHANGE && c->Kind() == ControlKind::Edit) {
        // The text is read back, its CRs are removed to match the model's LF line breaks, and it
        // is delivered only when it differs from the model.
        HWND edit = w.controls[id];
        const int n = GetWindowTextLengthW(edit);
        std::wstring text(static_cast<size_t>(n) + 1, L'\0');
        GetWindowTextW(edit, text.data(), n + 1);
        text.resize(static_cast<size_t>(n));
        text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
        if (text != c->Text()) Deliver(w, static_cast<int>(Kind::Type), id, 0, text);
      } else if (code == CBN_SELCHANGE && c->Kind() == ControlKind::Combo) {
        const auto index = static_cast<int32_t>(SendMessageW(w.controls[id], CB_GETCURSEL, 0, 0));
        Deliver(w, static_cast<int>(Kind::Select), id, index, {});
      }
      return TRUE;
    }
    case WM_NOTIFY: {
      if (w.syncing) return FALSE;
      const auto* hdr = reinterpret_cast<const NMHDR*>(lparam);
      const auto id = static_cast<int32_t>(hdr->idFrom);
      auto model = w.models.find(id);
      if (model == w.models.end()) return FALSE;
      if (hdr->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(lparam);
        // Only a change into the selected state, for a row other than the model's selection,
        // counts, so deselection and Sync's own selection produce no action.
        if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED) &&
            !(change->uOldState & LVIS_SELECTED) && change->iItem != model->second->Selection())
          Deliver(w, static_cast<int>(Kind::Select), id, change->iItem, {});
      } else if (hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
        const auto index = static_cast<int32_t>(SendMessageW(w.controls[id], TCM_GETCURSEL, 0, 0));
        Deliver(w, static_cast<int>(Kind::Tab), id, index, {});
      } else if (hdr->code == static_cast<UINT>(UDN_DELTAPOS)) {
        const auto* delta = reinterpret_cast<const NMUPDOWN*>(lparam);
        // Only the direction is passed: any positive delta becomes 1 and anything else -1. The
        // TRUE result below keeps the up-down from moving its own position.
        Deliver(w, static_cast<int>(Kind::Spin), id, delta->iDelta > 0 ? 1 : -1, {});
        SetWindowLongPtrW(w.hwnd, DWLP_MSGRESULT, TRUE);  // the platform's control moved it
        return TRUE;
      }
      return FALSE;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
      // An lparam of 0 means the window's own scroll bar, while a control's scroll bar or a
      // trackbar sends its window handle.
      if (message == WM_VSCROLL && lparam == 0 && dialog.Scrolls()) {  // the window's own scroll bar
        using Request = Dialog::ScrollRequest;
        Request request = Request::Track;
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        switch (LOWORD(wparam)) {
          case SB_LINEUP: request = Request::LineUp; break;
          case SB_LINEDOWN: request = Request::LineDown; break;
          case SB_PAGEUP: request = Request::PageUp; break;
          case SB_PAGEDOWN: request = Request::PageDown; break;
          case SB_TOP: request = Request::Top; break;
          case SB_BOTTOM: request = Request::Bottom; break;
          case SB_THUMBTRACK:
          // Thumb moves read the track position into info.nTrackPos for Scroll; the other requests
          // pass 0.
          case SB_THUMBPOSITION: GetScrollInfo(w.hwnd, SB_VERT, &info); break;
          default: return TRUE;  // end of scroll
        }
        // Scroll returns how far the view moved. Moving down by 20 shifts the contents up by 20,
        // and SW_SCROLLCHILDREN moves the child windows with them.
        const int32_t moved = dialog.Scroll(request, info.nTrackPos);
        if (moved != 0) {
          ScrollWindowEx(w.hwnd, 0, -moved, nullptr, nullptr, nullptr, nullptr,
                         SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
          SetScrollPos(w.hwnd, SB_VERT, dialog.ScrollPosition(), TRUE);
        }
        return TRUE;
      }
      // From here on, a trackbar reports a move through its parent's scroll messages.
      if (w.syncing || lparam == 0) return FALSE;
      const auto id = static_cast<int32_t>(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
      auto model = w.models.find(id);
      if (model == w.models.end() || model->second->Kind() != ControlKind::Slider) return FALSE;
      const auto pos = static_cast<int32_t>(SendMessageW(reinterpret_cast<HWND>(lparam), TBM_GETPOS, 0, 0));
      // Only a new position is delivered, so repeated messages at the same spot produce one
      // action.
      if (pos != model->second->Pos()) Deliver(w, static_cast<int>(Kind::Slide), id, pos, {});
      return TRUE;
    }
    case WM_HELP: {
      const auto* info = reinterpret_cast<const HELPINFO*>(lparam);
      // Help on a control comes from F1 or from the context-help button that WS_EX_CONTEXTHELP
      // adds; menu help is ignored.
      if (info->iContextType == HELPINFO_WINDOW) Deliver(w, static_cast<int>(Kind::Help), info->iCtrlId, 0, {});
      return TRUE;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto id = static_cast<int32_t>(GetDlgCtrlID(reinterpret_cast<HWND>(lparam)));
      auto model = w.models.find(id);
      if (model == w.models.end()) return FALSE;
      const Appearance& look = model->second->Look();
      // Default colours return FALSE, so the system paints as usual.
      if (look.textColor == kColorWindowText && look.backColor == kColorButtonFace) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, look.textColor);
      SetBkColor(dc, look.backColor);
      // The returned brush paints the background, and Brush keeps it alive after the message
      // returns.
      return reinterpret_cast<INT_PTR>(Brush(look.backColor));
    }
    case WM_SETCURSOR: {
      const auto id = static_cast<int32_t>(GetDlgCtrlID(reinterpret_cast<HWND>(wparam)));
      auto model = w.models.find(id);
      if (model == w.models.end() || !model->second->Look().handCursor) return FALSE;
      SetCursor(LoadCursorW(nullptr, MAKEINTRESOURCEW(32649)));  // IDC_HAND
      // The TRUE result stops the system from setting its own cursor afterwards.
      SetWindowLongPtrW(w.hwnd, DWLP_MSGRESULT, TRUE);
      return TRUE;
    }
    case WM_CLOSE:
      // The close box cancels through the dialog, and the window is not destroyed here.
      dialog.OnCancel();
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace sis

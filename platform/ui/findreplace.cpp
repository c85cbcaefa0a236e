// The modeless find and replace dialogs: the built-in templates or the
// caller's, reporting to the owner with the registered message
// "commdlg_FindReplace".
#include <string>

#include "platform/base/winstring.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/controls_impl.h"

namespace mirt_ui {
namespace {

// Builds the default dialog in dialog units. Find is 62 high, with direction radios beside the
// options. Replace is 94 high, with a second edit and the Replace buttons stacked under Find Next.
DialogTemplate BuiltIn(bool replace) {
  DialogTemplate t;
  t.style = DS_CENTER | DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.caption = replace ? "Replace" : "Find";
  t.pointSize = 8;
  t.faceName = "MS Sans Serif";
  t.cx = 236;
  t.cy = replace ? 94 : 62;
  short y = 7;
  t.items.push_back(MakeDialogItem("STATIC", "Fi&nd what:", stc1, SS_LEFT, 4, y + 2, 48, 8));
  t.items.push_back(
      MakeDialogItem("EDIT", "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 54, y, 114, 12));
  if (replace) {
    y += 18;
    t.items.push_back(MakeDialogItem("STATIC", "Re&place with:", stc2, SS_LEFT, 4, y + 2, 48, 8));
    t.items.push_back(
        MakeDialogItem("EDIT", "", edt2, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 54, y, 114, 12));
  }
  // The option checkboxes sit one row lower (at 50 instead of 26) when the replace edit is
  // present.
  short opts = replace ? 50 : 26;
  t.items.push_back(MakeDialogItem("BUTTON", "Match &whole word only", chx1,
                                   BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 4, opts, 100, 12));
  t.items.push_back(
      MakeDialogItem("BUTTON", "Match &case", chx2, BS_AUTOCHECKBOX | WS_TABSTOP, 4, opts + 12, 64, 12));
  if (!replace) {
    t.items.push_back(MakeDialogItem("BUTTON", "Direction", grp1, BS_GROUPBOX, 107, opts - 4, 64, 28));
    t.items.push_back(
        MakeDialogItem("BUTTON", "&Up", rad1, BS_AUTORADIOBUTTON | WS_GROUP, 111, opts + 8, 25, 12));
    t.items.push_back(MakeDialogItem("BUTTON", "&Down", rad2, BS_AUTORADIOBUTTON, 138, opts + 8, 30, 12));
  }
  t.items.push_back(
      MakeDialogItem("BUTTON", "&Find Next", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 176, 7, 56, 14));
  if (replace) {
    t.items.push_back(
        MakeDialogItem("BUTTON", "&Replace", psh1, BS_PUSHBUTTON | WS_TABSTOP, 176, 24, 56, 14));
    t.items.push_back(
        MakeDialogItem("BUTTON", "Replace &All", psh2, BS_PUSHBUTTON | WS_TABSTOP, 176, 41, 56, 14));
  }
  // Cancel follows the last button of the column: Find Next at 7, or Replace All at 41. Help sits
  // 17 units below Cancel.
  short cancelY = replace ? 58 : 24;
  t.items.push_back(
      MakeDialogItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 176, cancelY, 56, 14));
  t.items.push_back(
      MakeDialogItem("BUTTON", "&Help", pshHelp, BS_PUSHBUTTON | WS_TABSTOP, 176, cancelY + 17, 56, 14));
  return t;
}

// Name of the window property that holds the caller's FINDREPLACE record on the dialog.
const char kFindProp[] = "MirtFindReplace";

// Null before WM_INITDIALOG stores the record, and again after WM_NCDESTROY removes it.
LPFINDREPLACE RecordOf(HWND h) { return static_cast<LPFINDREPLACE>(GetProp(h, kFindProp)); }

// A control the dialog lacks is skipped, so a custom template without it ignores the flags that
// touch it.
void Show(HWND h, int id, bool show) {
  if (HWND c = GetDlgItem(h, id)) ShowWindow(c, show ? SW_SHOW : SW_HIDE);
}
void Hide(HWND h, int id) { Show(h, id, false); }
void Enable(HWND h, int id, bool on) {
  if (HWND c = GetDlgItem(h, id)) EnableWindow(c, on);
}

void Init(HWND h, LPFINDREPLACE fr) {
  // The find text is read from the caller's buffer, bounded by wFindWhatLen. The replace text is
  // read only when the record has a buffer for it.
  SetDlgItemText(h, edt1, plat::TextInBuffer(fr->lpstrFindWhat, fr->wFindWhatLen).c_str());
  if (fr->lpstrReplaceWith)
    SetDlgItemText(h, edt2, plat::TextInBuffer(fr->lpstrReplaceWith, fr->wReplaceWithLen).c_str());
  CheckDlgButton(h, chx1, (fr->Flags & FR_WHOLEWORD) ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(h, chx2, (fr->Flags & FR_MATCHCASE) ? BST_CHECKED : BST_UNCHECKED);
  // FR_DOWN selects Down; otherwise Up is selected.
  CheckRadioButton(h, rad1, rad2, (fr->Flags & FR_DOWN) ? rad2 : rad1);
  Enable(h, chx1, !(fr->Flags & FR_NOWHOLEWORD));
  Enable(h, chx2, !(fr->Flags & FR_NOMATCHCASE));
  Enable(h, rad1, !(fr->Flags & FR_NOUPDOWN));
  Enable(h, rad2, !(fr->Flags & FR_NOUPDOWN));
  // The flags hide controls; a control the template hides stays hidden.
  if (fr->Flags & FR_HIDEWHOLEWORD) Hide(h, chx1);
  if (fr->Flags & FR_HIDEMATCHCASE) Hide(h, chx2);
  if (fr->Flags & FR_HIDEUPDOWN) {
    for (int id : {rad1, rad2, grp1}) Hide(h, id);
  }
  Show(h, pshHelp, fr->Flags & FR_SHOWHELP);
  // Find Next, Replace and Replace All start enabled only when the find edit holds text; EN_CHANGE
  // keeps them in step afterwards.
  bool any = GetWindowTextLength(GetDlgItem(h, edt1)) > 0;
  Enable(h, IDOK, any);
  Enable(h, psh1, any);
  Enable(h, psh2, any);
}

// Texts and options into the record, then the owner is told.
void Notify(HWND h, LPFINDREPLACE fr, DWORD what) {
  // The edit texts are copied back into the caller's buffers, each bounded by its length. The
  // replace edit is copied only when the dialog has one.
  if (fr->lpstrFindWhat && fr->wFindWhatLen) GetDlgItemText(h, edt1, fr->lpstrFindWhat, fr->wFindWhatLen);
  if (fr->lpstrReplaceWith && fr->wReplaceWithLen && GetDlgItem(h, edt2))
    GetDlgItemText(h, edt2, fr->lpstrReplaceWith, fr->wReplaceWithLen);
  // The action and option bits are cleared first, so each notification carries exactly one action
  // bit. Options are rebuilt only from controls that exist, so a template without the Up radio
  // keeps the caller's FR_DOWN.
  DWORD f =
      fr->Flags & ~(FR_FINDNEXT | FR_REPLACE | FR_REPLACEALL | FR_DIALOGTERM | FR_WHOLEWORD | FR_MATCHCASE);
  if (GetDlgItem(h, chx1) && IsDlgButtonChecked(h, chx1)) f |= FR_WHOLEWORD;
  if (GetDlgItem(h, chx2) && IsDlgButtonChecked(h, chx2)) f |= FR_MATCHCASE;
  if (GetDlgItem(h, rad1)) f = IsDlgButtonChecked(h, rad1) ? (f & ~FR_DOWN) : (f | FR_DOWN);
  fr->Flags = f | what;
  // Registered once, on the first notification.
  static UINT msg = RegisterWindowMessage(FINDMSGSTRING);
  if (fr->hwndOwner) SendMessage(fr->hwndOwner, msg, 0, reinterpret_cast<LPARAM>(fr));
}

INT_PTR CALLBACK FindReplaceProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LPFINDREPLACE fr = RecordOf(h);
  switch (msg) {
    case WM_INITDIALOG:
      // lp is the record passed to CreateDialogFromTemplate. Storing it as a property lets every
      // later message find it.
      SetProp(h, kFindProp, reinterpret_cast<HANDLE>(lp));
      Init(h, reinterpret_cast<LPFINDREPLACE>(lp));
      return TRUE;
    case WM_COMMAND: {
      // Commands that arrive before a record is attached go to default handling.
      if (!fr) return FALSE;
      int id = LOWORD(wp);
      if (id == edt1 && HIWORD(wp) == EN_CHANGE) {
        bool any = GetWindowTextLength(GetDlgItem(h, edt1)) > 0;
        Enable(h, IDOK, any);
        Enable(h, psh1, any);
        Enable(h, psh2, any);
        return TRUE;
      }
      if (HIWORD(wp) != BN_CLICKED) return FALSE;
      switch (id) {
        case IDOK:
          Notify(h, fr, FR_FINDNEXT);
          return TRUE;
        case psh1:
          Notify(h, fr, FR_REPLACE);
          return TRUE;
        case psh2:
          Notify(h, fr, FR_REPLACEALL);
          return TRUE;
        case IDCANCEL:
          // The owner is told FR_DIALOGTERM before the dialog is destroyed, while the record is
          // still attached.
          Notify(h, fr, FR_DIALOGTERM);
          DestroyWindow(h);
          return TRUE;
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      // Removed on the last message, so the destroyed window keeps no pointer to the record.
      RemoveProp(h, kFindProp);
      return FALSE;
  }
  return FALSE;
}

}  // namespace

HWND CreateFindReplaceWindow(LPFINDREPLACE fr, bool replace, void (*attach)(HWND, void*), void* data) {
  // Returns null when there is no record, no owner, or no find buffer or length.
  if (!fr || !fr->hwndOwner || !fr->lpstrFindWhat || !fr->wFindWhatLen) return nullptr;
  DialogTemplate t;
  HINSTANCE inst = fr->hInstance;
  bool custom = (fr->Flags & FR_ENABLETEMPLATE) && fr->lpTemplateName;
  // A custom template is used only with FR_ENABLETEMPLATE and a name. If it fails to load, the
  // built-in template is used instead.
  if (!custom || !LoadDialogTemplate(inst, fr->lpTemplateName, &t)) t = BuiltIn(replace);
  t.style |= WS_VISIBLE;
  // The dialog is owned by the owner's top-level ancestor, not by the owner itself.
  HWND owner = GetAncestor(fr->hwndOwner, GA_ROOT);
  return CreateDialogFromTemplate(inst, t, owner, &FindReplaceProc, reinterpret_cast<LPARAM>(fr), attach,
                                  data);
}

}  // namespace mirt_ui

// FindText and ReplaceText differ only in the replace flag and attach no callback.
HWND FindText(LPFINDREPLACE fr) { return mirt_ui::CreateFindReplaceWindow(fr, false, nullptr, nullptr); }
HWND ReplaceText(LPFINDREPLACE fr) { return mirt_ui::CreateFindReplaceWindow(fr, true, nullptr, nullptr); }

// The print dialog: the printer (the system's printers and a PDF file
// whose name the user chooses), the range (all, the selection, pages from
// ... to) and the copies. A dialog of the layer, answered by tests through
// the dialog actions like any other.
#include <string>
#include <vector>

#include "platform/base/winstring.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/controls_impl.h"
#include "platform/ui/devnames.h"
#include "platform/ui/globalmem.h"
#include "platform/ui/print.h"

namespace mirt_ui {
namespace {

// Title of the dialog, and also of the message boxes that Refuse and the replace question raise.
constexpr char kCaption[] = "Print";
constexpr char kSetupCaption[] = "Print Setup";
constexpr char kPdfEntry[] = "PDF file";
// Upper bound that Accept checks for the copies field; it fits the WORD that nCopies holds.
constexpr WORD kMaxCopies = 999;
// Pairs of display text and pattern, separated by NULs; the literal's own terminating NUL supplies
// the second NUL that ends the list.
constexpr char kPdfFilter[] = "PDF files (*.pdf)\0*.pdf\0All files (*)\0*\0";

// Builds the dialog in dialog units. The control ids used here are the ones that Init, Accept and
// PrintDialogProc look up. Each WS_GROUP starts a tab group, so rad1 to rad3 form one group of
// auto radio buttons.
DialogTemplate Layout() {
  DialogTemplate t;
  t.style = DS_CENTER | DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
  t.caption = kCaption;
  t.pointSize = 8;
  t.faceName = "MS Sans Serif";
  t.cx = 280;
  t.cy = 150;
  auto add = [&t](DialogItemTemplate it) { t.items.push_back(std::move(it)); };
  add(MakeDialogItem("BUTTON", "Printer", grp1, BS_GROUPBOX, 6, 4, 268, 52));
  add(MakeDialogItem("STATIC", "&Name:", stc1, SS_LEFT, 12, 18, 40, 8));
  // For a combo box, the height of 80 is the height of its dropped list.
  add(MakeDialogItem("COMBOBOX", "", cmb4, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 56, 16, 212,
                     80));
  add(MakeDialogItem("STATIC", "&File name:", stc2, SS_LEFT, 12, 36, 40, 8));
  add(MakeDialogItem("EDIT", "", edt4, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 56, 34, 160, 12));
  add(MakeDialogItem("BUTTON", "&Browse...", psh2, BS_PUSHBUTTON | WS_TABSTOP, 220, 33, 48, 14));
  add(MakeDialogItem("BUTTON", "Print range", grp2, BS_GROUPBOX, 6, 60, 160, 64));
  add(MakeDialogItem("BUTTON", "&All", rad1, BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 12, 72, 60, 12));
  add(MakeDialogItem("BUTTON", "S&election", rad2, BS_AUTORADIOBUTTON, 12, 86, 60, 12));
  add(MakeDialogItem("BUTTON", "&Pages", rad3, BS_AUTORADIOBUTTON, 12, 100, 36, 12));
  add(MakeDialogItem("STATIC", "&from:", stc3, SS_LEFT, 50, 102, 20, 8));
  add(MakeDialogItem("EDIT", "", edt1, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER, 72, 100, 30, 12));
  add(MakeDialogItem("STATIC", "&to:", stc4, SS_LEFT, 108, 102, 14, 8));
  add(MakeDialogItem("EDIT", "", edt2, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER, 124, 100, 30, 12));
  add(MakeDialogItem("STATIC", "Number of &copies:", stc5, SS_LEFT, 174, 68, 64, 8));
  add(MakeDialogItem("EDIT", "", edt3, WS_BORDER | WS_TABSTOP | WS_GROUP | ES_NUMBER, 240, 66, 30, 12));
  add(MakeDialogItem("BUTTON", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 164, 130, 52, 14));
  add(MakeDialogItem("BUTTON", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 222, 130, 52, 14));
  return t;
}

// What the dialog works on.
struct Session {
  // The caller's record. Init reads it; Accept writes it, and only once every choice has passed.
  LPPRINTDLG pd = nullptr;
  std::vector<std::string> printers;  // the combo's entries before the PDF entry
  // Browse sets this after the save dialog's own overwrite prompt, so Accept does not ask a second
  // time for that exact path.
  std::string confirmed;              // a file whose replacement the user already accepted
};

// The Session is attached to the dialog window under this property from WM_INITDIALOG until
// WM_NCDESTROY; outside that span SessionOf returns null.
const char kSessionProp[] = "MirtPrintDialog";
Session* SessionOf(HWND h) { return static_cast<Session*>(GetProp(h, kSessionProp)); }

std::string ItemText(HWND h, int id) {
  HWND c = GetDlgItem(h, id);
  // The buffer holds the reported length plus the terminator. The resize at the first NUL keeps
  // only what GetWindowText actually copied.
  std::string text(static_cast<size_t>(GetWindowTextLength(c)) + 1, '\0');
  GetWindowText(c, text.data(), static_cast<int>(text.size()));
  text.resize(text.find('\0'));
  return text;
}

// The PDF entry is added after every printer, so its index equals printers.size(); with 3 printers
// it is index 3. CB_ERR (-1) cast to size_t is also at least that size, so having no selection
// counts as the PDF entry.
bool PdfChosen(HWND h, const Session& s) {
  auto i = static_cast<size_t>(SendDlgItemMessage(h, cmb4, CB_GETCURSEL, 0, 0));
  return i >= s.printers.size();
}

// The file name field and Browse are usable only while the PDF entry is chosen. Init calls this,
// and so does every CBN_SELCHANGE.
void EnableFileName(HWND h, const Session& s) {
  bool pdf = PdfChosen(h, s);
  EnableWindow(GetDlgItem(h, edt4), pdf);
  EnableWindow(GetDlgItem(h, psh2), pdf);
}

void Init(HWND h, Session& s) {
  LPPRINTDLG pd = s.pd;
  s.printers = SystemPrinters();
  // The combo has no CBS_SORT, so entries stay in the order added and combo indexes match
  // s.printers.
  for (const std::string& p : s.printers) SendDlgItemMessage(h, cmb4, CB_ADDSTRING, 0, LPARAM(p.c_str()));
  SendDlgItemMessage(h, cmb4, CB_ADDSTRING, 0, LPARAM(kPdfEntry));
  // The printer named before, else the system's default, else the file.
  std::string wanted = DevNamesDevice(pd->hDevNames);
  if (wanted.empty()) wanted = DefaultSystemPrinter();
  // The search starts on the PDF entry and stays there when no printer has the wanted name. With
  // duplicate names, the last match wins.
  size_t chosen = s.printers.size();
  for (size_t i = 0; i < s.printers.size(); ++i)
    if (s.printers[i] == wanted) chosen = i;
  SendDlgItemMessage(h, cmb4, CB_SETCURSEL, chosen, 0);
  SetDlgItemText(h, edt4, DevNamesOutput(pd->hDevNames).c_str());
  EnableFileName(h, s);

  EnableWindow(GetDlgItem(h, rad2), !(pd->Flags & PD_NOSELECTION));
  bool pages = !(pd->Flags & PD_NOPAGENUMS);
  for (int id : {rad3, edt1, edt2}) EnableWindow(GetDlgItem(h, id), pages);
  // Selection takes precedence over page numbers, which take precedence over All.
  int range = (pd->Flags & PD_SELECTION) ? rad2 : (pd->Flags & PD_PAGENUMS) ? rad3 : rad1;
  CheckRadioButton(h, rad1, rad3, range);
  SetDlgItemInt(h, edt1, pd->nFromPage ? pd->nFromPage : pd->nMinPage, FALSE);
  // Empty fields in the record fall back in turn. For example, nFromPage 3 with nToPage 0 shows 3
  // in both fields; both at 0 show nMinPage.
  SetDlgItemInt(h, edt2, pd->nToPage ? pd->nToPage : pd->nFromPage ? pd->nFromPage : pd->nMinPage, FALSE);
  SetDlgItemInt(h, edt3, pd->nCopies ? pd->nCopies : 1, FALSE);
  // The printer setup chooses the printer only.
  if (pd->Flags & PD_PRINTSETUP) {
    SetWindowText(h, kSetupCaption);
    for (int id : {grp2, rad1, rad2, rad3, stc3, edt1, stc4, edt2, stc5, edt3})
      EnableWindow(GetDlgItem(h, id), FALSE);
  }
}

void Browse(HWND h) {
  // lstrcpyn truncates a longer name to MAX_PATH - 1 characters. An empty folder passes null as
  // the start folder, leaving the choice to the save dialog.
  char file[MAX_PATH] = {};
  lstrcpyn(file, ItemText(h, edt4).c_str(), MAX_PATH);
  std::string folder = plat::DirectoryPart(file);
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = h;
  ofn.lpstrFilter = kPdfFilter;
  ofn.lpstrFile = file;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  ofn.lpstrTitle = "Print to PDF file";
  ofn.lpstrDefExt = "pdf";
  ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
  // On cancel or failure, the field and the confirmed name stay as they were.
  if (!GetSaveFileName(&ofn)) return;
  SetDlgItemText(h, edt4, file);
  if (Session* s = SessionOf(h)) s->confirmed = file;
}

// Says what is wrong, puts the focus on the field and returns false.
bool Refuse(HWND h, int id, const std::string& text) {
  MessageBox(h, text.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
  HWND field = GetDlgItem(h, id);
  SetFocus(field);
  // Selects the whole text, so typing replaces the refused value.
  SendMessage(field, EM_SETSEL, 0, -1);
  return false;
}

// A number in [low, high] from an edit field.
bool Number(HWND h, int id, UINT low, UINT high, UINT* out) {
  BOOL ok = FALSE;
  *out = GetDlgItemInt(h, id, &ok, FALSE);
  return ok && *out >= low && *out <= high;
}

// The dialog's choices into the record; false when one is refused.
bool Accept(HWND h, Session& s) {
  LPPRINTDLG pd = s.pd;
  UINT copies = 0;
  if (!Number(h, edt3, 1, kMaxCopies, &copies))
    return Refuse(h, edt3, "The number of copies must be between 1 and " + std::to_string(kMaxCopies) + ".");
  DWORD range = IsDlgButtonChecked(h, rad2) ? PD_SELECTION : IsDlgButtonChecked(h, rad3) ? PD_PAGENUMS : 0;
  // Unless Pages is chosen, the record's own page numbers are written back unchanged.
  UINT from = pd->nFromPage, to = pd->nToPage;
  if (range == PD_PAGENUMS) {
    // A missing minimum becomes 1 and a missing maximum becomes 0xFFFF, the largest WORD, so the
    // casts when storing keep the value.
    UINT low = pd->nMinPage ? pd->nMinPage : 1, high = pd->nMaxPage ? pd->nMaxPage : 0xFFFF;
    std::string bounds = "The pages must be between " + std::to_string(low) + " and " + std::to_string(high) +
                         ", the first not after the last.";
    if (!Number(h, edt1, low, high, &from)) return Refuse(h, edt1, bounds);
    // The lower bound for the last page is the first page. For example, from 5 to 3 is refused on
    // edt2.
    if (!Number(h, edt2, from, high, &to)) return Refuse(h, edt2, bounds);
  }
  std::string device = PrinterName(), output;
  if (PdfChosen(h, s)) {
    // A relative name is resolved against the home directory: "out.pdf" becomes
    // JoinPath(HomeDir(), "out.pdf").
    output = plat::NormalizeSeparators(ItemText(h, edt4));
    if (output.empty()) return Refuse(h, edt4, "Enter the name of the PDF file.");
    if (!plat::IsAbsolutePath(output)) output = plat::JoinPath(plat::HomeDir(), output);
    std::string folder = plat::DirectoryPart(output);
    if (!plat::DirectoryExists(folder)) return Refuse(h, edt4, "The folder " + folder + " does not exist.");
    if (plat::DirectoryExists(output)) return Refuse(h, edt4, output + " is a folder.");
    // The path is compared after normalizing and joining, so the question is skipped only when
    // that result equals the name Browse recorded. Answering No returns false without moving the
    // focus.
    if (plat::FileExists(output) && output != s.confirmed &&
        MessageBox(h, (output + " already exists.\nDo you want to replace it?").c_str(), kCaption,
                   MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
      return false;
  } else {
    // This branch runs only when PdfChosen is false, so the index is below printers.size().
    device = s.printers[static_cast<size_t>(SendDlgItemMessage(h, cmb4, CB_GETCURSEL, 0, 0))];
  }
  // Both range bits are cleared before the chosen one is set; a range of 0 means All.
  pd->Flags = (pd->Flags & ~(PD_SELECTION | PD_PAGENUMS)) | range;
  pd->nFromPage = static_cast<WORD>(from);
  pd->nToPage = static_cast<WORD>(to);
  pd->nCopies = static_cast<WORD>(copies);
  // The old DEVNAMES is freed before a new one takes its place in the record.
  if (pd->hDevNames) GlobalFree(pd->hDevNames);
  pd->hDevNames = MakeDevNames(device, output);
  return true;
}

// Before WM_INITDIALOG no session is attached, so any WM_COMMAND arriving earlier is ignored.
INT_PTR CALLBACK PrintDialogProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Session* s = SessionOf(h);
  switch (msg) {
    case WM_INITDIALOG:
      // The property is set before Init, so WM_COMMANDs that Init's own field updates cause
      // already find the session.
      SetProp(h, kSessionProp, reinterpret_cast<HANDLE>(lp));
      Init(h, *reinterpret_cast<Session*>(lp));
      return TRUE;
    case WM_COMMAND: {
      if (!s) return FALSE;
      int id = LOWORD(wp);
      if (id == cmb4 && HIWORD(wp) == CBN_SELCHANGE) {
        EnableFileName(h, *s);
        return TRUE;
      }
      // The focus test keeps programmatic changes, such as Init's SetDlgItemInt, from selecting
      // Pages; only typing into the field does.
      if ((id == edt1 || id == edt2) && HIWORD(wp) == EN_CHANGE && GetFocus() == GetDlgItem(h, id)) {
        CheckRadioButton(h, rad1, rad3, rad3);  // typing a page chooses the pages
        return TRUE;
      }
      if (HIWORD(wp) != BN_CLICKED) return FALSE;
      if (id == psh2) {
        Browse(h);
        return TRUE;
      }
      if (id == IDOK) {
        // When Accept refuses, the dialog stays open for correction.
        if (Accept(h, *s)) EndDialog(h, IDOK);
        return TRUE;
      }
      if (id == IDCANCEL) {
        EndDialog(h, IDCANCEL);
        return TRUE;
      }
      return FALSE;
    }
    case WM_NCDESTROY:
      // The session lives on PrintDlg's stack, so the pointer is removed at the window's final
      // message.
      RemoveProp(h, kSessionProp);
      return FALSE;
  }
  return FALSE;
}

// The printer context for the names the dialog chose.
HDC PrinterFor(LPPRINTDLG pd) {
  PrinterSetup setup;
  std::string device = DevNamesDevice(pd->hDevNames);
  // The printer is left unset when the device equals PrinterName(); CreatePrinterDC then makes its
  // own choice. A copy count of 0 becomes 1.
  if (device != PrinterName()) setup.printer = device;
  setup.output = DevNamesOutput(pd->hDevNames);
  setup.copies = pd->nCopies ? pd->nCopies : 1;
  return CreatePrinterDC(setup);
}

}  // namespace
}  // namespace mirt_ui

using namespace mirt_ui;

// With PD_RETURNDEFAULT the record gets device names without any dialog; otherwise a modal dialog
// fills it. Both paths then make a DC when asked.
BOOL PrintDlg(LPPRINTDLG pd) {
  if (!pd) return FALSE;
  if (pd->Flags & PD_RETURNDEFAULT) {
    if (pd->hDevNames || pd->hDevMode) return FALSE;  // must come without settings
    pd->hDevNames = MakeDevNames(PrinterName(), std::string());
  } else {
    Session session;
    session.pd = pd;
    DialogTemplate t = Layout();
    t.style &= ~WS_VISIBLE;
    // The dialog is owned by the top-level window of the given owner.
    HWND owner = pd->hwndOwner ? GetAncestor(pd->hwndOwner, GA_ROOT) : nullptr;
    HWND h =
        CreateDialogFromTemplate(nullptr, t, owner, &PrintDialogProc, reinterpret_cast<LPARAM>(&session));
    if (!h) return FALSE;
    INT_PTR result = RunModalDialog(h, owner);
    // The window may already be gone when the run returns; it is destroyed here only if it still
    // exists, before the session leaves scope.
    if (IsWindow(h)) DestroyWindow(h);
    if (result != IDOK) return FALSE;
  }
  if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) pd->hDC = PrinterFor(pd);
  return TRUE;
}

// Common dialogs answered by tests, by Qt's dialogs for a person, or
// cancelled in a run without display.
#include "platform/ui/commdlg.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/base/winstring.h"
#include "platform/sys/file.h"
#include "platform/sys/msgbox.h"
#include "platform/sys/path.h"
#include "platform/ui/devnames.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/file_dialog_columns.h"
#include "platform/ui/file_names.h"
#include "platform/ui/globalmem.h"
#include "platform/ui/message.h"
#include "platform/ui/modal.h"
#include "platform/ui/person_dialog_impl.h"
#include "platform/ui/print.h"
#include "platform/ui/test_hook.h"
#include "platform/ui/text1252.h"
#include "platform/ui/window.h"

namespace mirt_ui {
namespace {

thread_local DWORD t_error = 0;

// How the test hook shows a file dialog, its file name field (the id of
// the name field of the system's own file dialogs), its list of file types
// and its OK and Cancel buttons, and the field's object name in Qt's dialog.
constexpr char kFileDialogClass[] = "#32770";
constexpr char kFileNameClass[] = "Edit";
constexpr char kFileButtonClass[] = "Button";
constexpr int kFileNameId = 1152;
constexpr char kQtFileNameField[] = "fileNameEdit";
// The list of the folder's files (the area where its rows start), as the
// system's dialogs number theirs, and Qt's two views of it.
constexpr char kFileListClass[] = "SysListView32";
constexpr int kFileListId = 1120;
constexpr const char* kQtFileViews[] = {"listView", "treeView"};
// The "Files of type" list, as the system's dialogs number theirs.
constexpr char kFileTypeClass[] = "ComboBox";
constexpr int kFileTypeId = 1136;
constexpr char kQtFileTypeList[] = "fileTypeCombo";

using PersonAsk = std::function<void(plat::CommonDialogAnswer*)>;

// One answer: scripted, a person's, or cancel without a display.
plat::CommonDialogAnswer Ask(const std::string& kind, const std::string& caption, const PersonAsk& person) {
  plat::CommonDialogAnswer a;
  if (TakeCommonDialogAnswer(kind, caption, &a)) {
  } else if (NoPersonToAsk()) {
    ReportHeadless(kind, caption, "IDCANCEL");
  } else {
    person(&a);
  }
  RecordModal(kind, caption, a.ok ? IDOK : IDCANCEL);
  return a;
}

}  // namespace

// A person pressing Delete in Qt's own file view removes whole folders
// without a way back; the dialogs are read-only views of the disk.
QFileDialog::Options FileDialogOptions() { return QFileDialog::ReadOnly; }

namespace {

// Captions and filter texts are shown as every text outside the source
// editor; names are the file system's bytes.
QString Q(const std::string& s) { return FromShownBytes(s.c_str()); }
QString Q(LPCSTR s) { return s ? FromShownBytes(s) : QString(); }
QString QName(LPCSTR s) { return s ? QtFileName(s) : QString(); }

// "text\0pattern\0..." as Qt filters "text (pattern)".
QStringList QtFilters(LPCSTR filter) {
  QStringList out;
  if (!filter) return out;
  for (const char* p = filter; *p;) {
    std::string text = p;
    p += text.size() + 1;
    std::string pattern = p;
    p += pattern.size() + (pattern.empty() ? 0 : 1);
    std::string patterns = pattern;
    for (char& c : patterns)
      if (c == ';') c = ' ';
    out << Q(text) + " (" + Q(patterns) + ")";
    if (pattern.empty()) break;
  }
  return out;
}

std::string FileNameOf(const std::string& path) { return plat::FileNamePart(path); }

bool HasExtension(const std::string& path) { return FileNameOf(path).find('.') != std::string::npos; }

std::string Absolute(const std::string& p, LPCSTR initialDir) {
  std::string n = plat::NormalizeSeparators(p);
  if (!n.empty() && n[0] == '/') return n;
  std::string base =
      initialDir && *initialDir ? plat::NormalizeSeparators(initialDir) : plat::AbsolutePath(".");
  return plat::JoinPath(base, n);
}

// Qt's file dialog, except that a choice of several entries that holds
// folders as well as files gives the files: Qt's own would open the first
// folder instead and forget the choice. A lone folder still opens.
class ChoosingFileDialog : public QFileDialog {
 public:
  using QFileDialog::QFileDialog;
  void accept() override {
    const QStringList selected = selectedFiles();
    if (fileMode() == QFileDialog::ExistingFiles && selected.size() > 1) {
      QStringList files;
      for (const QString& f : selected)
        if (!QFileInfo(f).isDir()) files << f;
      if (!files.isEmpty() && files.size() < selected.size()) {
        m_chosen = files;
        QDialog::accept();
        return;
      }
    }
    m_chosen = selected;
    QFileDialog::accept();
  }
  // The entries the person chose, as accepted.
  const QStringList& Chosen() const { return m_chosen; }

 private:
  QStringList m_chosen;
};

bool FillFileResult(LPOPENFILENAME ofn, const std::vector<std::string>& paths) {
  std::string buf;
  WORD offset = 0, ext = 0;
  if (paths.size() > 1 && (ofn->Flags & OFN_ALLOWMULTISELECT)) {
    std::string dir = plat::DirectoryPart(paths[0]);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    buf = dir;
    buf.push_back('\0');
    offset = static_cast<WORD>(buf.size());
    for (const std::string& p : paths) {
      buf += FileNameOf(p);
      buf.push_back('\0');
    }
  } else {
    buf = paths[0];
    std::string name = FileNameOf(buf);
    offset = static_cast<WORD>(buf.size() - name.size());
    size_t dot = name.rfind('.');
    ext = static_cast<WORD>(dot == std::string::npos ? buf.size() : offset + dot + 1);
  }
  buf.push_back('\0');
  if (!ofn->lpstrFile || buf.size() > ofn->nMaxFile) {
    if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
      WORD need = static_cast<WORD>(std::min<size_t>(buf.size(), 0xFFFF));
      memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    t_error = FNERR_BUFFERTOOSMALL;
    return false;
  }
  memcpy(ofn->lpstrFile, buf.data(), buf.size());
  ofn->nFileOffset = offset;
  ofn->nFileExtension = ext;
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle)
    lstrcpyn(ofn->lpstrFileTitle, FileNameOf(paths[0]).c_str(), static_cast<int>(ofn->nMaxFileTitle));
  std::string e = ext < buf.size() ? std::string(buf.c_str() + ext) : std::string();
  if (ofn->lpstrDefExt && lstrcmpi(e.c_str(), ofn->lpstrDefExt) != 0)
    ofn->Flags |= OFN_EXTENSIONDIFFERENT;
  else
    ofn->Flags &= ~OFN_EXTENSIONDIFFERENT;
  return true;
}

// The checks a file dialog makes before it accepts names; false sends
// the user back to the dialog.
bool Acceptable(LPOPENFILENAME ofn, bool save, const std::string& caption,
                const std::vector<std::string>& paths) {
  for (const std::string& p : paths) {
    bool exists = plat::FileExists(p);
    if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !exists) {
      std::string text = FileNameOf(p) + "\nFile not found.\nPlease verify the correct file name was given.";
      MessageBox(ofn->hwndOwner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if ((ofn->Flags & OFN_PATHMUSTEXIST) && !plat::DirectoryExists(plat::DirectoryPart(p))) {
      std::string text = p + "\nPath does not exist.\nPlease verify the correct path was given.";
      MessageBox(ofn->hwndOwner, text.c_str(), caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
      return false;
    }
    if (save && (ofn->Flags & OFN_OVERWRITEPROMPT) && exists) {
      std::string text = p + " already exists.\nDo you want to replace it?";
      if (MessageBox(ofn->hwndOwner, text.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION) != IDYES)
        return false;
    }
  }
  return true;
}

BOOL FileDialog(LPOPENFILENAME ofn, bool save) {
  t_error = 0;
  if (!ofn) return FALSE;
  std::string caption = ofn->lpstrTitle ? ofn->lpstrTitle : save ? "Save As" : "Open";
  std::string initial = plat::TextInBuffer(ofn->lpstrFile, ofn->nMaxFile);
  PersonAsk person = [&](plat::CommonDialogAnswer* a) {
    ChoosingFileDialog d(nullptr, Q(caption), QName(ofn->lpstrInitialDir));
    d.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    d.setFileMode(save                                  ? QFileDialog::AnyFile
                  : (ofn->Flags & OFN_ALLOWMULTISELECT) ? QFileDialog::ExistingFiles
                                                        : QFileDialog::ExistingFile);
    // Qt's own dialog, on the layer's queue, seen by the test hook as a
    // dialog with its file name field.
    // Each filter shows the program's text alone, as the program wrote it:
    // the toolkit's "(pattern)" after it would repeat what the text says.
    d.setOptions(FileDialogOptions() | QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog |
                 QFileDialog::HideNameFilterDetails);
    QStringList filters = QtFilters(ofn->lpstrFilter);
    if (!filters.isEmpty()) {
      d.setNameFilters(filters);
      int i = static_cast<int>(ofn->nFilterIndex) - 1;
      if (i >= 0 && i < filters.size()) d.selectNameFilter(filters[i]);
    }
    if (!initial.empty() && initial.find_first_of("*?") == std::string::npos)
      d.selectFile(QtFileName(initial));
    FitFileDialogColumns(d);
    ShowInTestState(&d, kFileDialogClass, 0);
    if (auto* name = d.findChild<QLineEdit*>(kQtFileNameField))
      ShowInTestState(name, kFileNameClass, kFileNameId);
    for (const char* view : kQtFileViews)
      if (auto* v = d.findChild<QAbstractItemView*>(view))
        ShowInTestState(v->viewport(), kFileListClass, kFileListId);
    if (auto* types = d.findChild<QWidget*>(kQtFileTypeList))
      ShowInTestState(types, kFileTypeClass, kFileTypeId);
    if (auto* buttons = d.findChild<QDialogButtonBox*>())
      for (QAbstractButton* b : buttons->buttons()) {
        const QDialogButtonBox::ButtonRole role = buttons->buttonRole(b);
        if (role == QDialogButtonBox::AcceptRole || role == QDialogButtonBox::RejectRole)
          ShowInTestState(b, kFileButtonClass, role == QDialogButtonBox::AcceptRole ? IDOK : IDCANCEL);
      }
    if (!RunPersonDialog(d)) return;
    a->ok = true;
    for (const QString& f : d.Chosen()) a->values.push_back(FileSystemName(f));
    a->number = static_cast<int>(filters.indexOf(d.selectedNameFilter())) + 1;
  };
  for (;;) {
    plat::CommonDialogAnswer a = Ask(save ? "save" : "open", caption, person);
    if (!a.ok || a.values.empty()) return FALSE;
    std::vector<std::string> paths;
    for (std::string p : a.values) {
      p = Absolute(p, ofn->lpstrInitialDir);
      if (ofn->lpstrDefExt && *ofn->lpstrDefExt && !HasExtension(p)) p += std::string(".") + ofn->lpstrDefExt;
      paths.push_back(p);
    }
    if (!Acceptable(ofn, save, caption, paths)) continue;
    if (a.number > 0) ofn->nFilterIndex = static_cast<DWORD>(a.number);
    return FillFileResult(ofn, paths) ? TRUE : FALSE;
  }
}

std::mutex g_pidlMutex;
std::set<std::string*>& Pidls() {
  static auto* s = new std::set<std::string*>;
  return *s;
}

}  // namespace
}  // namespace mirt_ui

using namespace mirt_ui;

DWORD CommDlgExtendedError() { return t_error; }
BOOL GetOpenFileName(LPOPENFILENAME ofn) { return FileDialog(ofn, false); }
BOOL GetSaveFileName(LPOPENFILENAME ofn) { return FileDialog(ofn, true); }

short GetFileTitle(LPCSTR file, LPSTR buf, WORD size) {
  if (!file) return -1;
  std::string name = plat::FileNamePart(file);
  if (!buf || size < name.size() + 1) return static_cast<short>(name.size() + 1);
  lstrcpyn(buf, name.c_str(), size);
  return 0;
}

namespace {

constexpr char kBrowseStartClass[] = "MirtBrowseStart";
constexpr char kBrowseStartProp[] = "MirtBrowseStart";

// The window a folder dialog's callback is given: it keeps the folder
// that BFFM_SETSELECTION names.
LRESULT CALLBACK BrowseStartProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == BFFM_SETSELECTION && lp) {
    if (auto* start = static_cast<std::string*>(GetProp(h, kBrowseStartProp)))
      *start = reinterpret_cast<const char*>(lp);
    return TRUE;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// The folder the callback of `bi` asks the dialog to start at ("" when none).
std::string BrowseStartFolder(LPBROWSEINFO bi) {
  if (!bi->lpfn) return std::string();
  static const bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = &BrowseStartProc;
    wc.lpszClassName = kBrowseStartClass;
    return RegisterClass(&wc) != 0;
  }();
  if (!registered) return std::string();
  std::string start;
  HWND h = CreateWindow(kBrowseStartClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
  if (!h) return std::string();
  SetProp(h, kBrowseStartProp, &start);
  bi->lpfn(h, BFFM_INITIALIZED, 0, bi->lParam);
  RemoveProp(h, kBrowseStartProp);
  DestroyWindow(h);
  return start;
}

// `folder`, or its nearest parent that exists ("" when none does).
std::string NearestExistingFolder(std::string folder) {
  folder = plat::NormalizeSeparators(folder);
  while (!folder.empty() && !plat::DirectoryExists(folder)) {
    std::string parent = plat::DirectoryPart(folder);
    if (parent == folder) return std::string();
    folder = parent;
  }
  return folder;
}

}  // namespace

LPITEMIDLIST SHBrowseForFolder(LPBROWSEINFO bi) {
  if (!bi) return nullptr;
  std::string caption = bi->lpszTitle ? bi->lpszTitle : "Browse for Folder";
  const std::string start = NearestExistingFolder(BrowseStartFolder(bi));
  plat::CommonDialogAnswer a = Ask("folder", caption, [&](plat::CommonDialogAnswer* out) {
    QFileDialog d(nullptr, Q(caption), QName(start.c_str()));
    d.setFileMode(QFileDialog::Directory);
    d.setOptions(FileDialogOptions() | QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    FitFileDialogColumns(d);
    ShowInTestState(&d, kFileDialogClass, 0);
    if (!RunPersonDialog(d) || d.selectedFiles().isEmpty()) return;
    out->ok = true;
    out->values.push_back(FileSystemName(d.selectedFiles().first()));
  });
  if (!a.ok || a.values.empty()) return nullptr;
  auto* path = new std::string(plat::NormalizeSeparators(a.values[0]));
  if (bi->pszDisplayName) lstrcpyn(bi->pszDisplayName, plat::FileNamePart(*path).c_str(), MAX_PATH);
  std::lock_guard<std::mutex> lock(g_pidlMutex);
  Pidls().insert(path);
  return reinterpret_cast<LPITEMIDLIST>(path);
}

int CALLBACK plat::BrowseFromFolderParam(HWND h, UINT msg, LPARAM, LPARAM data) {
  if (msg == BFFM_INITIALIZED && data) SendMessage(h, BFFM_SETSELECTION, TRUE, data);
  return 0;
}

BOOL SHGetPathFromIDList(LPCITEMIDLIST pidl, LPSTR out) {
  std::lock_guard<std::mutex> lock(g_pidlMutex);
  auto* p = reinterpret_cast<std::string*>(const_cast<struct _ITEMIDLIST*>(pidl));
  if (!out || !Pidls().count(p)) return FALSE;
  lstrcpyn(out, p->c_str(), MAX_PATH);
  return TRUE;
}

void CoTaskMemFree(void* pv) {
  if (!pv) return;
  std::lock_guard<std::mutex> lock(g_pidlMutex);
  auto* p = static_cast<std::string*>(pv);
  if (Pidls().erase(p))
    delete p;
  else
    free(pv);
}

BOOL ChooseColor(LPCHOOSECOLOR cc) {
  if (!cc) return FALSE;
  plat::CommonDialogAnswer a = Ask("color", "Color", [&](plat::CommonDialogAnswer* out) {
    COLORREF c = cc->rgbResult;
    QColorDialog d(QColor(GetRValue(c), GetGValue(c), GetBValue(c)));
    if (!RunPersonDialog(d)) return;
    const QColor q = d.selectedColor();
    if (!q.isValid()) return;
    out->ok = true;
    out->color = RGB(q.red(), q.green(), q.blue());
  });
  if (!a.ok) return FALSE;
  cc->rgbResult = a.color;
  return TRUE;
}

BOOL ChooseFont(LPCHOOSEFONT cf) {
  if (!cf || !cf->lpLogFont) return FALSE;
  plat::CommonDialogAnswer a = Ask("font", "Font", [&](plat::CommonDialogAnswer* out) {
    QFont initial(Q(cf->lpLogFont->lfFaceName));
    if (cf->iPointSize > 0) initial.setPointSize(cf->iPointSize / 10);
    QFontDialog d(initial);
    if (!RunPersonDialog(d)) return;
    const QFont f = d.selectedFont();
    out->ok = true;
    out->values.push_back(To1252(f.family()));
    out->number = f.pointSize();
  });
  if (!a.ok) return FALSE;
  int points = a.number > 0 ? a.number : 10;
  if ((cf->Flags & CF_LIMITSIZE) && (points < cf->nSizeMin || points > cf->nSizeMax)) return FALSE;
  if (!a.values.empty()) lstrcpyn(cf->lpLogFont->lfFaceName, a.values[0].c_str(), LF_FACESIZE);
  int dpi = cf->hDC ? GetDeviceCaps(cf->hDC, LOGPIXELSY) : 96;
  cf->lpLogFont->lfHeight = -MulDiv(points, dpi, 72);
  cf->iPointSize = points * 10;
  if (cf->Flags & CF_EFFECTS) cf->rgbColors = a.color;
  return TRUE;
}

BOOL PageSetupDlg(LPPAGESETUPDLG psd) {
  if (!psd) return FALSE;
  if (!(psd->Flags & PSD_RETURNDEFAULT)) {
    plat::CommonDialogAnswer a =
        Ask("pagesetup", "Page Setup", [&](plat::CommonDialogAnswer* out) { out->ok = true; });
    if (!a.ok) return FALSE;
  }
  bool metric = psd->Flags & PSD_INHUNDREDTHSOFMILLIMETERS;
  psd->ptPaperSize = metric ? POINT{21000, 29700} : POINT{8268, 11693};
  if (!(psd->Flags & PSD_MARGINS)) {
    LONG m = metric ? 2500 : 1000;
    psd->rtMargin = RECT{m, m, m, m};
  }
  if (!psd->hDevNames) psd->hDevNames = MakeDevNames(PrinterName(), std::string());
  return TRUE;
}

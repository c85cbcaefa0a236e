/*
 * Implements the project settings dialog. The constructor turns the plug-in's page table into page
 * objects, one slot per table entry in table order, with null slots for board pages that are left
 * out. LoadSettings fills the pages from the record and keeps each option string as it was read.
 * WriteSettings later passes each read string through EditOptionString, so that only the user's
 * changes replace switches; a string that was not read is composed anew. OnInitDialog builds the
 * tree, whose item data is the index into m_pages and m_tables.pages, and creates each page window
 * inside the page area. Selection changes hide the old page and show the new one.
 */
#include "plugins/common/settings_tree_dialog.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/resources.h"
#include "plugins/common/option_edit.h"

namespace {
constexpr int kTreeControl = 1000;
constexpr int kPageArea = 1001;
constexpr int kSetAsDefaultButton = 3;
constexpr int kOpenBranchIcon = 132;
constexpr int kClosedBranchIcon = 133;
constexpr int kPageIcon = 169;
// These image list indices follow the order in which OnInitDialog adds the icons: open branch,
// closed branch, page.
constexpr int kImageOpenBranch = 0;
constexpr int kImageClosedBranch = 1;
constexpr int kImagePage = 2;
constexpr UINT kImageListFlags = 9;  // 8-bit colour with a mask
// The page area inside the group box 1001.
constexpr RECT kPageAreaInset = {5, 12, 5, 5};

// Only option pages read option strings, so an entry of another kind never matches, whatever its
// reads field holds.
bool ReadsString(const PageEntry& e, OptionString which) {
  return e.kind == PageKind::kOption && e.reads == which;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsTreeDialog, CDialog)
ON_NOTIFY(TVN_SELCHANGING, 1000, OnSelChangingTree)
ON_NOTIFY(TVN_SELCHANGED, 1000, OnSelChangedTree)
ON_NOTIFY(TVN_ITEMEXPANDED, 1000, OnItemExpandedTree)
ON_CONTROL(BN_CLICKED, 3, OnSetAsDefault)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CSettingsTreeDialog::CSettingsTreeDialog(const PluginTables& table, BoardPages boardPages, CWnd* parent)
    : CDialog(IDD, parent),
      m_tables(table),
      m_tools(table.pascal),
      m_directories(table.pascal, table.includePrefix) {
  // With board pages left out, m_general and m_connection stay null and their slots in m_pages
  // below are null too, so m_pages still has one slot per table entry.
  if (boardPages == BoardPages::kShown) {
    m_general = std::make_unique<CGeneralDialog>();
    m_connection = std::make_unique<CConnectionDialog>();
  }
  for (const PageEntry& e : table.pages) {
    switch (e.kind) {
      case PageKind::kGeneral:
        m_pages.push_back(m_general.get());
        break;
      case PageKind::kConnection:
        m_pages.push_back(m_connection.get());
        break;
      case PageKind::kTools:
        m_pages.push_back(&m_tools);
        break;
      case PageKind::kDirectories:
        m_pages.push_back(&m_directories);
        break;
      case PageKind::kOption:
        // m_options owns each option page, and m_pages only points to it.
        m_options.push_back(std::make_unique<COptionPage>(e));
        m_pages.push_back(m_options.back().get());
        break;
    }
  }
}

CSettingsTreeDialog::~CSettingsTreeDialog() = default;

// This is a linear search by template id; it returns null when no option page has that id, and
// ComposeFlags skips such ids.
COptionPage* CSettingsTreeDialog::OptionPage(int templateId) const {
  for (const auto& p : m_options)
    if (p->Entry().templateId == templateId) return p.get();
  return nullptr;
}

void CSettingsTreeDialog::LoadSettings(const ProjectSettingsData& d) {
  // m_general stands for both board pages, since the constructor creates both of them or neither.
  if (m_general) {
    m_general->SetBoard(d.cardClass, d.cardNumber);
    if (d.insFile) m_general->SetInsFile(d.insFile);
    if (d.exeFile) m_general->SetExeFile(d.exeFile);
    m_connection->SetCardInterface(d.cardInterface);
    m_connection->SetPcPort(d.pcPort);
    m_connection->SetBaudRate(d.baudRate);
    m_connection->SetDebuggeeNum(d.debuggeeNum);
    m_connection->SetKernelNum(d.kernelNum);
    if (d.kernelDir) m_connection->SetKernelPath(d.kernelDir);
  }
  // Unit folders and the Pascal compiler are taken only when the plug-in shows them; otherwise
  // WriteSettings also leaves those record fields untouched.
  const bool pascal = m_tables.pascal == PascalFields::kShown;
  if (d.incDirs) m_directories.m_includes = d.incDirs;
  if (d.libDirs) m_directories.m_libraries = d.libDirs;
  if (pascal && d.unitDirs) m_directories.m_units = d.unitDirs;
  if (d.toolDir) m_tools.m_toolDir = d.toolDir;
  if (d.makeCommand) m_tools.m_makeCommand = d.makeCommand;
  if (d.compiler) m_tools.m_compiler = d.compiler;
  if (d.assembler) m_tools.m_assembler = d.assembler;
  if (d.linker) m_tools.m_linker = d.linker;
  if (d.objSuffix) m_tools.m_objSuffix = d.objSuffix;
  if (pascal && d.pascalCompiler) m_tools.m_pascalCompiler = d.pascalCompiler;
  const std::pair<OptionString, const char*> strings[] = {
      {OptionString::kCompiler, d.cFlags},
      {OptionString::kAssembler, d.asmFlags},
      {OptionString::kLinker, d.linkFlags},
  };
  for (const auto& [which, text] : strings) {
    if (!text) continue;
    // This relies on m_directories.m_includes having been set above, because the switches to cut
    // are built from those folders. The untouched text goes into m_stored for EditedFlags; a null
    // text leaves m_stored empty, so that string is composed anew.
    const CString options = WithoutIncludeSwitches(which, text);
    for (const auto& page : m_options)
      if (ReadsString(page->Entry(), which)) page->ParseOptions(options);
    m_stored[static_cast<int>(which)] = text;
  }
  // The decision comes from the record's compiler field as loaded, not from the Tools page.
  if (BuildsOnThisMachine(m_tables, d.compiler))
    for (const auto& page : m_options) page->WithholdBoardOnlyControls();
  // The folders as loaded are kept, so that EditedFlags can tell which include folders the user
  // changed.
  m_includesRead = m_directories.m_includes.str();
}

// Any value other than compiler or assembler selects the linker recipe.
const FlagsRecipe& CSettingsTreeDialog::RecipeOf(OptionString which) const {
  return which == OptionString::kCompiler    ? m_tables.cFlags
         : which == OptionString::kAssembler ? m_tables.asmFlags
                                             : m_tables.linkFlags;
}

// The include switches of the folders as written before (folder names may
// hold blanks or look like switches) belong to the Directories page: the
// option pages do not read them and they are not unknown words.
CString CSettingsTreeDialog::WithoutIncludeSwitches(OptionString which, const char* options) const {
  CString all = options;
  if (RecipeOf(which).includes == IncludeSwitches::kNo) return all;
  // Both forms the Directories page builds are tried, kQuoted first. Only the first match found is
  // removed, and only once.
  for (auto words : {CDirectoryDialog::IncludeWords::kQuoted, CDirectoryDialog::IncludeWords::kAsTyped}) {
    const CString includes = m_directories.BuildIncludeOptions(words);
    // An empty include text is not searched for, so nothing is cut. For example, a stored "-c " +
    // includes + "-O2" becomes "-c -O2".
    int at = includes.IsEmpty() ? -1 : all.Find(includes);
    if (at >= 0) return all.Left(at) + all.Mid(at + includes.GetLength());
  }
  return all;
}

CString CSettingsTreeDialog::ComposeFlags(const FlagsRecipe& recipe) {
  CString out = recipe.start;
  // Page texts are appended with no separator added here.
  if (recipe.includes == IncludeSwitches::kYes) out += m_directories.BuildIncludeOptions();
  for (int id : recipe.pages)
    if (COptionPage* page = OptionPage(id)) out += page->BuildOptions();
  return out;
}

// A string that was read goes back as stored, with only what the user
// changed on its pages and in the include folders changed in it.
CString CSettingsTreeDialog::EditedFlags(const FlagsRecipe& recipe, OptionString which) {
  // m_stored is indexed by the OptionString value; an empty optional means the record had no text
  // for this string when it was loaded.
  const std::optional<std::string>& stored = m_stored[static_cast<int>(which)];
  if (!stored) return ComposeFlags(recipe);
  // There is one edit per page that read this string, pairing its values as read with its current
  // values and its window handle.
  std::vector<OptionPageEdit> edits;
  for (const auto& page : m_options)
    if (ReadsString(page->Entry(), which))
      edits.push_back({page->Entry().table, &page->ReadValues(), &page->Values(), page->GetSafeHwnd()});
  // Include changes are judged between the folders as loaded and those on the Directories page
  // now; the recipe decides whether they are passed at all.
  const IncludeEdit includes = {m_tables.includePrefix, m_includesRead, m_directories.m_includes.str()};
  const bool withIncludes = recipe.includes == IncludeSwitches::kYes;
  return CString(EditOptionString(*stored, edits, withIncludes ? &includes : nullptr).c_str());
}

void CSettingsTreeDialog::WriteSettings(ProjectSettingsData* d) {
  if (!d) return;
  // Board fields are written only when the board pages exist, so with them left out the record
  // keeps its board values.
  if (m_general) {
    m_general->GetBoard(d->cardClass, d->cardNumber, d->cardType);
    d->cardInterface = m_connection->GetCardInterface();
    d->pcPort = m_connection->GetPcPort();
    d->baudRate = m_connection->GetBaudRate();
    d->debuggeeNum = m_connection->GetDebuggeeNum();
    d->kernelNum = m_connection->GetKernelNum();
    CopySettingText(d->kernelDir, m_connection->GetKernelPath());
    CopySettingText(d->insFile, m_general->InsFile());
    CopySettingText(d->exeFile, m_general->ExeFile());
  }
  const bool pascal = m_tables.pascal == PascalFields::kShown;
  CopySettingText(d->incDirs, m_directories.m_includes);
  CopySettingText(d->libDirs, m_directories.m_libraries);
  if (pascal) CopySettingText(d->unitDirs, m_directories.m_units);
  CopySettingText(d->toolDir, m_tools.m_toolDir);
  CopySettingText(d->makeCommand, m_tools.m_makeCommand);
  CopySettingText(d->compiler, m_tools.m_compiler);
  CopySettingText(d->assembler, m_tools.m_assembler);
  CopySettingText(d->linker, m_tools.m_linker);
  if (pascal) CopySettingText(d->pascalCompiler, m_tools.m_pascalCompiler);
  CopySettingText(d->objSuffix, m_tools.m_objSuffix);
  // Each option string comes from the pages' current values, either edited into the stored string
  // or composed anew.
  CopySettingText(d->cFlags, EditedFlags(m_tables.cFlags, OptionString::kCompiler));
  CopySettingText(d->asmFlags, EditedFlags(m_tables.asmFlags, OptionString::kAssembler));
  CopySettingText(d->linkFlags, EditedFlags(m_tables.linkFlags, OptionString::kLinker));
}

void CSettingsTreeDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kTreeControl, m_tree);
}

BOOL CSettingsTreeDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The image list is owned here and released in OnDestroy.
  m_images = std::make_unique<CImageList>();
  m_images->Create(16, 16, kImageListFlags, 2, 0);
  for (int icon : {kOpenBranchIcon, kClosedBranchIcon, kPageIcon})
    m_images->Add(LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(icon)));
  m_tree.SetImageList(m_images.get(), TVSIL_NORMAL);
  // The tree is built before the page windows exist, and m_initialized is set only after both
  // steps, so the handlers ignore notifications sent while items are inserted.
  BuildTree();
  CreatePages();
  m_initialized = 1;
  // The first item is chosen, so that its page is the one shown.
  m_tree.SelectItem(m_tree.GetRootItem());
  return TRUE;
}

void CSettingsTreeDialog::BuildTree() {
  // branch holds the last level-0 item. A level-1 entry goes under it, or at the root when no
  // level-0 item came before.
  HTREEITEM branch = TVI_ROOT;
  m_items.assign(m_pages.size(), nullptr);
  for (size_t i = 0; i < m_pages.size(); ++i) {
    // Left-out board pages get no tree item and keep a null in m_items.
    if (!m_pages[i]) continue;
    const PageEntry& e = m_tables.pages[i];
    const int image = e.node == TreeNode::kBranch ? kImageClosedBranch : kImagePage;
    HTREEITEM parent = e.level == 0 ? TVI_ROOT : branch;
    // The item's lParam is the page index, which ShowItemPage reads back.
    HTREEITEM item = m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, e.title,
                                       image, image, 0, 0, static_cast<LPARAM>(i), parent, TVI_LAST);
    if (e.level == 0) branch = item;
    m_items[i] = item;
  }
}

// The group box's rectangle, in dialog coordinates, is shrunk by kPageAreaInset and given to every
// page. For example, a box at (10,10)-(310,210) gives (15,22)-(305,205).
void CSettingsTreeDialog::CreatePages() {
  CRect area;
  GetDlgItem(kPageArea)->GetWindowRect(&area);
  ScreenToClient(&area);
  area.left += kPageAreaInset.left;
  area.top += kPageAreaInset.top;
  area.right -= kPageAreaInset.right;
  area.bottom -= kPageAreaInset.bottom;
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (!m_pages[i]) continue;
    // Each page is created from its entry's template id as a child of this dialog.
    m_pages[i]->Create(static_cast<UINT>(m_tables.pages[i].templateId), this);
    m_pages[i]->MoveWindow(&area);
  }
}

void CSettingsTreeDialog::ShowItemPage(HTREEITEM item, int show) {
  if (!item) return;
  // The index bound, a null page and a page with no window are all checked, so such items are
  // ignored.
  size_t index = static_cast<size_t>(m_tree.GetItemData(item));
  if (index < m_pages.size() && m_pages[index] && m_pages[index]->m_hWnd) m_pages[index]->ShowWindow(show);
}

void CSettingsTreeDialog::OnSelChangingTree(NMHDR*, LRESULT* pResult) {
  // The page of the item that is still selected is hidden first; OnSelChangedTree then shows the
  // new one.
  if (m_initialized) ShowItemPage(m_tree.GetSelectedItem(), SW_HIDE);
  *pResult = 0;
}

void CSettingsTreeDialog::OnSelChangedTree(NMHDR*, LRESULT* pResult) {
  if (m_initialized) ShowItemPage(m_tree.GetSelectedItem(), SW_SHOW);
  *pResult = 0;
}

void CSettingsTreeDialog::OnItemExpandedTree(NMHDR* pNMHDR, LRESULT* pResult) {
  if (m_initialized) {
    auto* tv = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    // A collapse shows the closed-branch image, and any other expand action shows the open one.
    const int image = (tv->action & TVE_COLLAPSE) ? kImageClosedBranch : kImageOpenBranch;
    m_tree.SetItemImage(tv->itemNew.hItem, image, image);
  }
  *pResult = 0;
}

void CSettingsTreeDialog::SelectPage(size_t index) {
  if (index < m_items.size() && m_items[index]) m_tree.SelectItem(m_items[index]);
}

// Every page's values are checked before the dialog closes: a page that
// refuses a value is shown with its message, and the dialog stays open.
void CSettingsTreeDialog::OnOK() {
  // Pages are checked in tree order, and the first refusal ends the loop, so later pages are not
  // checked until the next OK.
  for (size_t i = 0; i < m_pages.size(); ++i) {
    if (!m_pages[i] || !m_pages[i]->m_hWnd) continue;
    if (!m_pages[i]->UpdateData(TRUE)) {
      SelectPage(i);
      return;
    }
  }
  CDialog::OnOK();
}

void CSettingsTreeDialog::OnSetAsDefault() {
  // Every created page is pulled whatever UpdateData returns, and then the defaults record is
  // written.
  for (CPropertyPage* page : m_pages)
    if (page && page->m_hWnd) page->UpdateData(TRUE);
  m_setAsDefault = 1;
  // WriteSettings returns at once when the record is null.
  WriteSettings(m_defaults);
}

void CSettingsTreeDialog::OnDestroy() {
  CDialog::OnDestroy();
  // The image list is released after the window is destroyed.
  m_images.reset();
}

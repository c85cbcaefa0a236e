/*
 * Shows the board family's task table as a tree and the details of the selected node as list
 * lines, and lets the user change one byte of a task's parameter or data area. FillTree reads the
 * program table and adds one item per listed task, each with four children. Each item's data
 * encodes its kind and task number in a range of kTaskItemSpan. Selecting a node decodes that data
 * and has family_ fill infoLines, which ShowLines copies into the list with each line's byte index
 * as item data. Double-clicking a line edits that byte through CChangeTaskParameterDialog, writes
 * it back and refreshes.
 */
#include "a_qjx/task_dialog.h"

#include <cstring>

#include "platform/afx/afxres.h"
#include "platform/ui/resources.h"
#include "ytn1/address_conversion.h"
#include "ytn1/prompt.h"
#include "ytn1/ytn1.h"

namespace {

constexpr UINT kTaskTemplate = 131, kChangeTaskParameterTemplate = 171;
constexpr int kTaskCount = 1080, kTaskTree = 1088, kTaskLines = 1148, kTaskUpdate = 1106, kTaskValue = 1149;
constexpr int kTaskValueDigits = 2;
// Highest task number FillTree visits. It stays below kTaskItemSpan, so base + task never reaches
// the next kind's range: 1000 + 1023 = 2023 < 3000.
constexpr WORD kTaskLast = 1023;
// Preallocation hint for the list (item count and bytes), sent once before any lines are added.
constexpr int kTaskLineStorage = 3000, kTaskLineBytes = 65000;
constexpr int kTaskTabStops[2] = {120, 200};

// Item data of the tree: the root is 0, the other items are their task
// number plus the base of their kind.
enum TaskItemBase : DWORD_PTR {
  kTaskItemTask = 1000,
  kTaskItemPdt = 3000,
  kTaskItemTdt = 5000,
  kTaskItemParameter = 7000,
  kTaskItemData = 9000,
};
// Each kind owns the half-open range [base, base + 1025). Bases lie 2000 apart, so neighbouring
// ranges never overlap.
constexpr DWORD_PTR kTaskItemSpan = 1025;

// Images of the tree: 0 root, 1 to 4 the task types TI, NI, II, DI,
// 5 PDT, 6 TDT, 7 parameter area, 8 data area; from the icon resources
// below, in image order. The list holds 20 images, the others show 133.
constexpr int kTaskImageCount = 20, kTaskImageGrow = 20, kTaskImageSize = 16;
constexpr WORD kTaskDefaultIcon = 133;
constexpr WORD kTaskImageIcons[9] = {136, 141, 133, 134, 135, 137, 138, 140, 139};
constexpr int kTaskImageRoot = 0, kTaskImagePdt = 5, kTaskImageTdt = 6, kTaskImageParameter = 7,
              kTaskImageData = 8, kTaskImageUntyped = 2;

struct TaskTypeImage {
  const char* type;
  int image;
};
// Lookup table for TaskTypeImageOf; a type text must match exactly, case included.
constexpr TaskTypeImage kTaskTypeImages[] = {{"TI", 1}, {"NI", 2}, {"II", 3}, {"DI", 4}};

// The children of a task item, in order.
struct TaskChild {
  const char* text;
  int image;
  TaskItemBase base;
};
constexpr TaskChild kTaskChildren[] = {{"PDT", kTaskImagePdt, kTaskItemPdt},
                                       {"TDT", kTaskImageTdt, kTaskItemTdt},
                                       {"Parameter", kTaskImageParameter, kTaskItemParameter},
                                       {"Data", kTaskImageData, kTaskItemData}};

// The image of a task type; `previous` for an empty or unknown type.
int TaskTypeImageOf(const CString& type, int previous) {
  // An empty type matches no entry, so the caller's previous image carries over.
  for (const TaskTypeImage& entry : kTaskTypeImages)
    if (std::strcmp(type, entry.type) == 0) return entry.image;
  return previous;
}

bool InTaskItemRange(DWORD_PTR data, TaskItemBase base) {
  // For kTaskItemPdt the data 3000 to 4024 match; 4025 does not.
  return data >= base && data < base + kTaskItemSpan;
}

HTREEITEM InsertTaskItem(CTreeCtrl& tree, const char* text, int image, DWORD_PTR data, HTREEITEM parent) {
  // The image and the selected image are the same, so an item keeps its icon when selected;
  // TVI_LAST keeps insertion order.
  HTREEITEM item = tree.InsertItem(text, image, image, parent, TVI_LAST);
  tree.SetItemData(item, data);
  return item;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTaskDialog, CModelessToolDialog)
ON_CONTROL(BN_CLICKED, kTaskUpdate, OnUpdate)
ON_NOTIFY(TVN_SELCHANGED, kTaskTree, OnTreeSelection)
ON_NOTIFY(NM_DBLCLK, kTaskTree, OnTreeSelection)
ON_NOTIFY(NM_CLICK, kTaskTree, OnTreeClick)
ON_CONTROL(LBN_DBLCLK, kTaskLines, OnLineDoubleClick)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CTaskDialog::CTaskDialog(CBoardFamily& family)
    : CModelessToolDialog(kTaskTemplate, ToolWindow::Task, family) {}

void CTaskDialog::DoDataExchange(CDataExchange* dx) {
  CModelessToolDialog::DoDataExchange(dx);
  // Binds lines_ and tree_ to the template's list box and tree, so their wrappers act on the real
  // windows.
  DDX_Control(dx, kTaskLines, lines_);
  DDX_Control(dx, kTaskTree, tree_);
}

BOOL CTaskDialog::OnInitDialog() {
  CModelessToolDialog::OnInitDialog();
  // Reserves list storage once, ahead of the many AddString calls that ShowLines makes.
  lines_.SendMessage(LB_INITSTORAGE, kTaskLineStorage, kTaskLineBytes);
  int stops[2] = {kTaskTabStops[0], kTaskTabStops[1]};
  // Two tab stops align text that contains tabs in the list lines.
  lines_.SetTabStops(2, stops);
  BuildImages();
  // The image list must exist before FillTree inserts items that refer to image indexes.
  tree_.SetImageList(&images_, TVSIL_NORMAL);
  FillTree();
  return TRUE;
}

void CTaskDialog::BuildImages() {
  // The icons are loaded from the module returned for the address of a function in this file.
  const HINSTANCE module = mirt_ui::ModuleHandleOf(reinterpret_cast<const void*>(&TaskTypeImageOf));
  images_.Create(kTaskImageSize, kTaskImageSize, ILC_COLOR32 | ILC_MASK, 0, kTaskImageGrow);
  // All 20 slots are first filled with the default icon, so every index up to 19 is valid. The
  // first nine are then replaced in image order.
  for (int i = 0; i < kTaskImageCount; ++i) images_.Add(LoadIcon(module, MAKEINTRESOURCE(kTaskDefaultIcon)));
  for (int i = 0; i < int(std::size(kTaskImageIcons)); ++i)
    images_.Replace(i, LoadIcon(module, MAKEINTRESOURCE(kTaskImageIcons[i])));
}

void CTaskDialog::FillTree() {
  // The program table is reread on each fill, so Update shows the board's current tasks.
  family_.ReadProgramTable();
  CString count;
  count.Format("%hu", family_.programCount);
  SetDlgItemText(kTaskCount, count);
  HTREEITEM root = InsertTaskItem(tree_, "Tasks", kTaskImageRoot, 0, TVI_ROOT);
  int image = kTaskImageUntyped;
  // Task 0 is listed only in a nonzero user mode, and then even with program number 0. Every other
  // task needs a nonzero program number.
  for (WORD task = GetUserMode() != 0 ? 0 : 1; task <= kTaskLast; ++task) {
    if (family_.programTable[task].programNumber == 0 && task != 0) continue;
    // The image carries over between tasks. A task with an empty or unknown type shows the icon of
    // the last typed task before it, or the untyped image when there is none.
    image = TaskTypeImageOf(family_.programTable[task].taskType, image);
    CString text;
    // For example, task 26 reads "Task 26 (1A hex)".
    text.Format("Task %hu (%hX hex)", task, task);
    // The item data is 1000 + task; its four children get 3000, 5000, 7000 and 9000 plus the same
    // task number.
    HTREEITEM item = InsertTaskItem(tree_, text, image, kTaskItemTask + task, root);
    for (const TaskChild& child : kTaskChildren)
      InsertTaskItem(tree_, child.text, child.image, child.base + task, item);
  }
  tree_.Expand(root, TVE_EXPAND);
}

DWORD_PTR CTaskDialog::SelectedItemData() const {
  HTREEITEM item = tree_.GetSelectedItem();
  // No selection gives 0, the root's data, which every range test rejects, so nothing is shown or
  // edited.
  return item ? tree_.GetItemData(item) : 0;
}

void CTaskDialog::ShowLines() {
  // Redraw stays off while the list is rebuilt and comes back on with a single invalidate.
  lines_.SetRedraw(FALSE);
  lines_.ResetContent();
  // infoLines is emptied first, and only the call chosen below refills it; the root or no
  // selection leaves the list empty.
  family_.infoLines.RemoveAll();
  const DWORD_PTR data = SelectedItemData();
  if (InTaskItemRange(data, kTaskItemTask))
    family_.DescribeTask(WORD(data - kTaskItemTask));
  else if (InTaskItemRange(data, kTaskItemPdt))
    family_.DescribeProgram(WORD(data - kTaskItemPdt));
  else if (InTaskItemRange(data, kTaskItemTdt))
    family_.DescribeTaskDescriptor(WORD(data - kTaskItemTdt));
  else if (InTaskItemRange(data, kTaskItemParameter))
    family_.GetParameterAreaText(WORD(data - kTaskItemParameter));
  else if (InTaskItemRange(data, kTaskItemData))
    family_.GetDataAreaText(WORD(data - kTaskItemData));
  // OnLineDoubleClick reads infoLines by the list's selection index, so the lines are added in
  // infoLines order.
  for (INT_PTR i = 0; i < family_.infoLines.GetSize(); ++i) {
    const int at = lines_.AddString(family_.infoLines[i].text);
    lines_.SetItemData(at, DWORD_PTR(family_.infoLines[i].index));
  }
  lines_.SetRedraw(TRUE);
  lines_.Invalidate();
}

void CTaskDialog::OnUpdate() {
  // The tree is emptied first; otherwise FillTree would add a second root beside the first.
  tree_.DeleteAllItems();
  FillTree();
}

void CTaskDialog::OnTreeSelection(NMHDR*, LRESULT* result) {
  // Serves both a selection change and a double-click, so double-clicking the selected node
  // refreshes its lines.
  ShowLines();
  *result = 0;
}

// A click is handled and ignored; selection changes arrive through TVN_SELCHANGED.
void CTaskDialog::OnTreeClick(NMHDR*, LRESULT* result) { *result = 0; }

// Only lines of a parameter or data area carry a byte index.
void CTaskDialog::OnLineDoubleClick() {
  // Only data and parameter nodes edit bytes, and the task number comes from the selected tree
  // node, not from the line.
  const DWORD_PTR data = SelectedItemData();
  WORD task;
  if (InTaskItemRange(data, kTaskItemData))
    task = WORD(data - kTaskItemData);
  else if (InTaskItemRange(data, kTaskItemParameter))
    task = WORD(data - kTaskItemParameter);
  else
    return;
  const int at = lines_.GetCurSel();
  // Rejects no selection (-1) and any list index that has no infoLines entry.
  if (at < 0 || at >= family_.infoLines.GetSize()) return;
  const BoardInfoLine line = family_.infoLines[at];
  if (line.index == -1) return;
  // The edit dialog starts from the line's current value, cut to a WORD.
  CChangeTaskParameterDialog change(WORD(line.value), this);
  if (change.DoModal() != IDOK) return;
  // The byte is written according to the line's kind, not the node's. A line of neither kind
  // writes nothing, but the list still refreshes.
  if (line.kind == kInfoParameter)
    family_.WriteParameterByte(task, WORD(line.index), BYTE(change.value()));
  else if (line.kind == kInfoData)
    family_.WriteDataByte(task, WORD(line.index), BYTE(change.value()));
  ShowLines();
}

void CTaskDialog::OnHelp() { ShowHelpFile("ytn32.chm", "ytn32_help_task.htm", 0); }

BEGIN_MESSAGE_MAP(CChangeTaskParameterDialog, CDialog)
ON_COMMAND(ID_HELP, OnHelp)
END_MESSAGE_MAP()

CChangeTaskParameterDialog::CChangeTaskParameterDialog(WORD value, CWnd* parent)
    : CDialog(kChangeTaskParameterTemplate, parent), value_(value) {}

BOOL CChangeTaskParameterDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // The field accepts at most two characters, so only one hex byte can be typed.
  SendDlgItemMessage(kTaskValue, EM_LIMITTEXT, kTaskValueDigits, 0);
  CString text;
  // The value is shown in lower-case hex without a prefix; for example, 171 shows as "ab".
  text.Format("%lx", static_cast<unsigned long>(value_));
  SetDlgItemText(kTaskValue, text);
  return TRUE;
}

void CChangeTaskParameterDialog::OnOK() {
  CString text;
  GetDlgItemText(kTaskValue, text);
  // The byte is what the field shows, or none: "1G" is no byte, not 1.
  if (!ytn1::IsHexText(text)) {
    ytn1::ShowMessage("Error! Wrong input.", nullptr, MB_OK | MB_ICONSTOP);
    return;
  }
  // value_ keeps the whole parsed value; the caller cuts it to a BYTE.
  value_ = ytn1::ReadHexText(text);
  EndDialog(IDOK);
}

void CChangeTaskParameterDialog::OnHelp() { ShowHelpFile("ytn32.chm", "ytn32_help_task.htm", 0); }

/*
 * Looks up the framework's texts, first in the program's string resources and then in a built-in
 * English table, and returns an empty string when neither has the id. FormatString1 builds on that
 * lookup by putting an argument in place of the text's first "%1", and AfxFormatString1 stores
 * that result in the caller's string.
 */
#include "platform/afx/afxstrings.h"

#include "platform/afx/afxres.h"

namespace {
struct BuiltIn {
  UINT id;
  LPCSTR text;
};
// The table is searched from the top, so if an id appeared twice, the first entry would win.
const BuiltIn kTexts[] = {
    {AFX_IDS_IDLEMESSAGE, "Ready"},
    {AFX_IDS_HELPMODEMESSAGE, "Select an object on which to get Help"},
    {AFX_IDS_MDICHILD, "Activate this window"},
    {AFX_IDS_UNTITLED, "Untitled"},
    {AFX_IDS_HIDE, "&Hide"},
    {AFX_IDS_ALLFILTER, "All Files (*.*)"},
    {AFX_IDS_OPENFILE, "Open"},
    {AFX_IDS_SAVEFILE, "Save As"},
    {AFX_IDS_ONEPAGE, "&One Page"},
    {AFX_IDS_TWOPAGE, "&Two Page"},
    {AFX_IDS_PREVIEWPAGEDESC, "Page %u\nPages %u-%u\n"},
    {AFX_IDS_PRINTPAGENUM, "Page %u"},
    {AFX_IDP_ASK_TO_SAVE, "Save changes to %1?"},
    {AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document."},
    {AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document."},
    {AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document."},
    {AFX_IDP_INVALID_FILENAME, "Invalid filename."},
    {0xE700 /* ID_INDICATOR_EXT */, "EXT"},
    {0xE701 /* ID_INDICATOR_CAPS */, "CAP"},
    {0xE702 /* ID_INDICATOR_NUM */, "NUM"},
    {0xE703 /* ID_INDICATOR_SCRL */, "SCRL"},
    {0xE704 /* ID_INDICATOR_OVR */, "OVR"},
    {0xE705 /* ID_INDICATOR_REC */, "REC"},
    // The standard commands: the status bar's prompt, a line feed, the tool tip.
    {ID_FILE_NEW, "Make a new document\nNew"},
    {ID_FILE_OPEN, "Open a document\nOpen"},
    {ID_FILE_CLOSE, "Close the active document\nClose"},
    {ID_FILE_SAVE, "Save the active document\nSave"},
    {ID_FILE_SAVE_AS, "Save the active document under a new name\nSave As"},
    {ID_FILE_PRINT_SETUP, "Choose the printer and its settings\nPrint Setup"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Show the pages as they will print\nPrint Preview"},
    {ID_EDIT_CLEAR, "Delete the selection\nDelete"},
    {ID_EDIT_COPY, "Copy the selection to the clipboard\nCopy"},
    {ID_EDIT_CUT, "Move the selection to the clipboard\nCut"},
    {ID_EDIT_FIND, "Find text\nFind"},
    {ID_EDIT_PASTE, "Insert what the clipboard holds\nPaste"},
    {ID_EDIT_REPLACE, "Replace text with other text\nReplace"},
    {ID_EDIT_SELECT_ALL, "Select the whole document\nSelect All"},
    {ID_EDIT_UNDO, "Undo the last change\nUndo"},
    {ID_EDIT_REDO, "Redo the change undone last\nRedo"},
    {ID_WINDOW_NEW, "Open another window on the active document\nNew Window"},
    {ID_WINDOW_ARRANGE, "Line up the icons of the windows\nArrange Icons"},
    {ID_WINDOW_CASCADE, "Stack the windows so that their titles show\nCascade"},
    {ID_WINDOW_TILE_HORZ, "Set the windows one above the other\nTile"},
    {ID_WINDOW_TILE_VERT, "Set the windows side by side\nTile"},
    {ID_APP_ABOUT, "Show the program's name and version\nAbout"},
    {ID_APP_EXIT, "End the program\nExit"},
    {ID_HELP, "Show help on the current task\nHelp"},
    {ID_VIEW_TOOLBAR, "Show or hide the tool bar\nToggle Tool Bar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle Status Bar"},
};
}  // namespace

namespace afx {
CString FrameworkString(UINT nID) {
  CString s;
  // A resource string with the same id takes precedence over the built-in text.
  if (s.LoadString(nID)) return s;
  for (const BuiltIn& b : kTexts)
    if (b.id == nID) return b.text;
  return CString();
}

CString FormatString1(UINT nID, LPCSTR lpsz1) {
  CString s = FrameworkString(nID);
  // Only the first "%1" is replaced, and a null argument counts as empty. For example, "Save
  // changes to %1?" with "a.txt" becomes "Save changes to a.txt?", where Mid(at + 2) resumes right
  // after the two marker characters.
  int at = s.Find("%1");
  if (at >= 0) s = s.Left(at) + (lpsz1 ? lpsz1 : "") + s.Mid(at + 2);
  return s;
}
}  // namespace afx

void AfxFormatString1(CString& rString, UINT nIDS, LPCSTR lpsz1) {
  // Overwrites rString whole; a missing id leaves it empty.
  rString = afx::FormatString1(nIDS, lpsz1);
}

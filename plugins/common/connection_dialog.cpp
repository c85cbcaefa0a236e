/*
 * The Connection property page. Its owner fills it through the Set calls before it is shown;
 * DoDataExchange moves the members to and from the controls; and the Get calls turn the members
 * back into numbers, falling back on the value set when no control chose one. OnInitDialog fills
 * the baud list before the base class exchanges data and fills the port list after it. The host
 * and serial radio buttons switch which group of controls is enabled. OnDestroy reads the controls
 * one last time, so the Get calls see the user's edits after the page has closed.
 */
#include "plugins/common/connection_dialog.h"

#include <cstdlib>

#include "platform/sys/file.h"
#include "platform/sys/registry.h"
#include "platform/ui/afxctrl.h"
#include "platform/ui/commdlg.h"
#include "plugins/common/number_combo_box.h"

namespace {
constexpr int kConnBaud = 1142;
constexpr int kConnPort = 1141;
constexpr int kConnKernelPath = 1143;
constexpr int kConnInterfaceA = 1139;
constexpr int kConnInterfaceB = 1147;
constexpr int kConnHost = 1144;
constexpr int kConnSerial = 1146;
constexpr int kConnKernelNum = 1152;
constexpr int kConnDebuggeeNum = 1126;
constexpr int kConnBrowse = 1151;
constexpr int kConnMaxTask = 1023;
constexpr int kConnNameSize = 256;
// The transfer rates offered.
constexpr const char* kConnBaudRates[] = {"9600", "19200", "38400", "115200"};

// Enabled in serial mode, disabled with the host interface.
constexpr int kConnSerialControls[] = {kConnBaud, kConnPort, kConnInterfaceA, kConnInterfaceB, 1148,
                                       1150,      1149};
// Enabled with the host interface, disabled in serial mode.
constexpr int kConnHostControls[] = {kConnKernelNum, kConnDebuggeeNum, 1153, 1154};
}  // namespace

BEGIN_MESSAGE_MAP(CConnectionDialog, CPropertyPage)
ON_WM_DESTROY()
ON_CONTROL(BN_CLICKED, 1144, OnHostInterface)
ON_CONTROL(BN_CLICKED, 1146, OnSerial)
ON_CONTROL(BN_CLICKED, 1151, OnBrowse)
END_MESSAGE_MAP()

CConnectionDialog::CConnectionDialog() : CPropertyPage(IDD) {}

void CConnectionDialog::SetCardInterface(uint16_t cardInterface) {
  m_setInterface = cardInterface;
  // Only radio indices 0 and 1 exist; any other value becomes -1, which checks no button, and
  // GetCardInterface then returns the value set (5 stays 5).
  m_cardInterface = cardInterface <= 1 ? cardInterface : -1;
}

void CConnectionDialog::SetPcPort(uint16_t port) {
  // Port 0 selects the host interface (radio 0) and any other port selects serial (radio 1); for
  // example, 3 gives "COM3".
  m_mode = port ? 1 : 0;
  m_port.Format("COM%d", port);
}

void CConnectionDialog::SetBaudRate(uint32_t baud) {
  // The rate is kept as a number as well, so an empty entry reads back as the rate that was set.
  m_setBaud = baud;
  m_baud.Format("%u", baud);
}

uint16_t CConnectionDialog::GetCardInterface() const {
  return m_cardInterface < 0 ? m_setInterface : static_cast<uint16_t>(m_cardInterface);
}

uint16_t CConnectionDialog::GetPcPort() const {
  // A port is returned only in serial mode. "COM12" gives 12, and the unlisted text "COM7 (cannot
  // be opened here)" gives 7, because atoi stops at the blank; a text without "COM" gives 0.
  if (m_mode != 1 || m_port.Left(3) != "COM") return 0;
  return static_cast<uint16_t>(std::atoi(m_port.Mid(3)));
}

uint32_t CConnectionDialog::GetBaudRate() const {
  if (m_baud.IsEmpty()) return m_setBaud;
  // strtoul stops at the first character that is not a digit, so "abc" gives 0.
  return static_cast<uint32_t>(std::strtoul(m_baud, nullptr, 10));
}

CString CConnectionDialog::GetKernelPath() const {
  // For example, "C:\kern" becomes "C:\kern\", while an empty path stays empty.
  CString path = m_kernelPath;
  // A folder that already ends in a separator ("/" too) keeps it as it is.
  if (!path.IsEmpty() && path[path.GetLength() - 1] != '\\' && path[path.GetLength() - 1] != '/')
    path += "\\";
  return path;
}

void CConnectionDialog::DoDataExchange(CDataExchange* pDX) {
  CPropertyPage::DoDataExchange(pDX);
  DDX_CBStringExact(pDX, kConnBaud, m_baud);
  DDX_CBStringExact(pDX, kConnPort, m_port);
  DDX_CBString(pDX, kConnKernelPath, m_kernelPath);
  DDX_Radio(pDX, kConnInterfaceA, m_cardInterface);
  DDX_Radio(pDX, kConnHost, m_mode);
  DDX_Text(pDX, kConnKernelNum, m_kernelNum);
  // Task numbers must lie in 0 to 1023; a number outside that range fails validation.
  DDV_MinMaxInt(pDX, m_kernelNum, 0, kConnMaxTask);
  DDX_Text(pDX, kConnDebuggeeNum, m_debuggeeNum);
  DDV_MinMaxInt(pDX, m_debuggeeNum, 0, kConnMaxTask);
}

BOOL CConnectionDialog::OnInitDialog() {
  // The rates go in before the base class runs the first exchange, because DDX_CBStringExact can
  // only select a string that the list already holds.
  if (GetDlgItem(kConnBaud)) {
    bool listed = false;
    for (const char* rate : kConnBaudRates) {
      SendDlgItemMessage(kConnBaud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rate));
      listed = listed || m_baud == rate;
    }
    // A rate the list does not offer is shown as an entry of its own, so
    // that OK keeps it.
    if (!listed && m_setBaud != 0)
      SendDlgItemMessage(kConnBaud, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_baud)));
  }
  CPropertyPage::OnInitDialog();
  SubclassNumberComboBox(GetDlgItem(kConnBaud));
  SubclassNumberEdit(GetDlgItem(kConnKernelNum));
  SubclassNumberEdit(GetDlgItem(kConnDebuggeeNum));
  // The ports are listed only after the exchange has run, so FillPorts selects the project's port
  // itself.
  FillPorts();
  // An m_mode of -1, set when SetPcPort was never called, counts as not serial.
  EnableSerialControls(m_mode == 1);
  return TRUE;
}

void CConnectionDialog::FillPorts() {
  if (!GetDlgItem(kConnPort)) return;
  for (const CString& port : OpenableSerialPorts())
    SendDlgItemMessage(kConnPort, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCSTR>(port)));
  // The project's port, exactly ("COM1" is not "COM10").
  LRESULT index = m_port.IsEmpty()
                      ? CB_ERR
                      : SendDlgItemMessage(kConnPort, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(static_cast<LPCSTR>(m_port)));
  // A serial port that cannot be opened here is shown as such and kept.
  if (index == CB_ERR && m_mode == 1) {
    // For example, a project on COM7 that cannot be opened now gets the entry "COM7 (cannot be
    // opened here)", which GetPcPort reads back as 7.
    const CString unlisted = UnlistedPortText(m_port);
    index = SendDlgItemMessage(kConnPort, CB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(static_cast<LPCSTR>(unlisted)));
  }
  // When no entry was found or added, the first entry is selected.
  SendDlgItemMessage(kConnPort, CB_SETCURSEL, static_cast<WPARAM>(index == CB_ERR ? 0 : index));
}

CString UnlistedPortText(const CString& port) { return port + " (cannot be opened here)"; }

std::vector<CString> OpenableSerialPorts() {
  std::vector<CString> ports;
  HKEY key;
  if (RegOpenKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_READ, &key) != ERROR_SUCCESS)
    return ports;
  // The loop reads registry values until RegEnumValue fails at the end of the key.
  for (DWORD i = 0;; ++i) {
    char name[kConnNameSize];
    BYTE data[kConnNameSize] = {};
    // dataLen is one byte short of the zeroed buffer, so the port name always stays terminated.
    DWORD nameLen = sizeof name, dataLen = sizeof data - 1, type = 0;
    if (RegEnumValue(key, i, name, &nameLen, nullptr, &type, data, &dataLen) != ERROR_SUCCESS) break;
    CString port(reinterpret_cast<const char*>(data));
    // The "\\.\" device form is what lets ports above COM9, such as COM10, be opened.
    CString device = "\\\\.\\" + port;
    // The port is opened with no sharing and closed at once, so a port that another program holds
    // is left out.
    HANDLE h = CreateFile(device, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) continue;
    CloseHandle(h);
    ports.push_back(port);
  }
  RegCloseKey(key);
  return ports;
}

void CConnectionDialog::EnableSerialControls(BOOL serial) {
  for (int id : kConnSerialControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(serial);
  for (int id : kConnHostControls)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(!serial);
}

void CConnectionDialog::OnHostInterface() { EnableSerialControls(FALSE); }

void CConnectionDialog::OnSerial() { EnableSerialControls(TRUE); }

void CConnectionDialog::OnBrowse() {
  char cwd[MAX_PATH] = {};
  // The working directory is saved here and put back after the chooser closes.
  GetCurrentDirectory(MAX_PATH, cwd);
  // The chooser starts at the kernel folder shown.
  CString shown;
  GetDlgItemText(kConnKernelPath, shown);
  BROWSEINFO info = {};
  info.lpszTitle = "Choose a directory";
  info.lpfn = &plat::BrowseFromFolderParam;
  // The callback gets the shown folder's text through lParam; the `shown` buffer lives until
  // SHBrowseForFolder returns.
  info.lParam = reinterpret_cast<LPARAM>(static_cast<LPCSTR>(shown));
  if (LPITEMIDLIST item = SHBrowseForFolder(&info)) {
    char path[MAX_PATH] = {};
    if (SHGetPathFromIDList(item, path)) {
      m_kernelPath = path;
      // This pushes every member into its control, not only the path.
      UpdateData(FALSE);
    }
    // The item list is freed whether or not a path came out of it.
    CoTaskMemFree(item);
  }
  SetCurrentDirectory(cwd);
}

void CConnectionDialog::OnDestroy() {
  CPropertyPage::OnDestroy();
  // The controls still exist while WM_DESTROY is handled, so this reads their last values into the
  // members that the Get calls return.
  UpdateData(TRUE);
}

/*
 * Printer device contexts are memory contexts tied, by handle, to a Job kept in a map guarded by a
 * mutex. StartDoc opens a QPdfWriter or a QPrinter and begins a QPainter on it. Each StartPage
 * selects a new white 32-bit bitmap into the context and points the context's printedText at the
 * job's list of text runs. EndPage draws that bitmap, then those runs, onto the device a quarter
 * inch in from each edge, starting a new device page for every page after the first. EndDoc and
 * AbortDoc end the painter, and AbortDoc also removes the PDF file. Preview pages use the same
 * page bitmap without an open document, and scale it into another context.
 */
#include "platform/ui/print.h"

#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>

#include "platform/sys/file.h"
#include "platform/ui/cdc.h"
#include "platform/ui/gdi_obj.h"

namespace mirt_ui {
namespace {

// `writer` and `painter` are set only between a successful StartDoc and EndDoc or AbortDoc. `page`
// and `oldBitmap` are set only between StartPage and EndPage, or between BeginPreviewPage and
// EndPreviewPage.
struct Job {
  PrinterSetup setup;
  std::string path;  // of the open document's PDF file ("" on a system printer)
  std::unique_ptr<QPagedPaintDevice> writer;
  std::unique_ptr<QPainter> painter;
  HBITMAP page = nullptr;
  HGDIOBJ oldBitmap = nullptr;
  std::vector<PrintedRun> text;  // of the page being drawn
  int pages = 0;
  ABORTPROC abort = nullptr;
};

std::mutex g_printMutex;
std::map<HDC, std::shared_ptr<Job>>& Jobs() {
  static auto* m = new std::map<HDC, std::shared_ptr<Job>>;
  return *m;
}

// Only contexts with a nonzero printerDpi are looked up. The shared_ptr keeps the job alive after
// the lock is released, even if the map entry changes.
std::shared_ptr<Job> JobOf(HDC h) {
  Dc* dc = DcFind(h);
  if (!dc || !dc->printerDpi) return nullptr;
  std::lock_guard<std::mutex> lock(g_printMutex);
  auto it = Jobs().find(h);
  return it == Jobs().end() ? nullptr : it->second;
}

// Sizes in device pixels.
int Pixels(int tenthsMm, int dpi) { return static_cast<int>(static_cast<long long>(tenthsMm) * dpi / 254); }
// Paper in tenths of a millimetre, with sides swapped for landscape. Pixels uses long long so the
// product cannot overflow int; A4's 2100 at 300 dpi gives 2100*300/254 = 2480.
int PaperW(const PrinterSetup& s) { return s.landscape ? s.paperHeight : s.paperWidth; }
int PaperH(const PrinterSetup& s) { return s.landscape ? s.paperWidth : s.paperHeight; }
// The unprintable margin, a quarter inch: 75 pixels at 300 dpi.
int Offset(const PrinterSetup& s) { return s.dpi / 4; }

// The device a document goes to: the PDF file or the system's printer.
std::unique_ptr<QPagedPaintDevice> OpenDevice(const Job& j, const char* title) {
  const PrinterSetup& s = j.setup;
  // QPageSize takes millimetres, so tenths are divided by 10 (A4 portrait: 210 x 297).
  QPageSize paper(QSizeF(PaperW(s) / 10.0, PaperH(s) / 10.0), QPageSize::Millimeter);
  if (!s.printer.empty()) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(QString::fromUtf8(s.printer.c_str()));
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setResolution(s.dpi);
    printer->setFullPage(true);
    // A copy count of zero or less still prints one copy.
    printer->setCopyCount(std::max(s.copies, 1));
    printer->setPageSize(paper);
    printer->setPageMargins(QMarginsF(0, 0, 0, 0));
    if (title) printer->setDocName(QString::fromUtf8(title));
    return printer;
  }
  auto writer = std::make_unique<QPdfWriter>(QString::fromUtf8(j.path.c_str()));
  writer->setResolution(s.dpi);
  writer->setPageSize(paper);
  writer->setPageMargins(QMarginsF(0, 0, 0, 0));
  if (title) writer->setTitle(QString::fromUtf8(title));
  return writer;
}

// A white page image selected into the printer context.
void BeginPageImage(Job& j, HDC h, Dc& dc) {
  // The page bitmap has the context's size, which is the printable area without the margins.
  j.page = CreateBitmap(dc.size.width(), dc.size.height(), 1, 32, nullptr);
  j.oldBitmap = SelectObject(h, j.page);
  RECT all{0, 0, dc.size.width(), dc.size.height()};
  FillRect(h, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

void EndPageImage(Job& j, HDC h) {
  if (!j.page) return;
  // The context stops pointing at the job's run list before that list is cleared and the page
  // bitmap is deleted.
  if (Dc* dc = DcFind(h)) dc->printedText = nullptr;
  j.text.clear();
  SelectObject(h, j.oldBitmap);
  DeleteObject(j.page);
  j.page = nullptr;
}

}  // namespace

const char* PrinterName() { return "PDF"; }

std::vector<std::string> SystemPrinters() {
  std::vector<std::string> names;
  for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
  return names;
}

std::string DefaultSystemPrinter() { return QPrinterInfo::defaultPrinterName().toStdString(); }

bool BeginPreviewPage(HDC h) {
  auto j = JobOf(h);
  Dc* dc = DcFind(h);
  if (!j || !dc || j->writer || j->page) return false;
  BeginPageImage(*j, h, *dc);
  return true;
}

bool EndPreviewPage(HDC h, HDC target, const RECT& dest) {
  auto j = JobOf(h);
  if (!j || !j->page || j->writer) return false;
  auto* bmp = GdiAs<BitmapObj>(j->page, OBJ_BITMAP);
  FlushSurface(&bmp->image);
  QSize size(dest.right - dest.left, dest.bottom - dest.top);
  bool drawn = false;
  if (size.width() > 0 && size.height() > 0) {
    HBITMAP scaled =
        MakeBitmap(bmp->image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false, 32);
    HDC mem = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(mem, scaled);
    drawn = BitBlt(target, dest.left, dest.top, size.width(), size.height(), mem, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    DeleteDC(mem);
    DeleteObject(scaled);
  }
  EndPageImage(*j, h);
  return drawn;
}

HDC CreatePrinterDC(const PrinterSetup& setup) {
  auto* dc = new Dc;
  dc->kind = Dc::kMemory;
  // A dpi of zero or less becomes 300, and a nonpositive paper side becomes A4. At 300 dpi, A4
  // gives 2480-150 by 3507-150, that is 2330 x 3357 pixels.
  dc->printerDpi = setup.dpi > 0 ? setup.dpi : 300;
  PrinterSetup s = setup;
  s.dpi = dc->printerDpi;
  if (s.paperWidth <= 0 || s.paperHeight <= 0) s.paperWidth = 2100, s.paperHeight = 2970;
  dc->size = QSize(Pixels(PaperW(s), s.dpi) - 2 * Offset(s), Pixels(PaperH(s), s.dpi) - 2 * Offset(s));
  HDC h = DcAdd(dc);
  auto job = std::make_shared<Job>();
  job->setup = s;
  std::lock_guard<std::mutex> lock(g_printMutex);
  Jobs()[h] = job;
  return h;
}

// Answers GetDeviceCaps for printer contexts; any index not listed gives 0. HORZSIZE is in
// millimetres: 2330*254/300/10 = 197 for A4 at 300 dpi. PHYSICALWIDTH adds the two quarter-inch
// margins back: 2330+150 = 2480.
int PrinterDeviceCaps(Dc& dc, int index) {
  int dpi = dc.printerDpi;
  switch (index) {
    case DRIVERVERSION:
      return 0x400;
    case TECHNOLOGY:
      return DT_RASPRINTER;
    case HORZRES:
      return dc.size.width();
    case VERTRES:
      return dc.size.height();
    case HORZSIZE:
      return dc.size.width() * 254 / dpi / 10;
    case VERTSIZE:
      return dc.size.height() * 254 / dpi / 10;
    case BITSPIXEL:
      return 32;
    case PLANES:
      return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS:
      return -1;
    case RASTERCAPS:
      return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY:
      return dpi;
    case PHYSICALWIDTH:
      return dc.size.width() + dpi / 2;
    case PHYSICALHEIGHT:
      return dc.size.height() + dpi / 2;
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
      return dpi / 4;
  }
  return 0;
}

}  // namespace mirt_ui

using namespace mirt_ui;

int StartDoc(HDC h, const DOCINFO* di) {
  auto j = JobOf(h);
  if (!j || j->writer || j->page) return SP_ERROR;
  // The DOCINFO's output path is used when it is given and nonempty; otherwise the setup's file is
  // used. A system printer needs no path.
  j->path = di && di->lpszOutput && *di->lpszOutput ? di->lpszOutput : j->setup.output;
  if (j->setup.printer.empty() && j->path.empty()) return SP_ERROR;
  j->writer = OpenDevice(*j, di ? di->lpszDocName : nullptr);
  // The file or the printer is opened now, so that a document that cannot
  // be written fails here.
  j->painter = std::make_unique<QPainter>();
  // If the painter cannot begin on the device, both are dropped, so a later StartDoc on the same
  // context can try again.
  if (!j->painter->begin(j->writer.get())) {
    j->painter.reset();
    j->writer.reset();
    return SP_ERROR;
  }
  j->pages = 0;
  // Each successful StartDoc returns a new positive number.
  static int jobId = 0;
  return ++jobId;
}

int StartPage(HDC h) {
  auto j = JobOf(h);
  Dc* dc = DcFind(h);
  // Fails when no document is open, or when a page (printed or preview) is already selected.
  if (!j || !j->writer || !dc || j->page) return SP_ERROR;
  BeginPageImage(*j, h, *dc);
  dc->printedText = &j->text;
  return 1;
}

int EndPage(HDC h) {
  auto j = JobOf(h);
  if (!j || !j->writer || !j->page) return SP_ERROR;
  // The abort procedure is called with 0 at the end of every page. A FALSE return aborts the whole
  // document, which also deletes its PDF file.
  if (j->abort && !j->abort(h, 0)) {
    AbortDoc(h);
    return SP_APPABORT;
  }
  auto* bmp = GdiAs<BitmapObj>(j->page, OBJ_BITMAP);
  FlushSurface(&bmp->image);
  // The painter's begin already opened the first device page, so newPage is called only for the
  // second and later pages.
  if (j->pages > 0 && !j->writer->newPage()) return SP_OUTOFDISK;
  int off = Offset(j->setup);
  QPainter& p = *j->painter;
  // The text runs collected for this page are drawn by the device's painter over the page image,
  // with the same margin offset.
  p.drawImage(QPoint(off, off), bmp->image);
  for (const PrintedRun& run : j->text) {
    p.setFont(run.font);
    p.setPen(QColor::fromRgb(run.color));
    p.drawText(run.baseline + QPoint(off, off), run.text);
  }
  ++j->pages;
  EndPageImage(*j, h);
  return 1;
}

namespace {
// Ends the document: the last page image goes, the file is finished.
std::shared_ptr<Job> CloseDocument(HDC h) {
  // A page started but not ended is discarded, not printed.
  auto j = JobOf(h);
  if (!j || !j->writer) return nullptr;
  EndPageImage(*j, h);
  if (j->painter) j->painter->end();
  j->painter.reset();
  j->writer.reset();
  return j;
}
}  // namespace

int EndDoc(HDC h) { return CloseDocument(h) ? 1 : SP_ERROR; }

int AbortDoc(HDC h) {
  // The cast holds because OpenDevice makes a QPrinter whenever a printer name is set. Aborting
  // the printer comes before the painter ends.
  if (auto open = JobOf(h); open && open->writer && !open->setup.printer.empty())
    static_cast<QPrinter*>(open->writer.get())->abort();
  auto j = CloseDocument(h);
  if (!j) return SP_ERROR;
  // Removes the partly written PDF file.
  if (!j->path.empty()) std::remove(j->path.c_str());
  return 1;
}

int SetAbortProc(HDC h, ABORTPROC proc) {
  auto j = JobOf(h);
  if (!j) return SP_ERROR;
  j->abort = proc;
  return 1;
}

// The CDC forms pass the object's m_hDC to the global functions. A name alone becomes a DOCINFO
// with no output path, so the setup's file is used.
int CDC::StartDoc(LPCSTR name) {
  DOCINFO di{sizeof di, name, nullptr, nullptr, 0};
  return ::StartDoc(m_hDC, &di);
}
int CDC::StartDoc(const DOCINFO* di) { return ::StartDoc(m_hDC, di); }
int CDC::StartPage() { return ::StartPage(m_hDC); }
int CDC::EndPage() { return ::EndPage(m_hDC); }
int CDC::EndDoc() { return ::EndDoc(m_hDC); }
int CDC::AbortDoc() { return ::AbortDoc(m_hDC); }

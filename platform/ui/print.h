// Printing: printer device contexts whose pages become the pages of a PDF
// file or go to one of the system's printers, documents and pages
// (StartDoc ... EndDoc), the printer's capabilities for GetDeviceCaps, and
// pages drawn for a preview.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/gdi.h"

#ifndef DT_RASPRINTER
#define DT_RASPRINTER 2
#endif
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)

typedef struct _DOCINFOA {
  int cbSize;
  LPCSTR lpszDocName;
  LPCSTR lpszOutput;
  LPCSTR lpszDatatype;
  DWORD fwType;
} DOCINFO, DOCINFOA, *LPDOCINFO;
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);

int StartDoc(HDC hdc, const DOCINFO* lpdi);
int EndDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int AbortDoc(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);

namespace mirt_ui {
// The printer: a PDF file, or a printer of the system. Paper in tenths of
// a millimetre (A4 when 0), `dpi` dots per inch, a quarter inch of
// unprintable margin on each side.
struct PrinterSetup {
  std::string output;   // the PDF file (StartDoc fails without one)
  std::string printer;  // a system printer's name; "" : the PDF file
  int paperWidth = 2100, paperHeight = 2970;
  int dpi = 300;
  bool landscape = false;
  int copies = 1;
};
HDC CreatePrinterDC(const PrinterSetup& setup);
// The name the layer gives its PDF printer.
const char* PrinterName();
// The system's printers (none where it has no print service), and its
// default one ("" when none).
std::vector<std::string> SystemPrinters();
std::string DefaultSystemPrinter();

// A preview page: BeginPreviewPage selects a white page at the printer's
// resolution into the printer context, to be drawn on as a printed page;
// EndPreviewPage takes it out and draws it, smoothly scaled, into `dest`
// of `target`.
bool BeginPreviewPage(HDC printer);
bool EndPreviewPage(HDC printer, HDC target, const RECT& dest);
}  // namespace mirt_ui

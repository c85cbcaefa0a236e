// Text output, extents and metrics.
#include <QFontMetrics>
#include <QPainter>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ui/raster.h"
#include "platform/ui/text1252.h"
#include "platform/ui/text_bytes.h"

using namespace mirt_ui;

namespace {

// Built from f.font on first use and kept on the font object; every later call returns that same
// cached object.
const QFontMetrics& Metrics(FontObj& f) {
  if (!f.metrics) f.metrics = std::make_unique<QFontMetrics>(f.font);
  return *f.metrics;
}

// With dx, the width is the sum of the given advances, one per UTF-16 unit. Otherwise it is the
// font's advance plus charExtra per unit: "abc" measuring 20 with charExtra 2 gives 26.
int TextWidth(Dc& dc, FontObj& f, const QString& s, const INT* dx) {
  if (dx) {
    int w = 0;
    for (int i = 0; i < s.size(); ++i) w += dx[i];
    return w;
  }
  return Metrics(f).horizontalAdvance(s) + dc.st.charExtra * static_cast<int>(s.size());
}

// On a monochrome surface, a copy of the font with antialiasing turned off is used so that glyph
// edges stay two-coloured.
QFont FontFor(Dc& dc, FontObj& f) {
  if (!SurfaceMono(dc)) return f.font;
  QFont q = f.font;
  q.setStyleStrategy(QFont::NoAntialias);
  return q;
}

// Font and pen of the painter, set only when they change.
void PreparePainter(Dc& dc, QPainter* p, FontObj& f) {
  // The font and mono state last set on the painter are cached on the Dc so that consecutive runs
  // do not reset them. The pen is also set again when the painter has no pen, as other drawing may
  // have cleared it.
  bool mono = SurfaceMono(dc);
  if (dc.painterFont != &f || dc.painterMono != mono) {
    p->setFont(FontFor(dc, f));
    dc.painterFont = &f;
    dc.painterMono = mono;
  }
  QRgb pen = DcColor(dc, dc.st.text);
  if (pen != dc.painterPen || p->pen().style() == Qt::NoPen) {
    p->setPen(QColor::fromRgb(pen));
    dc.painterPen = pen;
  }
}

// Draws one run with its reference point in device coordinates; `known`
// is its width when the caller measured it already (else -1).
void DrawRun(Dc& dc, QPoint ref, const QString& s, const INT* dx, UINT opts, const QRect* rect,
             int known = -1) {
  FontObj& f = *DcFont(dc);
  UINT align = dc.st.align;
  // In OPAQUE background mode only the text cell is filled, unless ETO_OPAQUE already fills the
  // whole given rectangle.
  bool opaqueCell = dc.st.bkMode == OPAQUE && !(opts & ETO_OPAQUE);
  // The width is measured only when the alignment, a cell fill, spacing, rotation or the absence
  // of a rectangle needs it. Otherwise maxWidth times the unit count is used as an estimate.
  bool needWidth = (align & (TA_CENTER | TA_RIGHT | TA_UPDATECP)) || opaqueCell || dx || dc.st.charExtra ||
                   f.lf.lfEscapement || !rect;
  // A caller's measured width is used only without dx, because dx replaces the font's own
  // advances.
  int width = known >= 0 && !dx ? known
              : needWidth       ? TextWidth(dc, f, s, dx)
                                : f.maxWidth * static_cast<int>(s.size());
  int height = f.ascent + f.descent;
  int left = ref.x();
  // TA_CENTER is tested first and as a whole because it contains the TA_RIGHT bit. Example: a
  // 40-pixel run centred at x 100 starts at 80.
  if ((align & TA_CENTER) == TA_CENTER)
    left -= width / 2;
  else if (align & TA_RIGHT)
    left -= width;
  int top = ref.y();
  // TA_BASELINE likewise contains the TA_BOTTOM bit, so it is tested first; baseline alignment
  // moves the top up by the ascent.
  if ((align & TA_BASELINE) == TA_BASELINE)
    top -= f.ascent;
  else if (align & TA_BOTTOM)
    top -= height;
  QPoint o = dc.origin;
  QRect clipRect = rect ? rect->translated(o) : QRect();
  // The ETO_OPAQUE fill happens before the empty-string return, so an empty run still paints its
  // rectangle.
  if ((opts & ETO_OPAQUE) && rect) FillRect(dc, clipRect, SolidPattern(DcColor(dc, dc.st.bk)), R2_COPYPEN);
  if (s.isEmpty()) return;
  QPainter* p = PainterFor(dc);
  if (!p) return;
  PreparePainter(dc, p, f);
  int esc = f.lf.lfEscapement;
  QRect cell(left + o.x(), top + o.y(), width, height);
  bool clipped = (opts & ETO_CLIPPED) && rect;
  // The painter state is saved only when clipping or rotation will change it, and restored after
  // drawing.
  if (clipped || esc) p->save();
  if (clipped) p->setClipRect(clipRect, Qt::IntersectClip);
  // lfEscapement is in tenths of a degree, counterclockwise, while Qt's positive angles turn
  // clockwise; 900 becomes -90 degrees around the reference point.
  if (esc) {
    p->translate(ref + o);
    p->rotate(-esc / 10.0);
    p->translate(-(ref + o));
  }
  if (opaqueCell) p->fillRect(cell, QColor::fromRgb(DcColor(dc, dc.st.bk)));
  int baseline = top + o.y() + f.ascent;
  // A printed document keeps its upright text as text.
  auto draw = [&](QPoint at, const QString& run) {
    // For a printed document, upright runs are recorded with their font, position and colour
    // instead of being drawn; rotated runs are still painted.
    if (dc.printedText && !esc)
      dc.printedText->push_back({FontFor(dc, f), at, run, DcColor(dc, dc.st.text)});
    else
      p->drawText(at, run);
  };
  if (dx || dc.st.charExtra) {
    int x = left + o.x();
    const QFontMetrics& m = Metrics(f);
    for (int i = 0; i < s.size(); ++i) {
      // A character outside the basic plane is drawn whole from its first half.
      const int units = s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
      const QString c = s.mid(i, units);
      draw(QPoint(x, baseline), c);
      for (int u = 0; u < units; ++u) x += dx ? dx[i + u] : 0;
      if (!dx) x += m.horizontalAdvance(c) + dc.st.charExtra;
      i += units - 1;
    }
  } else {
    draw(QPoint(left + o.x(), baseline), s);
  }
  if (clipped || esc) p->restore();
  // Rotated text marks a square of side 2*(width+height) centred on the reference point, which
  // covers the run at any angle.
  QRect touched =
      esc ? QRect(o + ref - QPoint(width + height, width + height), QSize(2, 2) * (width + height)) : cell;
  if (clipped) touched &= clipRect;
  if ((opts & ETO_OPAQUE) && rect) touched |= clipRect;
  Touch(dc, touched);
  // With TA_UPDATECP, the current position moves past the run so that the next run continues after
  // it.
  if (align & TA_UPDATECP) dc.st.cur.rx() += width;
}

// The shown characters of `n` bytes (all of them for n < 0), each with its
// byte count in `charBytes` when asked.
QString Decode(const Dc& dc, LPCSTR s, int n, std::vector<int>* charBytes = nullptr) {
  // A null string gives empty text; a negative count means the string runs up to its terminating
  // zero.
  if (!s) return QString();
  if (n < 0) n = static_cast<int>(strlen(s));
  // In 1252 mode every byte is one character, so each byte count is 1.
  if (dc.st.bytes1252) {
    if (charBytes) charBytes->assign(static_cast<size_t>(n), 1);
    return From1252(s, n);
  }
  return FromShownBytes(s, n, charBytes);
}

// Per-byte widths as per-character widths of the shown text.
std::vector<INT> CharWidths(const std::vector<int>& charBytes, const INT* dx) {
  // Sums the per-byte dx entries into one width per character: byte counts {1,2} with dx {5,3,4}
  // give {5,7}. A character with zero bytes gets width 0.
  std::vector<INT> out;
  out.reserve(charBytes.size());
  int at = 0;
  for (int n : charBytes) {
    INT w = 0;
    for (int i = 0; i < n; ++i) w += dx[at + i];
    out.push_back(w);
    at += n;
  }
  return out;
}

// Each tab becomes spaces up to the next multiple of tabWidth pixels, measured on the text built
// so far. Example: at width 30 with tabWidth 56, spaces are added until the width reaches at least
// 56.
QString ExpandTabs(const QString& s, int tabWidth, const QFontMetrics& m) {
  if (!s.contains(QLatin1Char('\t'))) return s;
  QString out;
  for (QChar c : s) {
    if (c != QLatin1Char('\t')) {
      out += c;
      continue;
    }
    int w = m.horizontalAdvance(out);
    int next = (w / tabWidth + 1) * tabWidth;
    while (m.horizontalAdvance(out) < next) out += QLatin1Char(' ');
  }
  return out;
}

// Removes '&' prefixes; returns the index of the underlined character.
QString StripPrefix(const QString& s, int* underline) {
  // "&&" gives a literal "&". "&F" drops the "&" and underlines F at its index in the output. A
  // trailing "&" is dropped without setting an underline, and when there are several marks the
  // last one wins.
  QString out;
  *underline = -1;
  for (int i = 0; i < s.size(); ++i) {
    if (s[i] == QLatin1Char('&')) {
      if (i + 1 < s.size() && s[i + 1] == QLatin1Char('&')) {
        out += QLatin1Char('&');
        ++i;
        continue;
      }
      if (i + 1 < s.size()) *underline = static_cast<int>(out.size());
      continue;
    }
    out += s[i];
  }
  return out;
}

// `measured` is the text's width when known (else -1).
QString Elide(const QString& s, int width, const QFontMetrics& m, UINT fmt, int measured = -1) {
  // Text that already fits is returned unchanged. Otherwise DT_PATH_ELLIPSIS cuts from the middle
  // and the other modes cut from the end.
  if ((measured >= 0 ? measured : m.horizontalAdvance(s)) <= width) return s;
  Qt::TextElideMode mode = (fmt & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
  QString e = m.elidedText(s, mode, width);
  // Qt's single ellipsis character is replaced by three dots.
  return e.replace(QChar(0x2026), QStringLiteral("..."));
}

std::vector<QString> BreakLines(const QString& text, UINT fmt, int width, const QFontMetrics& m) {
  std::vector<QString> lines;
  // A single line drops its CR and LF characters, joining the parts instead of breaking them.
  if (fmt & DT_SINGLELINE) {
    QString t = text;
    t.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QString());
    lines.push_back(t);
    return lines;
  }
  // A line is as wide as it shows: its prefix marks take no room.
  auto advance = [&](const QString& line) {
    int underline = -1;
    return m.horizontalAdvance((fmt & DT_NOPREFIX) ? line : StripPrefix(line, &underline));
  };
  QString t = text;
  // CRLF pairs and lone CRs are normalised to LF before the text is split into paragraphs.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  for (const QString& para : t.split(QLatin1Char('\n'))) {
    if (!(fmt & DT_WORDBREAK) || advance(para) <= width) {
      lines.push_back(para);
      continue;
    }
    QString cur;
    int i = 0;
    while (i < para.size()) {
      // Words are split at each single space, so repeated spaces yield empty words. A word wider
      // than the line still stays whole, because a line is pushed only when cur already holds
      // text.
      int j = i;
      while (j < para.size() && para[j] != QLatin1Char(' ')) ++j;
      QString word = para.mid(i, j - i);
      QString candidate = cur.isEmpty() ? word : cur + QLatin1Char(' ') + word;
      if (!cur.isEmpty() && advance(candidate) > width) {
        lines.push_back(cur);
        cur = word;
      } else {
        cur = candidate;
      }
      // Skips the space that ended the word.
      i = j + 1;
    }
    lines.push_back(cur);
  }
  return lines;
}

}  // namespace

BOOL TextOut(HDC h, int x, int y, LPCSTR s, int c) {
  // A negative count is passed on as 0, which draws nothing.
  return ExtTextOut(h, x, y, 0, nullptr, s, static_cast<UINT>(std::max(c, 0)), nullptr);
}

BOOL ExtTextOut(HDC h, int x, int y, UINT opts, const RECT* rc, LPCSTR s, UINT c, const INT* dx) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  // With TA_UPDATECP, the DC's current position is used and x and y are ignored.
  QPoint ref = (dc->st.align & TA_UPDATECP) ? LpToDp(*dc, dc->st.cur.x(), dc->st.cur.y()) : LpToDp(*dc, x, y);
  QRect r;
  if (rc) r = LpRectToDp(*dc, rc->left, rc->top, rc->right, rc->bottom);
  std::vector<int> charBytes;
  // Byte counts are collected only when dx is given, because dx has one entry per byte while
  // drawing needs one per character.
  QString text = Decode(*dc, s, static_cast<int>(c), dx ? &charBytes : nullptr);
  std::vector<INT> widths;
  if (dx) widths = CharWidths(charBytes, dx);
  DrawRun(*dc, ref, text, dx ? widths.data() : nullptr, opts, rc ? &r : nullptr);
  return TRUE;
}

int DrawText(HDC h, LPCSTR str, int n, LPRECT rc, UINT fmt) {
  Dc* dc = DcFind(h);
  if (!dc || !rc) return 0;
  FontObj& f = *DcFont(*dc);
  const QFontMetrics& m = Metrics(f);
  QString text = Decode(*dc, str, n);
  // By default a tab is 8 average character widths. With DT_TABSTOP, bits 8 to 15 of fmt give the
  // count instead: 4 with aveWidth 7 gives 28.
  int tab = 8 * (f.aveWidth > 0 ? f.aveWidth : m.averageCharWidth());
  if (fmt & DT_TABSTOP) tab = ((fmt >> 8) & 0xFF) * std::max(1, f.aveWidth);
  if (fmt & DT_EXPANDTABS) text = ExpandTabs(text, std::max(1, tab), m);
  int width = rc->right - rc->left;
  std::vector<QString> lines = BreakLines(text, fmt, width, m);
  int lineHeight = f.ascent + f.descent + ((fmt & DT_EXTERNALLEADING) ? f.externalLeading : 0);
  int total = lineHeight * static_cast<int>(lines.size());
  // DT_CALCRECT measures without drawing. The bottom is set to the total height, and the right
  // edge to the widest line unless word breaking was asked for and every line fits.
  if (fmt & DT_CALCRECT) {
    int widest = 0;
    for (QString& l : lines) {
      int u;
      QString shown = (fmt & DT_NOPREFIX) ? l : StripPrefix(l, &u);
      widest = std::max(widest, m.horizontalAdvance(shown));
    }
    if (!(fmt & DT_WORDBREAK) || widest > width || (fmt & DT_SINGLELINE)) rc->right = rc->left + widest;
    rc->bottom = rc->top + total;
    return total;
  }
  int y = rc->top;
  if (fmt & DT_SINGLELINE) {
    // Vertical centring and bottom alignment apply only to single-line text.
    if (fmt & DT_VCENTER)
      y = rc->top + (rc->bottom - rc->top - lineHeight) / 2;
    else if (fmt & DT_BOTTOM)
      y = rc->bottom - lineHeight;
  }
  // The alignment is forced to top-left so that each line's reference point is its top-left
  // corner; the caller's alignment is restored afterwards.
  UINT savedAlign = dc->st.align;
  dc->st.align = TA_TOP | TA_LEFT;
  QRect clip = LpRectToDp(*dc, rc->left, rc->top, rc->right, rc->bottom);
  for (QString& l : lines) {
    int underline = -1;
    QString shown = (fmt & DT_NOPREFIX) ? l : StripPrefix(l, &underline);
    // The width is measured only where it is needed, and once.
    int w = -1;
    if (fmt & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS)) {
      w = m.horizontalAdvance(shown);
      QString e = Elide(shown, width, m, fmt, w);
      // When the text was shortened, the underline index may no longer point at the same
      // character, so it is dropped, and the width is measured again.
      if (e != shown) {
        underline = -1;
        w = -1;
      }
      shown = e;
    }
    int x = rc->left;
    if (fmt & (DT_CENTER | DT_RIGHT)) {
      if (w < 0) w = m.horizontalAdvance(shown);
      // Example: a box 100 wide with a 40-pixel line starts the centred line at left + 30.
      x = (fmt & DT_CENTER) ? rc->left + (width - w) / 2 : rc->right - w;
    }
    QPoint ref = LpToDp(*dc, x, y);
    // The clip rectangle is passed even with DT_NOCLIP; without ETO_CLIPPED it only marks the area
    // touched and lets DrawRun estimate the width.
    DrawRun(*dc, ref, shown, nullptr, (fmt & DT_NOCLIP) ? 0 : ETO_CLIPPED, &clip);
    if (underline >= 0 && !(fmt & DT_HIDEPREFIX)) {
      int ux = m.horizontalAdvance(shown.left(underline));
      int uw = m.horizontalAdvance(shown.at(underline));
      // The underline is one pixel high, one pixel below the baseline, and as wide as the prefixed
      // character.
      int uy = ref.y() + f.ascent + 1;
      QRect line = QRect(ref.x() + ux, uy, uw, 1).translated(dc->origin);
      if (!(fmt & DT_NOCLIP)) line &= clip.translated(dc->origin);
      FillArea(*dc, QRegion(line), SolidPattern(DcColor(*dc, dc->st.text)), R2_COPYPEN);
    }
    y += lineHeight;
  }
  dc->st.align = savedAlign;
  return total;
}

// Tab stops are counted from origin. With no stops, a tab goes to the next multiple of 8 average
// widths; with one stop, its value repeats; with several, the first stop past x is used, else x
// stays where it is.
static int TabbedWidth(Dc& dc, const QString& s, int nTabs, const INT* tabs, int origin, bool draw,
                       QPoint at) {
  FontObj& f = *DcFont(dc);
  int defTab = 8 * std::max(1, f.aveWidth);
  int x = 0;
  int tabIdx = 0;
  for (const QString& part : s.split(QLatin1Char('\t'))) {
    if (tabIdx > 0) {
      // Next tab stop after x.
      int next;
      if (nTabs <= 0 || !tabs) {
        next = ((x - origin) / defTab + 1) * defTab + origin;
      } else if (nTabs == 1) {
        int step = std::max(1, tabs[0]);
        next = ((x - origin) / step + 1) * step + origin;
      } else {
        next = x;
        for (int i = 0; i < nTabs; ++i)
          if (tabs[i] + origin > x) {
            next = tabs[i] + origin;
            break;
          }
      }
      x = next;
    }
    // Measured once, for the run drawn and the next tab stop.
    const int width = TextWidth(dc, f, part, nullptr);
    if (draw) DrawRun(dc, at + QPoint(x, 0), part, nullptr, 0, nullptr, width);
    // The position kept for tab stops and the returned width leave out the extra spacing that
    // TextWidth added.
    x += width - dc.st.charExtra * static_cast<int>(part.size());
    ++tabIdx;
  }
  return x;
}

LONG TabbedTextOut(HDC h, int x, int y, LPCSTR s, int n, int nTabs, const INT* tabs, int origin) {
  Dc* dc = DcFind(h);
  if (!dc) return 0;
  QString text = Decode(*dc, s, n);
  // The origin is made relative to x, because the runs are placed by offsets from x.
  int w = TabbedWidth(*dc, text, nTabs, tabs, origin - x, true, LpToDp(*dc, x, y));
  FontObj& f = *DcFont(*dc);
  // Width in the low word, height in the high word.
  return MAKELONG(w, f.ascent + f.descent);
}

DWORD GetTabbedTextExtent(HDC h, LPCSTR s, int n, int nTabs, const INT* tabs) {
  Dc* dc = DcFind(h);
  if (!dc) return 0;
  int w = TabbedWidth(*dc, Decode(*dc, s, n), nTabs, tabs, 0, false, QPoint());
  FontObj& f = *DcFont(*dc);
  return MAKELONG(w, f.ascent + f.descent);
}

BOOL GetTextExtentPoint32(HDC h, LPCSTR s, int c, LPSIZE sz) {
  Dc* dc = DcFind(h);
  if (!dc || !sz) return FALSE;
  FontObj& f = *DcFont(*dc);
  QString text = Decode(*dc, s, std::max(0, c));
  sz->cx = TextWidth(*dc, f, text, nullptr);
  sz->cy = f.ascent + f.descent;
  return TRUE;
}

BOOL GetTextExtentExPoint(HDC h, LPCSTR s, int n, int maxExtent, LPINT fit, LPINT dx, LPSIZE sz) {
  Dc* dc = DcFind(h);
  if (!dc) return FALSE;
  FontObj& f = *DcFont(*dc);
  // These metrics are built fresh from the font rather than taken from the cached ones.
  QFontMetrics m(f.font);
  // Widths and the count that fits are per byte; the bytes of one shown
  // character end together.
  std::vector<int> charBytes;
  QString text = Decode(*dc, s, std::max(0, n), &charBytes);
  int x = 0, count = 0, byte = 0;
  for (int i = 0; i < text.size(); ++i) {
    const int bytes = charBytes[static_cast<size_t>(i)];
    // Characters that have no bytes of their own add no width and no dx entry.
    if (bytes == 0) continue;
    const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
    x += (pair ? m.horizontalAdvance(text.mid(i, 2)) : m.horizontalAdvance(text[i])) + dc->st.charExtra;
    for (int b = 0; b < bytes; ++b)
      if (dx) dx[byte + b] = x;
    byte += bytes;
    // The fit count is in bytes: with per-character advances 10, 10, 10 and maxExtent 25, fit is
    // 2.
    if (x <= maxExtent) count = byte;
  }
  if (fit) *fit = count;
  if (sz) *sz = SIZE{x, f.ascent + f.descent};
  return TRUE;
}

BOOL GetTextMetrics(HDC h, LPTEXTMETRIC tm) {
  Dc* dc = DcFind(h);
  if (!dc || !tm) return FALSE;
  FontObj& f = *DcFont(*dc);
  memset(tm, 0, sizeof(*tm));
  tm->tmHeight = f.ascent + f.descent;
  tm->tmAscent = f.ascent;
  tm->tmDescent = f.descent;
  tm->tmInternalLeading = f.internalLeading;
  tm->tmExternalLeading = f.externalLeading;
  tm->tmAveCharWidth = f.aveWidth;
  tm->tmMaxCharWidth = f.maxWidth;
  tm->tmWeight = f.lf.lfWeight ? f.lf.lfWeight : FW_NORMAL;
  tm->tmDigitizedAspectX = 96;
  tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = f.lf.lfItalic;
  tm->tmUnderlined = f.lf.lfUnderline;
  tm->tmStruckOut = f.lf.lfStrikeOut;
  // The "fixed pitch" bit is set for variable-pitch fonts.
  tm->tmPitchAndFamily = static_cast<BYTE>((f.fixedPitch ? 0 : TMPF_FIXED_PITCH) | TMPF_TRUETYPE |
                                           TMPF_VECTOR | (f.fixedPitch ? FF_MODERN : FF_SWISS));
  tm->tmCharSet = f.lf.lfCharSet;
  return TRUE;
}

int GetTextFace(HDC h, int c, LPSTR name) {
  Dc* dc = DcFind(h);
  if (!dc) return 0;
  const char* face = DcFont(*dc)->lf.lfFaceName;
  int len = static_cast<int>(strlen(face));
  // A null buffer returns the name's length including the terminator. Otherwise at most c - 1
  // bytes are copied and the count returned excludes the terminator; a c of 0 returns 0.
  if (!name) return len + 1;
  int n = std::min(len, c - 1);
  if (n < 0) return 0;
  memcpy(name, face, n);
  name[n] = 0;
  return n;
}

BOOL GetCharWidth(HDC h, UINT first, UINT last, LPINT buf) {
  Dc* dc = DcFind(h);
  if (!dc || !buf || last < first) return FALSE;
  QFontMetrics m(DcFont(*dc)->font);
  for (UINT c = first; c <= last; ++c) {
    // Each code is taken as a single 1252 byte and measured by the character it maps to.
    char b = static_cast<char>(c);
    buf[c - first] = m.horizontalAdvance(From1252(&b, 1).at(0));
  }
  return TRUE;
}

BOOL GrayString(HDC h, HBRUSH, void*, LPARAM data, int n, int x, int y, int, int) {
  // Only the string form (no output function) is supported.
  Dc* dc = DcFind(h);
  if (!dc || !data) return FALSE;
  COLORREF old = dc->st.text;
  // Grays the text by switching the text colour to mid-gray for one TextOut; a count of 0 means
  // the string's full length.
  dc->st.text = RGB(128, 128, 128);
  BOOL ok = TextOut(h, x, y, reinterpret_cast<LPCSTR>(data),
                    n ? n : static_cast<int>(strlen(reinterpret_cast<LPCSTR>(data))));
  dc->st.text = old;
  return ok;
}

namespace plat {

TextBytes SetTextBytes(HDC h, TextBytes how) {
  Dc* dc = DcFind(h);
  // An unknown DC reports kUtf8Mixed; otherwise the mode is set and the previous one returned.
  if (!dc) return TextBytes::kUtf8Mixed;
  const TextBytes old = dc->st.bytes1252 ? TextBytes::kWindows1252 : TextBytes::kUtf8Mixed;
  dc->st.bytes1252 = how == TextBytes::kWindows1252;
  return old;
}

TextBytes GetTextBytes(HDC h) {
  Dc* dc = DcFind(h);
  return dc && dc->st.bytes1252 ? TextBytes::kWindows1252 : TextBytes::kUtf8Mixed;
}

}  // namespace plat

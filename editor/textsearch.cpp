#include "editor/textsearch.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/literalscan.h"
#include "editor/loadedcursor.h"
#include "editor/loadedlines.h"
#include "editor/regexp.h"

namespace {

void Lower(std::string& s) {
  const unsigned char* lower = LowerCaseTable();
  for (char& c : s) c = static_cast<char>(lower[static_cast<unsigned char>(c)]);
}

// NUL, CR and LF as keys.
const KeyBytes& TextsearchStopBytes() {
  static const KeyBytes keys = [] {
    KeyBytes k;
    k.Add('\0');
    k.Add('\r');
    k.Add('\n');
    return k;
  }();
  return keys;
}

// The first `length` bytes of a line before its first CR or LF, or a NUL
// (which ends the text for the regex matcher).
int TextsearchTextEnd(const char* text, int length) {
  const char* at = FindAnyByte(text, text + length, TextsearchStopBytes());
  return at != nullptr ? static_cast<int>(at - text) : length;
}

// The same for a text as read from a file, of `length` bytes in all: only
// its last two bytes may be CR or LF (its line end, or a lone one ending
// the file), and it holds no NUL.
int TextsearchReadTextEnd(const char* text, int length, int bound) {
  int content = length;
  while (content > 0 && content > length - 2 && (text[content - 1] == '\r' || text[content - 1] == '\n'))
    --content;
  return std::min(content, bound);
}

// Where a line is known to hold one of the scanned strings in the bytes a
// search looks at: the string's first byte, or null when that is not known.
using Seen = const char*;

// A pattern made ready for searching: compiled once and kept for the next
// search of the same pattern (replacing all calls FindText for each match).
struct Prepared {
  std::string typed;    // the pattern as given
  std::string pattern;  // lower case unless matchCase
  bool matchCase = false;
  bool regex = false;
  bool valid = false;
  bool ready = false;
  RegExp re;
  // The plain pattern, or strings every regex match contains, looked for
  // in the line bytes as they are (case folded unless matchCase).
  LiteralScan scan;
  std::string work;  // a line's text case folded for the regex matcher
  // A regex whose matches are the scanned strings, none holding a NUL or a
  // line break: a string the scan found is a match, its length known by
  // which string stands there. Empty otherwise.
  std::vector<std::string> literals;
  // The bytes a string of `literals` begins with (either case unless matchCase).
  bool literalStart[256] = {};

  // Whether the pattern is the one made ready (equal lengths and bytes:
  // the given text has no NUL before its end).
  bool Holds(const CString& text, bool withCase, bool asRegex) const {
    return ready && withCase == matchCase && asRegex == regex && SameText(text);
  }
  // Whether `text` is the pattern as given (whatever its kind).
  bool SameText(const CString& text) const {
    return static_cast<size_t>(text.GetLength()) == typed.size() &&
           SameBytes(text, typed.data(), typed.size());
  }

  // The pattern up to its first NUL.
  void Prepare(const CString& text, bool withCase, bool asRegex) {
    ready = true;
    typed = static_cast<const char*>(text);
    pattern = typed;
    if (!withCase) Lower(pattern);
    matchCase = withCase;
    regex = asRegex;
    valid = !regex || re.Compile(pattern.c_str());
    auto fold = matchCase ? LiteralScan::Fold::kExact : LiteralScan::Fold::kLowerCase;
    scan.Set(regex ? re.RequiredStrings() : std::vector<std::string>{pattern}, fold);
    literals.clear();
    std::fill(std::begin(literalStart), std::end(literalStart), false);
    if (regex && valid && re.MatchesAreStrings()) LearnLiterals();
  }

  void LearnLiterals() {
    std::vector<std::string> strings = re.MatchStrings();
    std::vector<std::string> scanned = re.RequiredStrings();
    std::sort(strings.begin(), strings.end());
    std::sort(scanned.begin(), scanned.end());
    if (strings != scanned) return;
    for (const std::string& l : strings) {
      if (l.find_first_of(std::string_view("\0\r\n", 3)) != std::string::npos) return;
    }
    literals = std::move(strings);
    const unsigned char* lower = LowerCaseTable();
    for (int c = 0; c < 256; ++c) {
      const unsigned char folded = matchCase ? static_cast<unsigned char>(c) : lower[c];
      for (const std::string& l : literals) {
        if (!l.empty() && static_cast<unsigned char>(l[0]) == folded) literalStart[c] = true;
      }
    }
  }

  // Bytes of the string of `literals` that stands at `at` (ending by `end`), or 0.
  int LiteralAt(const char* at, const char* end) const {
    const unsigned char* fold = matchCase ? nullptr : LowerCaseTable();
    for (const std::string& l : literals) {
      if (l.size() > static_cast<size_t>(end - at)) continue;
      bool same = true;
      if (fold == nullptr) {
        same = SameBytes(at, l.data(), l.size());
      } else {
        for (size_t i = 0; i < l.size() && same; ++i)
          same = fold[static_cast<unsigned char>(at[i])] == static_cast<unsigned char>(l[i]);
      }
      if (same) return static_cast<int>(l.size());
    }
    return 0;
  }

  // The match at `hit`, a string the scan found in a line's bytes [text,
  // end) from `from` on, when it is the leftmost there: its length, or 0
  // when not known so. Strings found by keys further in may begin up to
  // the scan's reach before it; none begins between lines.
  int LeftmostLiteral(const char* from, const char* hit, const char* end) const {
    int length = LiteralAt(hit, end);
    if (length == 0) return 0;
    for (const char* s = std::max(from, hit - static_cast<long>(scan.Reach())); s < hit; ++s) {
      if (literalStart[static_cast<unsigned char>(*s)] && LiteralAt(s, end) != 0) return 0;
    }
    return length;
  }
};

// The flags a search's kind is told by.
constexpr UINT kFindKind = FIND_FORWARD | FIND_MATCH_CASE | FIND_REGEX;
// No kind of search: Find Next takes no match from the list.
constexpr UINT kNoQuickKind = ~0u;

// What a thread's searches keep from one to the next: the pattern made
// ready, and where the last forward search over loaded lines stood.
struct SearchState {
  Prepared prepared;
  LoadedCursor cursor;
  // The kind (kFindKind's flags) of a forward search of the prepared
  // pattern whose next match the cursor's list may give (a plain text, or
  // a regex whose matches are its strings), else kNoQuickKind.
  UINT quickKind = kNoQuickKind;
};
// The editor is linked into programs only, never a library loaded later:
// the state is reached without a call for its place.
SearchState& TextsearchState() {
  thread_local SearchState state __attribute__((tls_model("initial-exec")));
  return state;
}

// Each search of all matches asks for the same pattern again: that check
// stays inline.
Prepared& PreparedIn(SearchState& state, const CString& pattern, bool matchCase, bool regex) {
  Prepared& prepared = state.prepared;
  if (!prepared.Holds(pattern, matchCase, regex)) {
    prepared.Prepare(pattern, matchCase, regex);
    state.cursor.Forget();  // its list holds the last pattern's strings
    const bool listed = prepared.valid && (!regex || !prepared.literals.empty());
    state.quickKind =
        listed ? FIND_FORWARD | (matchCase ? UINT{FIND_MATCH_CASE} : 0u) | (regex ? UINT{FIND_REGEX} : 0u)
               : kNoQuickKind;
  }
  return prepared;
}
Prepared& PreparedFor(const CString& pattern, bool matchCase, bool regex) {
  return PreparedIn(TextsearchState(), pattern, matchCase, regex);
}

// Where the next line's text begins when the texts follow one another: a
// borrowed text takes its bytes and NUL, an own one its room and the next
// one's header (whose bytes a scan may hit: such a hit is only looked at).
const char* TextsearchSpanEnd(const EditLine* line) {
  int capacity = TextCapacity(line);
  return line->text +
         (capacity != 0 ? capacity + static_cast<int>(sizeof(EditTextHeader)) : line->length + 1);
}

// Passes over lines without any of the scanned strings, scanning runs of
// lines whose texts follow one another in memory as one block (a NUL ends
// each text, so no string found spans two lines): the first line at or
// after `line` that may hold one (from byte `from` on in `line`), the limit
// line, or null at the end; `seen` tells where a string was found in the
// line's bytes.
EditLine* TextsearchSkip(EditLine* line, int from, const EditLine* limit, const LiteralScan& scan,
                         Seen* seen) {
  *seen = nullptr;
  constexpr int kFirstRun = 4;  // lines; runs grow while nothing is found
  constexpr int kLongestRun = 4096;
  for (int run = kFirstRun; line != nullptr && line != limit && line->text != nullptr;) {
    EditLine* last = line;
    for (int n = 1; n < run; ++n) {
      EditLine* next = last->next();
      if (next == nullptr || next == limit || next->text != TextsearchSpanEnd(last)) break;
      last = next;
    }
    const char* begin = line->text + from;
    from = 0;
    long at = scan.Find(begin, static_cast<size_t>(last->text + last->length - begin));
    if (at >= 0) {
      const char* hit = begin + at;
      while (hit >= TextsearchSpanEnd(line)) line = line->next();
      if (hit < line->text + line->length) *seen = hit;
      return line;
    }
    line = last->next();
    run = std::min(run * 2, kLongestRun);
  }
  return line;
}

// Backward over lines exactly as loaded: each block of loaded texts is
// scanned for the rightmost string that ends by byte `to` of `line` (and
// begins at or after the limit line's text), and the hit is mapped back to
// its line, which is where `line` is left; at the limit line or the first
// line without a hit. False when the blocks do not hold the lines as
// expected: `line` is then where the caller's walk goes on.
bool TextsearchSkipLoadedBack(EditLine*& line, int to, const EditLine* limit, const LiteralScan& scan,
                              const LoadedLines& loaded) {
  if (scan.HasNul()) return false;  // a string could span two texts
  while (line != nullptr && line != limit && line->text != nullptr) {
    LoadedLines::Span span;
    long following = 0;
    if (!loaded.TextSpanOf(line->text, &span) || loaded.LinesFrom(line->lineNumber - 1, &following) != line)
      return false;
    const char* start = span.begin;
    long firstLine = span.firstLine;
    bool limitHere = limit != nullptr && limit->lineNumber - 1 >= span.firstLine;
    if (limitHere) {
      if (limit->text == nullptr || limit->text < span.begin || limit->text > line->text) return false;
      start = limit->text;
      firstLine = limit->lineNumber - 1;
    }
    const char* stop = line->text + to;
    long at = scan.FindLast(start, static_cast<size_t>(stop - start));
    if (at >= 0) {
      const char* hit = start + at;
      EditLine* found = hit >= line->text ? line : loaded.LineOfText(span, hit, firstLine);
      if (found == nullptr || found->text == nullptr || hit < found->text ||
          hit >= found->text + found->length)
        return false;
      line = found;
      return true;
    }
    if (limitHere) {
      line = const_cast<EditLine*>(limit);
      return true;
    }
    if (span.firstLine == 0) {
      line = nullptr;
      return true;
    }
    EditLine* before = loaded.LineAt(span.firstLine - 1);
    if (before == nullptr || before->next() != loaded.LineAt(span.firstLine)) return false;
    line = before;
    to = static_cast<int>(before->length);
  }
  return true;
}

struct Search {
  FindRecord* rec;
  Prepared* p;
  bool forward;
  // The line searched holds its text as read from its file.
  bool lineAsRead = false;

  // The match in [from, to) of a line's bytes: its offset, or -1. Forward
  // the string the caller saw there is the first one from `from` on.
  int Plain(const char* text, int from, int to, Seen seen) {
    long at = -1;
    if (!forward)
      at = p->scan.FindLast(text + from, to - from);
    else
      at = seen != nullptr ? seen - (text + from) : p->scan.Find(text + from, to - from);
    if (at < 0) return -1;
    rec->matchLength = static_cast<int>(p->pattern.size());
    return from + static_cast<int>(at);
  }

  // `seen`: where the caller found a string every match holds in [from, to)
  // forward, [from, len) backward.
  int Regex(const char* text, int len, int from, int to, Seen seen) {
    // Lines without a string every match holds are passed over uncopied.
    int reach = forward ? to : len;
    if (!p->scan.Empty() && seen == nullptr && (from >= reach || p->scan.Find(text + from, reach - from) < 0))
      return -1;
    // Forward a limit cuts the text; backward a match must end before `to`.
    int bound = forward ? std::min(len, to) : len;
    int end = lineAsRead ? TextsearchReadTextEnd(text, len, bound) : TextsearchTextEnd(text, bound);
    if (from > end) return -1;
    std::string_view subject(text, end);
    if (!p->matchCase) {
      p->work.assign(subject);
      Lower(p->work);
      subject = p->work;
    }
    RegExp& re = p->re;
    if (forward) {
      // The line holds a required string: Exec need not look for it again.
      // When the strings are the matches, the leftmost lies within the
      // scan's reach before the one seen.
      int start = from;
      if (seen != nullptr && re.MatchesAreStrings())
        start = std::max(from, static_cast<int>(seen - text) - static_cast<int>(p->scan.Reach()));
      int at = re.ExecIn(subject, start, RegExp::Prefilter::kSeen);
      if (at < 0) {
        if (re.Undecided()) rec->undecided = true;
        return -1;
      }
      Take(text);
      return at;
    }
    int found = -1;
    for (int s = from; s <= end;) {
      int at = re.ExecIn(subject, s, RegExp::Prefilter::kLookFirst);
      if (at < 0 && re.Undecided()) rec->undecided = true;
      if (at < 0 || at > to) break;
      if (at + re.MatchLength() <= to) {
        found = at;
        Take(text);
      }
      s = at + 1;
    }
    return found;
  }

  int InRange(const char* text, int len, int from, int to, Seen seen = nullptr) {
    if (text == nullptr || !(to > from || (p->regex && to >= from))) return -1;
    return p->regex ? Regex(text, len, from, to, seen) : Plain(text, from, to, seen);
  }

  // `text`: the line as it is, whose bytes the groups put back (the text
  // matched may be its case-folded copy).
  void Take(const char* text) {
    rec->matchLength = p->re.MatchLength();
    if (rec->replacement.IsEmpty()) {
      if (!rec->substituted.IsEmpty()) rec->substituted.Empty();
      return;
    }
    char* sub = p->re.Substitute(rec->replacement, p->matchCase ? nullptr : text);
    rec->substituted = sub != nullptr ? sub : "";
    std::free(sub);
  }
};

}  // namespace

BOOL HasRegexChars(const char* text) {
  return text != nullptr && std::strpbrk(text, "$*+.?[\\]^") != nullptr;
}

int FindFirst(const char* pattern, const char* text, int len) {
  if (pattern == nullptr || text == nullptr || *pattern == '\0' || len <= 0) return -1;
  size_t at = std::string_view(text, len).find(pattern);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int FindLast(const char* pattern, const char* text, int len) {
  if (pattern == nullptr || text == nullptr || *pattern == '\0' || len <= 0) return -1;
  size_t at = std::string_view(text, len).rfind(pattern);
  return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

int FindInLine(const char* text, int length, int from, int to, FindRecord* rec) {
  if (rec == nullptr || text == nullptr || rec->pattern.IsEmpty()) return -1;
  bool matchCase = (rec->flags & FIND_MATCH_CASE) != 0;
  bool regex = (rec->flags & FIND_REGEX) != 0;
  Search search{rec, &PreparedFor(rec->pattern, matchCase, regex), (rec->flags & FIND_FORWARD) != 0};
  if (!search.p->valid) return -1;
  from = std::clamp(from, 0, length);
  to = std::clamp(to, from, length);
  return search.InRange(text, length, from, to);
}

BOOL FindPatternCompiles(const FindRecord& rec) {
  if (rec.pattern.IsEmpty()) return FALSE;
  bool regex = (rec.flags & FIND_REGEX) != 0;
  return PreparedFor(rec.pattern, (rec.flags & FIND_MATCH_CASE) != 0, regex).valid ? TRUE : FALSE;
}

namespace {

// Forward over lines as loaded, the cursor going from line to line by
// the texts' bytes. kLost when the blocks do not hold the lines as
// expected: the caller searches from pos again, line by line.
enum class LoadedFind { kFound, kNone, kLost };
LoadedFind TextsearchFindLoaded(Search& search, EditPos& pos, const EditPos& limit, const LoadedLines& loaded,
                                LoadedCursor& cursor) {
  using Step = LoadedCursor::Step;
  if (!cursor.MoveTo(pos.line, loaded)) return LoadedFind::kLost;
  // A line's start needs no length (Mark All goes on from the next line's).
  int from = pos.offset <= 0 || cursor.Text() == nullptr ? 0 : std::min(pos.offset, cursor.Length());
  // Texts as loaded are as read from the file.
  search.lineAsRead = true;
  for (;;) {
    const char* hit = nullptr;
    Step step = cursor.Scan(from, limit.line, search.p->scan, &hit);
    if (step == Step::kLost) return LoadedFind::kLost;
    if (step == Step::kEnd) return LoadedFind::kNone;
    EditLine* line = cursor.Line();
    const int len = cursor.Text() != nullptr ? cursor.Length() : 0;
    const bool last = line == limit.line;
    if (line != pos.line) from = 0;
    int to = last ? std::max(from, std::min(limit.offset, len)) : len;
    // A string seen on the limit line may lie beyond the limit.
    int at = search.InRange(cursor.Text(), len, from, to, last ? nullptr : hit);
    if (at >= 0) {
      pos = {line, at};
      return LoadedFind::kFound;
    }
    if (last) return LoadedFind::kNone;
    step = cursor.Next();
    if (step == Step::kEnd) return LoadedFind::kNone;
    if (step == Step::kLost) return LoadedFind::kLost;
    from = 0;
  }
}

// The search of FindText with its pattern made ready.
BOOL TextsearchFind(Search& search, EditPos& pos, EditPos& limit, const LoadedLines* asLoaded,
                    LoadedCursor& cursor) {
  const bool skip = !search.p->scan.Empty();
  if (skip && search.forward && asLoaded != nullptr) {
    LoadedFind found = TextsearchFindLoaded(search, pos, limit, *asLoaded, cursor);
    if (found != LoadedFind::kLost) return found == LoadedFind::kFound;
    asLoaded = nullptr;
  }
  pos.offset = std::max(0, std::min<int>(pos.offset, pos.line->length));
  for (EditLine* line = pos.line; line != nullptr; line = search.forward ? line->next() : line->prev()) {
    Seen seen = nullptr;
    if (skip && search.forward) {
      // The start line is scanned from the start on, with the lines after.
      line = TextsearchSkip(line, line == pos.line ? pos.offset : 0, limit.line, search.p->scan, &seen);
      if (line == nullptr) break;
    } else if (skip && asLoaded != nullptr) {
      int to = line == pos.line ? pos.offset : static_cast<int>(line->length);
      // Where the blocks do not hold the lines, each line is looked at.
      if (!TextsearchSkipLoadedBack(line, to, limit.line, search.p->scan, *asLoaded)) asLoaded = nullptr;
      if (line == nullptr) break;
    }
    int len = line->text != nullptr ? line->length : 0;
    bool first = line == pos.line;
    bool last = line == limit.line;
    int from = 0;
    int to = len;
    if (search.forward) {
      if (first) from = pos.offset;
      if (last) to = std::max(from, std::min(limit.offset, len));
    } else {
      if (first) to = pos.offset;
      if (last) from = std::max(0, std::min(limit.offset, to));
    }
    // A string seen on the limit line may lie beyond the limit.
    // A loaded text is borrowed until the line changes.
    search.lineAsRead = IsBorrowed(line) && !line->shared;
    int at = search.InRange(line->text, len, from, to, last ? nullptr : seen);
    if (at >= 0) {
      pos.line = line;
      pos.offset = at;
      return TRUE;
    }
    if (last) break;
  }
  return FALSE;
}

// The search set up for a record, or null when nothing can be found.
bool TextsearchSetUp(FindRecord* rec, SearchState& state, Search* search) {
  if (rec == nullptr || rec->pattern.IsEmpty()) return false;
  if (*static_cast<const char*>(rec->pattern) == '\0') return false;
  bool matchCase = (rec->flags & FIND_MATCH_CASE) != 0;
  bool regex = (rec->flags & FIND_REGEX) != 0;
  *search = Search{rec, &PreparedIn(state, rec->pattern, matchCase, regex), (rec->flags & FIND_FORWARD) != 0};
  return search->p->valid;
}

// FindText where the list gives no match: the search set up and run.
__attribute__((noinline)) BOOL TextsearchFindOn(SearchState& state, EditPos& pos, EditPos& limit,
                                                FindRecord* rec, const LoadedLines* asLoaded) {
  Search search{};
  if (pos.line == nullptr || !TextsearchSetUp(rec, state, &search)) return FALSE;
  return TextsearchFind(search, pos, limit, asLoaded, state.cursor);
}

// The listed string at `hit` as the match of a regex whose matches are
// the strings, searched from `pos`: its length, or 0 when the search
// must look (a string found further in may begin before it, or a
// replacement asks for the groups).
__attribute__((noinline)) int TextsearchListedRegexMatch(SearchState& state, const EditPos& pos,
                                                         FindRecord* rec, const char* hit) {
  if (!rec->replacement.IsEmpty()) return 0;
  LoadedCursor& cursor = state.cursor;
  const char* text = cursor.Text();
  const char* from = cursor.Line() == pos.line ? text + pos.offset : text;
  int length = state.prepared.LeftmostLiteral(from, hit, text + cursor.Length());
  if (length != 0 && !rec->substituted.IsEmpty()) rec->substituted.Empty();
  return length;
}

}  // namespace

BOOL FindText(EditPos& pos, EditPos& limit, FindRecord* rec, const LoadedLines* asLoaded) {
  SearchState& state = TextsearchState();
  // Find Next of the pattern made ready over lines as loaded: mostly the
  // next string the cursor has listed is the match.
  const char* hit = nullptr;
  if (asLoaded != nullptr && limit.line == nullptr && rec != nullptr &&
      (rec->flags & kFindKind) == state.quickKind && state.prepared.SameText(rec->pattern) &&
      state.cursor.Listed(pos.line, pos.offset, *asLoaded, &hit)) {
    const int length = (rec->flags & FIND_REGEX) == 0 ? static_cast<int>(state.prepared.pattern.size())
                                                      : TextsearchListedRegexMatch(state, pos, rec, hit);
    // Else the search finds it (the cursor goes back to pos).
    if (length != 0) {
      pos = {state.cursor.Line(), static_cast<int>(hit - state.cursor.Text())};
      rec->matchLength = length;
      return TRUE;
    }
  }
  return TextsearchFindOn(state, pos, limit, rec, asLoaded);
}

namespace {

// FindEachLine over lines as loaded: the cursor goes from line to line
// by the strings it lists. False when the blocks do not hold the lines as
// expected: `*resume` is then the line to go on from.
bool TextsearchEachLoaded(Search& search, EditLine* first, const LoadedLines& loaded, LoadedCursor& cursor,
                          FoundLine each, void* context, long* lines, EditLine** resume) {
  using Step = LoadedCursor::Step;
  *resume = first;
  if (!cursor.MoveTo(first, loaded)) return false;
  search.lineAsRead = true;
  // Where the strings are the matches (a plain text, or a regex of
  // strings), a string found marks its line, and the next one listed on a
  // later line is the next line to mark.
  const bool stringsMatch = !search.p->regex || !search.p->literals.empty();
  const char* hit = nullptr;
  Step step = cursor.Scan(0, nullptr, search.p->scan, &hit);
  for (;;) {
    if (step == Step::kEnd) return true;
    if (step == Step::kLost) return false;
    EditLine* line = cursor.Line();
    const int len = cursor.Text() != nullptr ? cursor.Length() : 0;
    const bool listed = hit != nullptr && stringsMatch;
    if (listed || search.InRange(cursor.Text(), len, 0, len, hit) >= 0) {
      ++*lines;
      each(context, line);
    }
    *resume = nullptr;  // the line after this one
    if (listed && cursor.TakeOnLaterLine(&hit)) continue;
    step = cursor.Next();
    if (step == Step::kEnd) return true;
    if (step == Step::kLost) {
      *resume = line->next();
      return false;
    }
    *resume = cursor.Line();
    hit = nullptr;
    step = cursor.Scan(0, nullptr, search.p->scan, &hit);
  }
}

}  // namespace

long FindEachLine(EditLine* first, FindRecord* rec, const LoadedLines* asLoaded, FoundLine each,
                  void* context) {
  Search search{};
  SearchState& state = TextsearchState();
  if (first == nullptr || !TextsearchSetUp(rec, state, &search)) return 0;
  search.forward = true;
  long lines = 0;
  // Each line found is handed on: its record is fetched ahead.
  state.cursor.SetRecords(LoadedCursor::Records::kTouched);
  if (asLoaded != nullptr && !search.p->scan.Empty()) {
    EditLine* resume = nullptr;
    bool done = TextsearchEachLoaded(search, first, *asLoaded, state.cursor, each, context, &lines, &resume);
    if (done || resume == nullptr) {
      state.cursor.SetRecords(LoadedCursor::Records::kUntouched);
      return lines;
    }
    first = resume;
    asLoaded = nullptr;
  }
  EditPos pos{first, 0};
  EditPos none;
  while (TextsearchFind(search, pos, none, asLoaded, state.cursor)) {
    ++lines;
    each(context, pos.line);
    // One match a line is all there is to find.
    EditLine* next = pos.line->next();
    if (next == nullptr) break;
    pos = {next, 0};
  }
  state.cursor.SetRecords(LoadedCursor::Records::kUntouched);
  return lines;
}

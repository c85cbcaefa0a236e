#include "plugins/common/option_edit.h"

#include <algorithm>
#include <set>

#include "plugins/common/option_words.h"

namespace {

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  for (size_t pos = 0; pos < text.size();) {
    if (text[pos] == ' ') {
      ++pos;
      continue;
    }
    size_t end = OptionWordEnd(text, pos);
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

std::vector<std::string> SplitFolders(const std::string& list) {
  std::vector<std::string> folders;
  if (list.empty()) return folders;
  size_t start = 0;
  for (size_t semi = list.find(';'); semi != std::string::npos; semi = list.find(';', start)) {
    folders.push_back(list.substr(start, semi - start));
    start = semi + 1;
  }
  folders.push_back(list.substr(start));
  return folders;
}

bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

// The stored words, each marked when taken away, with the words put in
// before it (or at the end).
class WordEdit {
 public:
  explicit WordEdit(const std::string& stored) : m_words(SplitWords(stored)) {
    m_removed.assign(m_words.size(), false);
    m_inserted.resize(m_words.size() + 1);
  }

  size_t Size() const { return m_words.size(); }
  const std::string& Word(size_t i) const { return m_words[i]; }
  bool Removed(size_t i) const { return m_removed[i]; }
  void Remove(size_t i) {
    m_removed[i] = true;
    m_changed = true;
  }
  // Puts `words` in before word `at` (Size(): at the end).
  void Insert(size_t at, const std::vector<std::string>& words) {
    if (words.empty()) return;
    auto& slot = m_inserted[at];
    slot.insert(slot.end(), words.begin(), words.end());
    m_changed = true;
  }
  bool Kept(const std::string& word) const {
    for (size_t i = 0; i < m_words.size(); ++i)
      if (!m_removed[i] && m_words[i] == word) return true;
    for (const auto& slot : m_inserted)
      if (Holds(slot, word)) return true;
    return false;
  }

  // The stored text itself when nothing changed; else the words with one
  // blank between them, ending in a blank as the stored text did (or as the
  // pages write when it was empty).
  std::string Text(const std::string& stored) const {
    if (!m_changed) return stored;
    std::string out;
    auto add = [&](const std::string& w) { out += (out.empty() ? "" : " ") + w; };
    for (size_t i = 0; i <= m_words.size(); ++i) {
      for (const std::string& w : m_inserted[i]) add(w);
      if (i < m_words.size() && !m_removed[i]) add(m_words[i]);
    }
    if (!out.empty() && (stored.empty() || stored.back() == ' ')) out += ' ';
    return out;
  }

 private:
  std::vector<std::string> m_words;
  std::vector<bool> m_removed;
  std::vector<std::vector<std::string>> m_inserted;
  bool m_changed = false;
};

// Where a folder's include switch stands: as the pages write it (quoted
// as needed) or as it was written before quoting (which may be several
// words). Returns the number of words it takes at `at`, or 0.
size_t FolderWordsAt(const WordEdit& edit, size_t at, const std::string& prefix, const std::string& folder) {
  for (const std::string& form : {OptionWord(prefix, folder), prefix + folder}) {
    std::vector<std::string> words = SplitWords(form);
    if (words.empty() || at + words.size() > edit.Size()) continue;
    bool match = true;
    for (size_t k = 0; k < words.size() && match; ++k)
      match = !edit.Removed(at + k) && edit.Word(at + k) == words[k];
    if (match) return words.size();
  }
  return 0;
}

void EditIncludes(WordEdit& edit, const IncludeEdit& inc) {
  if (inc.read == inc.now) return;
  const std::vector<std::string> read = SplitFolders(inc.read), now = SplitFolders(inc.now);
  size_t after = 0;  // after the last include switch of a folder that stays
  for (size_t i = 0; i < edit.Size(); ++i) {
    for (const std::string& folder : read) {
      size_t n = FolderWordsAt(edit, i, inc.prefix, folder);
      if (!n) continue;
      if (Holds(now, folder)) {
        after = i + n;
      } else {
        for (size_t k = 0; k < n; ++k) edit.Remove(i + k);
      }
      i += n - 1;
      break;
    }
  }
  std::vector<std::string> added;
  for (const std::string& folder : now)
    if (!folder.empty() && !Holds(read, folder)) added.push_back(OptionWord(inc.prefix, folder));
  edit.Insert(after, added);
}

void AddWords(std::set<std::string>& to, const CString& text) {
  for (std::string& w : SplitWords(text.str())) to.insert(std::move(w));
}

bool MemberChanged(int m, const OptionValues& read, const OptionValues& now) {
  if (m < 0) return false;
  const auto i = static_cast<size_t>(m);
  return read.num[i] != now.num[i] || read.text[i] != now.text[i];
}

bool MembersChanged(const BuildStep& s, const OptionValues& read, const OptionValues& now) {
  return s.op == BuildOp::kRangeValue &&
         (MemberChanged(s.member, read, now) || MemberChanged(s.member2, read, now));
}

void EditPage(WordEdit& edit, const OptionPageEdit& page) {
  const OptionPageTable& table = *page.table;
  std::vector<size_t> changed;
  std::set<std::string> before, kept, written;
  for (size_t i = 0; i < table.build.size(); ++i) {
    const BuildStep& s = table.build[i];
    const CString read = BuildOptionStep(s, *page.read, page.owner, RangeAlerts::kQuiet);
    const CString now = BuildOptionStep(s, *page.now, page.owner, RangeAlerts::kQuiet);
    AddWords(written, read);
    if (read == now) {
      // A value typed out of range is told, also when it writes what the
      // string held.
      if (MembersChanged(s, *page.read, *page.now))
        BuildOptionStep(s, *page.now, page.owner, RangeAlerts::kShow);
      AddWords(kept, now);
      continue;
    }
    changed.push_back(i);
    AddWords(before, read);
  }
  if (changed.empty()) return;
  std::set<int> changedMembers;
  for (size_t i : changed) changedMembers.insert(table.build[i].member);
  // The words the changed steps wrote and the words their members read go;
  // what the unchanged steps still write stays.
  size_t at = edit.Size();
  size_t lastOwned = edit.Size();
  for (size_t i = 0; i < edit.Size(); ++i) {
    if (edit.Removed(i)) continue;
    const std::string& w = edit.Word(i);
    const CString word(w.c_str());
    bool read = false;
    for (int m : changedMembers) read = read || (m >= 0 && IsMemberSwitch(table, m, word));
    if ((before.count(w) || read) && !kept.count(w)) {
      edit.Remove(i);
      if (at == edit.Size()) at = i;
    } else if (written.count(w)) {
      lastOwned = i;
    }
  }
  if (at == edit.Size() && lastOwned < edit.Size()) at = lastOwned + 1;
  std::vector<std::string> added;
  for (size_t i : changed) {
    const CString now = BuildOptionStep(table.build[i], *page.now, page.owner, RangeAlerts::kShow);
    for (const std::string& w : SplitWords(now.str()))
      if (!edit.Kept(w) && !Holds(added, w)) added.push_back(w);
  }
  edit.Insert(at, added);
}

}  // namespace

std::string EditOptionString(const std::string& stored, const std::vector<OptionPageEdit>& pages,
                             const IncludeEdit* includes) {
  WordEdit edit(stored);
  if (includes) EditIncludes(edit, *includes);
  for (const OptionPageEdit& page : pages) EditPage(edit, page);
  return edit.Text(stored);
}

#include "editor/literalscan.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <cstring>

#include "platform/base/vector_state.h"
#include "platform/base/charcase.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the processor has AVX2, the scans for pairs of bytes take 32 bytes
// a step (chosen at run time: the rest of the program is built without it).
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LITERALSCAN_WIDE 1
#define LITERALSCAN_WIDE_TARGET __attribute__((target("avx2")))
#include <immintrin.h>
#else
#define LITERALSCAN_WIDE 0
#endif

#if defined(__SSE2__)
// Long scans run ahead of the hardware's own fetching, which stops at page
// ends: once per cache line, the line a page ahead is asked for.
static inline void LiteralscanAhead(const char* base, const char* at) {
  constexpr long kAhead = 4096;
  constexpr long kLine = 64;
  if (((at - base) & (kLine - 1)) == 0) _mm_prefetch(at + kAhead, _MM_HINT_T0);
}

// Tests 16-byte steps by `hits` (the places of a step where a key stands,
// as a bit mask) while `reach` bytes are left, then the rest in one step
// that ends `reach` bytes before the end, without the places done: the
// first place found, or null. Wants `reach` bytes at p at least.
template <class Hits>
static inline const char* ScanSteps16(const char* p, const char* end, long reach, Hits hits) {
  for (const char* base = p; end - p >= reach; p += 16) {
    LiteralscanAhead(base, p);
    if (unsigned mask = hits(p)) return p + __builtin_ctz(mask);
  }
  const char* last = end - reach;
  unsigned mask = hits(last) & (0xFFFFu << (p - last));
  return mask != 0 ? last + __builtin_ctz(mask) : nullptr;
}
#endif

#if LITERALSCAN_WIDE
// The wide scans go twice as fast: they ask for the line four pages ahead,
// into the second-level cache, which keeps more of the fetches in flight
// when the text comes from memory.
static inline void LiteralscanWideAhead(const char* base, const char* at) {
  constexpr long kAhead = 16384;
  constexpr long kLine = 64;
  if (((at - base) & (kLine - 1)) == 0) _mm_prefetch(at + kAhead, _MM_HINT_T1);
}

static bool LiteralscanWide() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}
#endif

namespace {

// A single string's scan by memchr gives way to the scan by two bytes once
// its key byte stopped it this often, on average every so many bytes.
constexpr long kLiteralscanMissesToTry = 16;
constexpr long kLiteralscanBytesPerMiss = 256;

// Bytes of source text from the most to the least common; the rest are rare.
constexpr char kCommonBytes[] =
    " etaoinsrlcdhupmf_g(y);,=b*.x>-v\t0k1\"/{}+w[]2#ETAOINSRLCDUP<38&!45|69:7'%?\\@";

int Commonness(unsigned char c) {
  const char* at = std::strchr(kCommonBytes, c);
  return c == 0 || at == nullptr ? 0 : static_cast<int>(sizeof kCommonBytes - (at - kCommonBytes));
}

// The forms a pattern byte takes in the text: itself, or all its cases.
int Forms(const unsigned char* fold, unsigned char c, unsigned char* out) {
  int n = 0;
  for (int t = 1; t < 256; ++t) {
    if ((fold != nullptr ? fold[t] : t) == c) out[n++] = static_cast<unsigned char>(t);
  }
  return n;
}

}  // namespace

const unsigned char* LowerCaseTable() {
  static const auto* table = [] {
    static unsigned char t[256];
    for (int c = 0; c < 256; ++c) t[c] = mirt::ToLower1252(static_cast<unsigned char>(c));
    return t;
  }();
  return table;
}

bool KeyBytes::Add(unsigned char a, unsigned char b, unsigned char caseA, unsigned char caseB) {
  if (count == 4) return false;
  // Unused slots repeat the last key, so that a scan may test all four.
  for (int i = count; i < 4; ++i) {
    std::memset(first[i], a | caseA, 16);
    std::memset(second[i], b | caseB, 16);
    std::memset(firstCase[i], caseA, 16);
    std::memset(secondCase[i], caseB, 16);
  }
  ++count;
  return true;
}

const KeyBytes& LineBreakBytes() {
  static const KeyBytes keys = [] {
    KeyBytes k;
    k.Add('\r');
    k.Add('\n');
    return k;
  }();
  return keys;
}

bool KeyBytes::Has(unsigned char a, unsigned char b) const {
  for (int i = 0; i < count; ++i) {
    if (first[i][0] == a && second[i][0] == b) return true;
  }
  return false;
}

const char* FindAnyByte(const char* p, const char* end, const KeyBytes& keys) {
  if (keys.count == 1) return static_cast<const char*>(std::memchr(p, keys.first[0][0], end - p));
#if defined(__SSE2__)
  auto lanes = [&keys](int i) { return _mm_load_si128(reinterpret_cast<const __m128i*>(keys.first[i])); };
  const __m128i k0 = lanes(0), k1 = lanes(1), k2 = lanes(2), k3 = lanes(3);
  auto hits = [&](const char* at) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, k0), _mm_cmpeq_epi8(x, k1)),
                               _mm_or_si128(_mm_cmpeq_epi8(x, k2), _mm_cmpeq_epi8(x, k3)));
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  if (end - p >= 16) return ScanSteps16(p, end, 16, hits);
#endif
  for (; p < end; ++p) {
    for (int i = 0; i < keys.count; ++i) {
      if (static_cast<unsigned char>(*p) == keys.first[i][0]) return p;
    }
  }
  return nullptr;
}

namespace {

#if LITERALSCAN_WIDE
static bool LiteralscanCounts() {
  static const bool counts = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return counts;
}

// The NULs among the 32 bytes at s, as a bit mask.
__attribute__((target("avx2"))) inline unsigned NulsWide(const char* s) {
  __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(x, _mm256_setzero_si256())));
}

// FindNulText 32 bytes a step while 32 are left; the rest byte by byte.
__attribute__((target("avx2,popcnt"))) NulText NulTextWide(const char* p, const char* at, const char* end) {
  const plat::VectorExit clean;
  NulText t{0, p, end};
  const char* s = p;
  for (; at - s >= 32; s += 32) {
    if (unsigned m = NulsWide(s)) {
      t.passed += __builtin_popcount(m);
      t.begin = s + 32 - __builtin_clz(m);
    }
  }
  // The step that holds `at`, and the ones after until a NUL.
  unsigned before = (1u << (at - s)) - 1;
  for (; end - s >= 32; s += 32, before = 0) {
    unsigned m = NulsWide(s);
    if (unsigned passed = m & before) {
      t.passed += __builtin_popcount(passed);
      t.begin = s + 32 - __builtin_clz(passed);
    }
    if (unsigned after = m & ~before) {
      t.nul = s + __builtin_ctz(after);
      return t;
    }
  }
  for (; s < end; ++s) {
    if (*s != '\0') continue;
    if (s >= at) {
      t.nul = s;
      return t;
    }
    ++t.passed;
    t.begin = s + 1;
  }
  return t;
}
#endif

#if LITERALSCAN_WIDE
// The pairs of `N` keys, each byte over a wide vector's lanes: the places
// in 32 bytes where one of them stands, from those bytes (x) and the 32
// one further on (y). The scan and the listing test their steps by it.
template <int N>
struct PairsWide {
  __m256i a[N], b[N], ca[N], cb[N];

  LITERALSCAN_WIDE_TARGET explicit PairsWide(const KeyBytes& keys) {
    for (int i = 0; i < N; ++i) {
      a[i] = Lanes(keys.first[i]);
      b[i] = Lanes(keys.second[i]);
      ca[i] = Lanes(keys.firstCase[i]);
      cb[i] = Lanes(keys.secondCase[i]);
    }
  }
  LITERALSCAN_WIDE_TARGET __m256i Hits(__m256i x, __m256i y) const {
    __m256i hit = _mm256_setzero_si256();
    for (int i = 0; i < N; ++i) {
      hit = _mm256_or_si256(hit, _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(x, ca[i]), a[i]),
                                                  _mm256_cmpeq_epi8(_mm256_or_si256(y, cb[i]), b[i])));
    }
    return hit;
  }

 private:
  LITERALSCAN_WIDE_TARGET static __m256i Lanes(const unsigned char* v) {
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(v)));
  }
};

// ScanPairs 32 bytes a step while 33 are left: the first pair found, or
// null with p where the step stopped.
template <int N>
LITERALSCAN_WIDE_TARGET const char* ScanPairsWide(const char*& p, const char* end, const KeyBytes& keys) {
  const plat::VectorExit clean;
  const PairsWide<N> pairs(keys);
  for (const char* base = p; end - p >= 33; p += 32) {
    LiteralscanWideAhead(base, p);
    __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    if (auto mask = static_cast<unsigned>(_mm256_movemask_epi8(pairs.Hits(x, y))))
      return p + __builtin_ctz(mask);
  }
  return nullptr;
}
#endif

// Pairs of `N` keys (the rest are repeats).
template <int N>
const char* ScanPairs(const char* p, const char* end, const KeyBytes& keys) {
#if LITERALSCAN_WIDE
  if (end - p >= 33 && LiteralscanWide()) {
    if (const char* hit = ScanPairsWide<N>(p, end, keys)) return hit;
  }
#endif
#if defined(__SSE2__)
  auto lanes = [](const unsigned char* v) { return _mm_load_si128(reinterpret_cast<const __m128i*>(v)); };
  __m128i a[N], b[N], ca[N], cb[N];
  for (int i = 0; i < N; ++i) {
    a[i] = lanes(keys.first[i]);
    b[i] = lanes(keys.second[i]);
    ca[i] = lanes(keys.firstCase[i]);
    cb[i] = lanes(keys.secondCase[i]);
  }
  auto hits = [&](const char* at) {
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 1));
    __m128i hit = _mm_setzero_si128();
    for (int i = 0; i < N; ++i) {
      hit = _mm_or_si128(hit, _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(x, ca[i]), a[i]),
                                            _mm_cmpeq_epi8(_mm_or_si128(y, cb[i]), b[i])));
    }
    return static_cast<unsigned>(_mm_movemask_epi8(hit));
  };
  // A pair's second byte lies one further on: 17 bytes make a step.
  if (end - p >= 17) return ScanSteps16(p, end, 17, hits);
#endif
  for (; end - p >= 2; ++p) {
    auto x = static_cast<unsigned char>(p[0]), y = static_cast<unsigned char>(p[1]);
    for (int i = 0; i < N; ++i) {
      if ((x | keys.firstCase[i][0]) == keys.first[i][0] && (y | keys.secondCase[i][0]) == keys.second[i][0])
        return p;
    }
  }
  return nullptr;
}

}  // namespace

const char* FindAnyPair(const char* p, const char* end, const KeyBytes& keys) {
  switch (keys.count) {
    case 1:
      return ScanPairs<1>(p, end, keys);
    case 2:
      return ScanPairs<2>(p, end, keys);
    case 3:
      return ScanPairs<3>(p, end, keys);
    default:
      return ScanPairs<4>(p, end, keys);
  }
}

NulText FindNulText(const char* p, const char* at, const char* end) {
#if LITERALSCAN_WIDE
  if (LiteralscanCounts()) return NulTextWide(p, at, end);
#endif
  NulText t{0, p, end};
  for (const char* s = p; s < at; ++s) {
    if (*s == '\0') {
      ++t.passed;
      t.begin = s + 1;
    }
  }
  if (auto nul = static_cast<const char*>(std::memchr(at, '\0', static_cast<size_t>(end - at)))) t.nul = nul;
  return t;
}

void LiteralScan::Set(const std::vector<std::string>& strings, Fold fold) {
  m_strings.clear();
  m_hasNul = false;
  m_reach = 0;
  m_longest = 0;
  for (const std::string& s : strings) m_hasNul = m_hasNul || s.find('\0') != std::string::npos;
  m_fold = fold == Fold::kLowerCase ? LowerCaseTable() : nullptr;
  for (const std::string& s : strings) {
    if (s.empty()) {
      m_strings.clear();  // an empty string is everywhere: nothing to scan for
      return;
    }
    m_strings.push_back({s, 0, 0});
    m_longest = std::max(m_longest, s.size());
  }
  if (m_strings.empty()) return;
  // A single string is found by memchr for its rarest byte when that byte
  // is rare in source text; else by pairs of bytes.
  if (m_strings.size() == 1 && m_fold == nullptr) {
    ChooseKeys(false);
    const Target& t = m_strings[0];
    if (t.text.size() == 1 || Commonness(static_cast<unsigned char>(t.text[t.key])) == 0) {
      m_scan = Scan::kOneByte;
      Target& one = m_strings[0];
      one.also = one.key;
      for (size_t i = 0; i < one.text.size(); ++i) {
        auto c = static_cast<unsigned char>(one.text[i]);
        if (i != one.key && (one.also == one.key ||
                             Commonness(c) < Commonness(static_cast<unsigned char>(one.text[one.also]))))
          one.also = i;
      }
      return;
    }
  }
  ChooseKeys(true);
  // Strings are found by their keys: one whose key lies further in than
  // the found one's may begin before it.
  if (m_strings.size() > 1) {
    auto byKey = [](const Target& a, const Target& b) { return a.key < b.key; };
    auto [least, most] = std::minmax_element(m_strings.begin(), m_strings.end(), byKey);
    m_reach = most->key - least->key;
  }
}

// Picks for each string the byte, or pair of bytes, whose forms are least
// common, and how to scan for them all.
void LiteralScan::ChooseKeys(bool pairs) {
  unsigned char firsts[256], seconds[256];
  auto cost = [&](const std::string& s, size_t i) {
    long c = 0;
    int nf = Forms(m_fold, static_cast<unsigned char>(s[i]), firsts);
    if (!pairs || i + 1 >= s.size()) {
      for (int k = 0; k < nf; ++k) c += Commonness(firsts[k]) + 1;
      return c;
    }
    int ns = Forms(m_fold, static_cast<unsigned char>(s[i + 1]), seconds);
    for (int k = 0; k < nf; ++k) {
      for (int j = 0; j < ns; ++j) c += long(Commonness(firsts[k]) + 1) * (Commonness(seconds[j]) + 1);
    }
    return c;
  };
  bool allPairs = pairs;
  for (Target& t : m_strings) {
    size_t last = pairs && t.text.size() > 1 ? t.text.size() - 1 : t.text.size();
    long best = -1;
    for (size_t i = 0; i < last; ++i) {
      long c = cost(t.text, i);
      if (best < 0 || c < best) {
        best = c;
        t.key = i;
      }
    }
    allPairs = allPairs && t.text.size() > 1;
  }
  std::fill(std::begin(m_isKey), std::end(m_isKey), false);
  m_keys.Clear();
  if (allPairs) {
    // Every form of each chosen pair, when there are at most four.
    bool fits = true;
    // Two forms that differ in the case bit only are one key with that bit.
    auto caseBit = [](unsigned char* forms, int& n) -> unsigned char {
      if (n != 2 || (forms[0] ^ forms[1]) != 0x20) return 0;
      forms[0] |= 0x20;
      n = 1;
      return 0x20;
    };
    for (const Target& t : m_strings) {
      int nf = Forms(m_fold, static_cast<unsigned char>(t.text[t.key]), firsts);
      int ns = Forms(m_fold, static_cast<unsigned char>(t.text[t.key + 1]), seconds);
      unsigned char caseA = caseBit(firsts, nf), caseB = caseBit(seconds, ns);
      for (int k = 0; k < nf && fits; ++k) {
        for (int j = 0; j < ns && fits; ++j) {
          if (!m_keys.Has(firsts[k], seconds[j]) && !m_keys.Add(firsts[k], seconds[j], caseA, caseB))
            fits = false;
        }
      }
    }
    if (fits) {
      m_scan = Scan::kPairs;
      return;
    }
    m_keys.Clear();
  }
  for (const Target& t : m_strings) {
    int nf = Forms(m_fold, static_cast<unsigned char>(t.text[t.key]), firsts);
    for (int k = 0; k < nf; ++k) m_isKey[firsts[k]] = true;
  }
  for (int c = 1; c < 256; ++c) {
    if (!m_isKey[c]) continue;
    if (!m_keys.Add(static_cast<unsigned char>(c))) {
      m_scan = Scan::kTable;
      return;
    }
  }
  m_scan = Scan::kBytes;
}

bool LiteralScan::Equal(const char* p, const std::string& s) const {
  if (m_fold == nullptr) return SameBytes(p, s.data(), s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (m_fold[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(s[i])) return false;
  }
  return true;
}

// The leftmost occurrence of the single string. Its key byte is rare in
// source text, so memchr (the C library's widest vector scan) looks for it
// only where a whole occurrence fits around it, and the string is compared
// where the second byte checked stands at its distance too. Where the text
// has the key often after all, a vector scan for the key byte and that
// second byte at once takes over, so that the key seldom stops it; with
// AVX2 that scan, 32 bytes a step, does the whole search.
long LiteralScan::FindOne(const char* p, size_t n) const {
  const Target& t = m_strings[0];
  const size_t len = t.text.size();
  if (n < len) return -1;
  const char* last = p + n - len;  // where the last occurrence may begin
#if LITERALSCAN_WIDE
  // Two bytes 32 at a time keep up with memchr's one, and seldom stop.
  if (t.also != t.key && LiteralscanWide()) return FindOnePairs(p, p, last);
#endif
  const auto key = static_cast<unsigned char>(t.text[t.key]);
  const char* q = p + t.key;
  const char* stop = last + t.key + 1;
  long misses = 0;
  while (q < stop && (q = static_cast<const char*>(std::memchr(q, key, stop - q))) != nullptr) {
    const char* start = q - t.key;
    if (start[t.also] == t.text[t.also] && SameBytes(start, t.text.data(), len))
      return static_cast<long>(start - p);
    ++q;
    ++misses;
    if (t.also != t.key && misses >= kLiteralscanMissesToTry && q - p < misses * kLiteralscanBytesPerMiss)
      return FindOnePairs(p, q - t.key, last);
  }
  return -1;
}

#if LITERALSCAN_WIDE
namespace {

// The places in the 32 bytes at `s` where the key and the other byte
// stand at their distance, the key read from an aligned place or not.
enum class KeyPlace { kAligned, kAny };
template <KeyPlace place>
LITERALSCAN_WIDE_TARGET inline __m256i LiteralscanStep(const char* s, __m256i k, size_t keyAt, __m256i a,
                                                       size_t alsoAt) {
  const auto* at = reinterpret_cast<const __m256i*>(s + keyAt);
  __m256i x = place == KeyPlace::kAligned ? _mm256_load_si256(at) : _mm256_loadu_si256(at);
  __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + alsoAt));
  return _mm256_and_si256(_mm256_cmpeq_epi8(x, k), _mm256_cmpeq_epi8(y, a));
}

LITERALSCAN_WIDE_TARGET inline unsigned LiteralscanBits(__m256i hit) {
  return static_cast<unsigned>(_mm256_movemask_epi8(hit));
}

// The places in the block of 128 bytes at `s` (four steps) where the key
// and the other byte stand at their distance, the key read from aligned
// places.
LITERALSCAN_WIDE_TARGET inline __m256i LiteralscanBlock(const char* s, __m256i k, size_t keyAt, __m256i a,
                                                        size_t alsoAt) {
  __m256i h0 = LiteralscanStep<KeyPlace::kAligned>(s, k, keyAt, a, alsoAt);
  __m256i h1 = LiteralscanStep<KeyPlace::kAligned>(s + 32, k, keyAt, a, alsoAt);
  __m256i h2 = LiteralscanStep<KeyPlace::kAligned>(s + 64, k, keyAt, a, alsoAt);
  __m256i h3 = LiteralscanStep<KeyPlace::kAligned>(s + 96, k, keyAt, a, alsoAt);
  return _mm256_or_si256(_mm256_or_si256(h0, h1), _mm256_or_si256(h2, h3));
}

// The first step of 32 bytes from `start` on, while 32 are left before
// `last`, where the string's key byte and other byte stand at their
// distance: their places as a bit mask (0 when there is none, with `start`
// where the steps stopped). The key byte is read from aligned places, four
// steps tested at once, as the C library's memchr reads: after a first
// step the steps start where the key's place is aligned (a few bytes may
// be looked at twice). Nothing is called inside, so that the keys stay in
// registers, and nothing is fetched ahead: the processor's own fetching
// keeps up with this loop, and a fetch asked for on top slows it.
LITERALSCAN_WIDE_TARGET unsigned LiteralscanPairsWide(const char*& start, const char* last, char key,
                                                      size_t keyAt, char also, size_t alsoAt) {
  const plat::VectorExit clean;
  const __m256i k = _mm256_set1_epi8(key);
  const __m256i a = _mm256_set1_epi8(also);
  const char* s = start;
  if (last - s < 32) return 0;
  if (const auto misaligned = reinterpret_cast<uintptr_t>(s + keyAt) & 31) {
    if (unsigned mask = LiteralscanBits(LiteralscanStep<KeyPlace::kAny>(s, k, keyAt, a, alsoAt))) return mask;
    s += 32 - misaligned;
  }
  // A block at a time; the steps below find which step holds a hit.
  for (; last - s >= 128; s += 128) {
    __m256i any = LiteralscanBlock(s, k, keyAt, a, alsoAt);
    if (__builtin_expect(!_mm256_testz_si256(any, any), 0)) break;
  }
  for (; last - s >= 32; s += 32) {
    if (unsigned mask = LiteralscanBits(LiteralscanStep<KeyPlace::kAligned>(s, k, keyAt, a, alsoAt))) {
      start = s;
      return mask;
    }
  }
  start = s;
  return 0;
}

// A long stretch is scanned as four parts at once, a block of each in
// turn: four streams from memory keep more lines in flight than one, so
// that one processor reads the text about 15 % faster than in one stream
// (memchr's way). Shorter stretches go in one stream; the first 64 KB of
// a long one too, so that a hit near its start is found without reading
// the parts further on.
constexpr int kLiteralscanStreams = 4;
constexpr long kLiteralscanStreamsFrom = 1 << 20;
constexpr long kLiteralscanStreamsLead = 64 << 10;
constexpr size_t kLiteralscanStreamBlock = 128;

// The parts begin at `begins` (the key's place aligned), `part` bytes
// apart: from block `off` of each on, the first block where any of them
// has the key byte and the other byte at their distance (true, with `off`
// there), or false with `off` where the blocks ran out.
LITERALSCAN_WIDE_TARGET bool LiteralscanStreamsWide(const char* const* begins, size_t part, size_t& off,
                                                    char key, size_t keyAt, char also, size_t alsoAt) {
  const plat::VectorExit clean;
  const __m256i k = _mm256_set1_epi8(key);
  const __m256i a = _mm256_set1_epi8(also);
  const char* s0 = begins[0];
  const char* s1 = begins[1];
  const char* s2 = begins[2];
  const char* s3 = begins[3];
  size_t at = off;
  for (; at + kLiteralscanStreamBlock <= part; at += kLiteralscanStreamBlock) {
    __m256i any = _mm256_or_si256(_mm256_or_si256(LiteralscanBlock(s0 + at, k, keyAt, a, alsoAt),
                                                  LiteralscanBlock(s1 + at, k, keyAt, a, alsoAt)),
                                  _mm256_or_si256(LiteralscanBlock(s2 + at, k, keyAt, a, alsoAt),
                                                  LiteralscanBlock(s3 + at, k, keyAt, a, alsoAt)));
    if (__builtin_expect(!_mm256_testz_si256(any, any), 0)) {
      off = at;
      return true;
    }
  }
  off = at;
  return false;
}

}  // namespace
#endif

// FindOne from `start` on, by the key byte and the second byte together.
long LiteralScan::FindOnePairs(const char* p, const char* start, const char* last) const {
#if LITERALSCAN_WIDE
  if (last - start >= kLiteralscanStreamsFrom && LiteralscanWide()) return FindOneStreams(p, start, last);
#endif
  return FindOneAlone(p, start, last);
}

#if LITERALSCAN_WIDE
// FindOnePairs in four streams, over stretches that double from the first
// 64 KB on, so that a hit at any distance costs little more than one
// stream would read to reach it: the leftmost hit of the first stretch
// that has one.
long LiteralScan::FindOneStreams(const char* p, const char* start, const char* last) const {
  const Target& t = m_strings[0];
  const char* from = start + kLiteralscanStreamsLead;
  from += (32 - (reinterpret_cast<uintptr_t>(from + t.key) & 31)) & 31;
  long at = FindOneAlone(p, start, from - 1);
  if (at >= 0) return at;
  for (size_t stretch = kLiteralscanStreamsLead;; stretch *= 2) {
    const auto rest = static_cast<size_t>(last + 1 - from);
    const size_t part =
        (rest < 2 * stretch ? rest : stretch) / kLiteralscanStreams & ~(kLiteralscanStreamBlock - 1);
    if (part == 0) break;
    at = FindOneParts(p, from, part);
    if (at >= 0) return at;
    from += kLiteralscanStreams * part;
  }
  return FindOneAlone(p, from, last);
}

// The leftmost hit among the places in four parts of `part` bytes from
// `from` (the key's place aligned) on, or -1.
long LiteralScan::FindOneParts(const char* p, const char* from, size_t part) const {
  const Target& t = m_strings[0];
  const char* begins[kLiteralscanStreams + 1];
  for (int i = 0; i <= kLiteralscanStreams; ++i) begins[i] = from + i * part;
  for (size_t off = 0;
       LiteralscanStreamsWide(begins, part, off, t.text[t.key], t.key, t.text[t.also], t.also);
       off += kLiteralscanStreamBlock) {
    for (int i = 0; i < kLiteralscanStreams; ++i) {
      const char* block = begins[i] + off;
      long hit = FindOneAlone(p, block, block + kLiteralscanStreamBlock - 1);
      if (hit < 0) continue;
      // The parts before this one, from after this block on.
      for (int j = 0; j < i; ++j) {
        long before = FindOneAlone(p, begins[j] + off + kLiteralscanStreamBlock, begins[j + 1] - 1);
        if (before >= 0) return before;
      }
      return hit;
    }
  }
  return -1;
}
#endif

// FindOnePairs in one stream.
long LiteralScan::FindOneAlone(const char* p, const char* start, const char* last) const {
  const Target& t = m_strings[0];
  const size_t len = t.text.size();
#if LITERALSCAN_WIDE
  if (last - start >= 32 && LiteralscanWide()) {
    while (unsigned mask = LiteralscanPairsWide(start, last, t.text[t.key], t.key, t.text[t.also], t.also)) {
      for (; mask != 0; mask &= mask - 1) {
        const char* at = start + __builtin_ctz(mask);
        if (SameBytes(at, t.text.data(), len)) return static_cast<long>(at - p);
      }
      start += 32;
    }
  }
#endif
#if defined(__SSE2__)
  const __m128i k = _mm_set1_epi8(t.text[t.key]);
  const __m128i a = _mm_set1_epi8(t.text[t.also]);
  for (; last - start >= 16; start += 16) {
    LiteralscanAhead(p, start);
    __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + t.key));
    __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + t.also));
    auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, k), _mm_cmpeq_epi8(y, a))));
    for (; mask != 0; mask &= mask - 1) {
      const char* at = start + __builtin_ctz(mask);
      if (SameBytes(at, t.text.data(), len)) return static_cast<long>(at - p);
    }
  }
#endif
  for (; start <= last; ++start) {
    if (start[t.key] == t.text[t.key] && SameBytes(start, t.text.data(), len))
      return static_cast<long>(start - p);
  }
  return -1;
}

const char* LiteralScan::NextKey(const char* q, const char* end) const {
  switch (m_scan) {
    case Scan::kPairs:
      return FindAnyPair(q, end, m_keys);
    case Scan::kBytes:
      return FindAnyByte(q, end, m_keys);
    default:
      while (q < end && !m_isKey[static_cast<unsigned char>(*q)]) ++q;
      return q < end ? q : nullptr;
  }
}

long LiteralScan::Find(const char* p, size_t n) const {
  if (m_strings.empty()) return -1;
  if (m_scan == Scan::kOneByte) return FindOne(p, n);
  const char* end = p + n;
  for (const char* q = p; (q = NextKey(q, end)) != nullptr; ++q) {
    unsigned char key = static_cast<unsigned char>(*q);
    if (m_fold != nullptr) key = m_fold[key];
    for (const Target& t : m_strings) {
      if (static_cast<unsigned char>(t.text[t.key]) != key) continue;
      size_t before = static_cast<size_t>(q - p);
      if (before < t.key || n - (before - t.key) < t.text.size()) continue;
      const char* start = q - t.key;
      if (Equal(start, t.text)) return static_cast<long>(start - p);
    }
  }
  return -1;
}

namespace {

// A string as the listing checks it.
struct ListTarget {
  const char* text;
  size_t length;
  size_t key;  // where the byte or pair scanned for stands in it
};

// The listing's state: the occurrences so far, the NULs passed and where
// the text the scan is in begins.
struct TextList {
  TextHit* out;
  int room;
  int n;
  int pending;  // out[pending..n) wait for their NUL
  long passed;
  const char* begin;
  const char* low;  // the next occurrence begins here or after

  // A NUL at `nul` ends the text of every occurrence waiting for one.
  void Ends(const char* nul) {
    for (; pending < n; ++pending) out[pending].nul = nul;
  }
  // An occurrence at `at`, `before` NULs and the text begun at `from`
  // after the ones passed, its NUL at `nul` (null: not seen yet).
  void Add(const char* at, long before, const char* from, const char* nul) {
    out[n] = {at, passed + before, from, nul};
    ++n;
    if (nul != nullptr && pending == n - 1) pending = n;
    low = at + 1;
  }
};

// Inside the listing's loop, not a call per string found.
__attribute__((always_inline)) inline bool ListEqual(const char* p, const ListTarget& t,
                                                     const unsigned char* fold) {
  if (fold == nullptr) return SameBytes(p, t.text, t.length);
  for (size_t i = 0; i < t.length; ++i) {
    if (fold[static_cast<unsigned char>(p[i])] != static_cast<unsigned char>(t.text[i])) return false;
  }
  return true;
}

#if LITERALSCAN_WIDE
// Just after the last NUL in [p, q), or null when there is none.
LITERALSCAN_WIDE_TARGET inline const char* ListLastNul(const char* p, const char* q) {
  for (; q - p >= 32; q -= 32) {
    if (unsigned z = NulsWide(q - 32)) return q - __builtin_clz(z);
  }
  for (; q > p; --q) {
    if (q[-1] == '\0') return q;
  }
  return nullptr;
}

// The first NUL in [q, stop), or stop.
LITERALSCAN_WIDE_TARGET inline const char* ListNulFrom(const char* q, const char* stop) {
  for (; stop - q >= 32; q += 32) {
    if (unsigned z = NulsWide(q)) return q + __builtin_ctz(z);
  }
  for (; q < stop; ++q) {
    if (*q == '\0') return q;
  }
  return stop;
}

// The NULs counted lane by lane (each lane up to 255), summed.
LITERALSCAN_WIDE_TARGET inline long ListSum(__m256i counts) {
  __m256i sums = _mm256_sad_epu8(counts, _mm256_setzero_si256());
  __m128i half = _mm_add_epi64(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
  return _mm_cvtsi128_si64(half) + _mm_extract_epi64(half, 1);
}

// The strings found in one step of the mask's width at `s` (bits `m`),
// listed with their texts' bounds from the step's NULs (bits `z`) and the
// `passed` NULs before it; a text's NUL beyond the step is looked for at
// once, so that every string listed has its text's ends. Gives where to go
// on once the list is full, else null.
template <class Mask>
__attribute__((target("avx2,popcnt"), always_inline)) inline const char* ListStep(
    const char* s, Mask m, Mask z, long passed, const char* first, const char* stop,
    const ListTarget* targets, int count, const unsigned char* fold, TextList& list) {
  constexpr int kWidth = std::numeric_limits<Mask>::digits;
  TextHit* const out = list.out;
  int n = list.n;
  const char* low = list.low;
  const char* full = nullptr;
  for (; m != 0 && full == nullptr; m &= m - 1) {
    const int i = std::countr_zero(m);
    const char* q = s + i;
    auto key = static_cast<unsigned char>(*q);
    if (fold != nullptr) key = fold[key];
    for (int t = 0; t < count; ++t) {
      const ListTarget& target = targets[t];
      if (static_cast<unsigned char>(target.text[target.key]) != key) continue;
      if (q - low < static_cast<long>(target.key)) continue;
      const char* start = q - target.key;
      if (static_cast<size_t>(stop - start) < target.length || !ListEqual(start, target, fold)) continue;
      const Mask before = z & ((Mask{1} << i) - 1);
      // The text's start: in this step, or the last string's when on its
      // line, else just after the last NUL before the step.
      const char* from;
      if (before != 0) {
        from = s + kWidth - std::countl_zero(before);
      } else if (passed == (n > 0 ? out[n - 1].passed : list.passed)) {
        from = n > 0 ? out[n - 1].begin : list.begin;
      } else {
        from = ListLastNul(first, s);
        if (from == nullptr) from = list.begin;
      }
      const Mask after = z >> i;
      out[n] = {start, passed + std::popcount(before), from,
                after != 0 ? s + i + std::countr_zero(after) : ListNulFrom(s + kWidth, stop)};
      ++n;
      low = start + 1;
      if (n == list.room) {
        list.passed = passed;
        full = start + 1;
        break;
      }
    }
  }
  list.n = n;
  list.pending = n;
  list.low = low;
  return full;
}

// ListTexts by pairs of `N` keys, 32 bytes a step. The NULs passed are
// counted in the vector lanes; only where a string stands are they summed
// and its text's ends looked for.
template <int N>
__attribute__((target("avx2,popcnt"))) const char* ListPairsWide(const char* s, const char* stop,
                                                                 const KeyBytes& keys,
                                                                 const ListTarget* targets, int count,
                                                                 const unsigned char* fold, TextList& list) {
  const plat::VectorExit clean;
  const PairsWide<N> pairs(keys);
  const char* const first = s;
  const __m256i zero = _mm256_setzero_si256();
  // The NULs before the steps counted in `counts`.
  long passed = list.passed;
  constexpr long kLaneMost = 255 * 32;  // bytes a lane's count holds
  while (stop - s >= 33) {
    __m256i counts = zero;
    const char* end = stop - s - 33 >= kLaneMost ? s + kLaneMost : stop - 32;
    unsigned m = 0;
    __m256i nuls = zero;
    for (; s < end; s += 32) {
      LiteralscanWideAhead(first, s);
      __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
      __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 1));
      nuls = _mm256_cmpeq_epi8(x, zero);
      m = static_cast<unsigned>(_mm256_movemask_epi8(pairs.Hits(x, y)));
      if (__builtin_expect(m != 0, 0)) break;
      counts = _mm256_sub_epi8(counts, nuls);
    }
    passed += ListSum(counts);
    if (s >= end) continue;
    // A step with a string.
    auto z = static_cast<unsigned>(_mm256_movemask_epi8(nuls));
    if (const char* full = ListStep(s, m, z, passed, first, stop, targets, count, fold, list)) return full;
    passed += __builtin_popcount(z);
    s += 32;
  }
  list.passed = passed;
  // The bytes left are taken one by one from the text the last step ended in.
  if (const char* last = ListLastNul(first, s)) list.begin = last;
  return s;
}

// Where the processor has AVX-512 (bytes), ListPairsWide 64 bytes a step,
// the NULs passed counted from the step masks.
static bool LiteralscanWidest() {
  static const bool widest = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                             __builtin_cpu_supports("popcnt");
  return widest;
}

template <int N>
__attribute__((target("avx512f,avx512bw,popcnt"))) const char* ListPairsWidest(
    const char* s, const char* stop, const KeyBytes& keys, const ListTarget* targets, int count,
    const unsigned char* fold, TextList& list) {
  const plat::VectorExit clean;
  __m512i a[N], b[N], ca[N], cb[N];
  for (int i = 0; i < N; ++i) {
    a[i] = _mm512_set1_epi8(static_cast<char>(keys.first[i][0]));
    b[i] = _mm512_set1_epi8(static_cast<char>(keys.second[i][0]));
    ca[i] = _mm512_set1_epi8(static_cast<char>(keys.firstCase[i][0]));
    cb[i] = _mm512_set1_epi8(static_cast<char>(keys.secondCase[i][0]));
  }
  const char* const first = s;
  const __m512i zero = _mm512_setzero_si512();
  long passed = list.passed;  // NULs before s
  for (; stop - s >= 65; s += 64) {
    _mm_prefetch(s + 16384, _MM_HINT_T1);
    __m512i x = _mm512_loadu_si512(s);
    __m512i y = _mm512_loadu_si512(s + 1);
    __mmask64 hit = 0;
    for (int i = 0; i < N; ++i)
      hit |= _mm512_cmpeq_epi8_mask(_mm512_or_si512(x, ca[i]), a[i]) &
             _mm512_cmpeq_epi8_mask(_mm512_or_si512(y, cb[i]), b[i]);
    auto z = static_cast<unsigned long long>(_mm512_cmpeq_epi8_mask(x, zero));
    auto m = static_cast<unsigned long long>(hit);
    if (__builtin_expect(m == 0, 1)) {
      passed += __builtin_popcountll(z);
      continue;
    }
    if (const char* full = ListStep(s, m, z, passed, first, stop, targets, count, fold, list)) return full;
    passed += __builtin_popcountll(z);
  }
  list.passed = passed;
  if (const char* last = ListLastNul(first, s)) list.begin = last;
  return s;
}

// ListPairsWidest, or ListPairsWide, for the keys' count.
const char* ListPairs(bool widest, const char* s, const char* stop, const KeyBytes& keys,
                      const ListTarget* targets, int count, const unsigned char* fold, TextList& list) {
  switch (keys.count) {
    case 1:
      return widest ? ListPairsWidest<1>(s, stop, keys, targets, count, fold, list)
                    : ListPairsWide<1>(s, stop, keys, targets, count, fold, list);
    case 2:
      return widest ? ListPairsWidest<2>(s, stop, keys, targets, count, fold, list)
                    : ListPairsWide<2>(s, stop, keys, targets, count, fold, list);
    case 3:
      return widest ? ListPairsWidest<3>(s, stop, keys, targets, count, fold, list)
                    : ListPairsWide<3>(s, stop, keys, targets, count, fold, list);
    default:
      return widest ? ListPairsWidest<4>(s, stop, keys, targets, count, fold, list)
                    : ListPairsWide<4>(s, stop, keys, targets, count, fold, list);
  }
}
#endif

}  // namespace

int LiteralScan::ListTexts(const char* p, const char* stop, const char* text, TextHit* out, int room,
                           const char** done) const {
#if LITERALSCAN_WIDE
  constexpr int kMostTargets = 16;
  if (m_scan != Scan::kPairs || m_strings.size() > kMostTargets || m_hasNul || !LiteralscanCounts() ||
      room <= 0)
    return -1;
  ListTarget targets[kMostTargets];
  int count = 0;
  for (const Target& t : m_strings) targets[count++] = {t.text.data(), t.text.size(), t.key};
  TextList list{out, room, 0, 0, 0, text, p};
  const bool widest = LiteralscanWidest();
  const char* s = ListPairs(widest, p, stop, m_keys, targets, count, m_fold, list);
  // The step that stopped with the room full, or the bytes left.
  if (list.n < room && stop - s >= 33 && widest)
    s = ListPairs(false, s, stop, m_keys, targets, count, m_fold, list);
  if (list.n == room) {
    *done = s;
    for (int i = list.pending; i < list.n; ++i) {
      // Its NUL lies ahead of the last step.
      auto nul =
          static_cast<const char*>(std::memchr(out[i].at, '\0', static_cast<size_t>(stop - out[i].at)));
      out[i].nul = nul != nullptr ? nul : stop;
    }
    return list.n;
  }
  // The last bytes one by one.
  for (; s < stop; ++s) {
    if (*s == '\0') {
      list.Ends(s);
      ++list.passed;
      list.begin = s + 1;
      continue;
    }
    for (int t = 0; t < count; ++t) {
      const ListTarget& target = targets[t];
      if (s - list.low < static_cast<long>(target.key)) continue;
      const char* start = s - target.key;
      if (static_cast<size_t>(stop - start) < target.length || !ListEqual(start, target, m_fold)) continue;
      list.Add(start, 0, list.begin, nullptr);
      if (list.n == room) {
        *done = start + 1;
        auto nul = static_cast<const char*>(std::memchr(start, '\0', static_cast<size_t>(stop - start)));
        list.Ends(nul != nullptr ? nul : stop);
        return list.n;
      }
    }
  }
  list.Ends(stop);
  *done = stop;
  return list.n;
#else
  (void)p, (void)stop, (void)text, (void)out, (void)room, (void)done;
  return -1;
#endif
}

// Scanned forward a stretch at a time from the end on back, the stretch
// growing, so that a near occurrence costs little and a far one few scans.
long LiteralScan::FindLast(const char* p, size_t n) const {
  if (m_strings.empty()) return -1;
  constexpr size_t kFirstStretch = 256;
  constexpr size_t kLongestStretch = 256u << 10;
  // No occurrence begins at or after `end`: those were scanned for.
  for (size_t end = n, stretch = kFirstStretch; end > 0; stretch = std::min(stretch * 2, kLongestStretch)) {
    size_t start = end > stretch ? end - stretch : 0;
    size_t stop = std::min(n, end + m_longest - 1);
    long last = -1;
    for (size_t s = start; s < stop;) {
      long at = Find(p + s, stop - s);
      if (at < 0) break;
      last = static_cast<long>(s) + at;
      s = static_cast<size_t>(last) + 1;
    }
    if (last >= 0) return last;
    end = start;
  }
  return -1;
}

/*
 * Evaluates a C watch expression while it is parsed, by recursive descent from Expression through
 * one method per precedence level down to Postfix and Variable. Each level fills a CEvalValue: one
 * without a type or without data has no value and stays so through every operator, and only
 * lvalues keep an address. Reading and writing share the same parse; Write sets m_writing so that
 * Variable stores m_writeValue at the resolved address instead of reading it. m_lexer is the
 * shared cursor, and each level pushes back the first token that is not its own so the level above
 * sees it. Type rules, variable lookup and memory access are left to the virtual methods of
 * derived evaluators.
 */
#include "debugger/eval/eval.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "debugger/debug_message.h"
#include "address/segoff.h"

namespace {

// Nesting deeper than this (each parenthesis counts twice, each prefix
// operator once) is not evaluated.
const int kMaxNesting = 400;

bool OneOf(int token, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), token) != set.end();
}

// The first four bytes of a value as a 32-bit number (missing bytes are 0).
uint32_t Raw32(const CEvalValue& v) {
  // Zero-filled so that a 2-byte value yields its 2 bytes in the low half; the copy stops at the
  // smaller of size and capacity.
  uint8_t b[4] = {};
  std::memcpy(b, v.data, std::min<uint32_t>(4, std::min(v.size, v.capacity)));
  // Little-endian: bytes 01 00 02 00 give 0x00020001.
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

}  // namespace

void CEval::SetInput(const char* text, const CAddr* context) {
  m_lexer.SetInput(text);
  // Without a context the lookup gets an invalid address rather than the previous call's.
  m_context = context ? *context : CAddr::Invalid();
}

void CEval::Evaluate(const char* text, uint16_t** typeOut, uint8_t** dataOut, uint32_t* sizeOut,
                     int* basicOut, const CAddr* context) {
  CEvalValue v;
  // Each call starts in read mode and at nesting 0, so nothing from an earlier call carries over.
  m_writing = false;
  m_depth = 0;
  SetInput(text, context);
  Expression(v);
  // A value without a type hands out no data, so the caller gets null.
  if (!v.type) v.FreeData();
  // From here the caller owns the type and the data and deletes them as eval.h states.
  if (v.data) v.EnsureData();
  *typeOut = v.ReleaseType();
  *dataOut = v.ReleaseData();
  *sizeOut = v.size;
  *basicOut = v.basic;
}

void CEval::Write(const char* text, const CAddr* context, double value) {
  CEvalValue v;
  m_writing = true;
  // An earlier write's refusal is cleared so each Write can show its own message once.
  m_writeRefused = false;
  m_writeValue = value;
  m_depth = 0;
  SetInput(text, context);
  // Parsing starts at Cast, so only one unary operand is read: for "x + 1" only x is parsed and
  // written, and "+ 1" is not read.
  Cast(v);
  // Left in read mode between calls.
  m_writing = false;
}

template <typename Combine>
void CEval::Binary(CEvalValue& v, Level next, std::initializer_list<int> ops, Combine combine) {
  (this->*next)(v);
  // Left-associative: "8 - 2 - 1" combines 8 - 2 first, then subtracts 1, giving 5.
  for (;;) {
    int op = m_lexer.NextToken();
    if (!OneOf(op, ops)) {
      // The token that is no operator of this level goes back for the level above.
      m_lexer.PushBack();
      return;
    }
    CEvalValue right;
    (this->*next)(right);
    // The right operand is parsed in every case so the lexer moves past it; if either side has no
    // value, the result has none.
    if (Defined(v) && Defined(right))
      combine(op, v, right);
    else
      v.FreeData();
    // A combined result is no lvalue, so its address is dropped.
    v.address = CAddr::Invalid();
  }
}

void CEval::LogicalOr(CEvalValue& v) {
  Binary(v, &CEval::LogicalAnd, {TOK_OR}, [this](int, CEvalValue& l, CEvalValue& r) {
    // Both operands were already parsed and evaluated by Binary; || only skips reading r's number.
    // The result is 0 or 1.
    bool result = GetInteger(l) != 0 || GetInteger(r) != 0;
    // The result takes the promoted type of both operands before 0 or 1 is stored in it.
    PromoteTypes(l, r);
    SetInteger(l, result);
  });
}

void CEval::LogicalAnd(CEvalValue& v) {
  Binary(v, &CEval::BitOr, {TOK_AND}, [this](int, CEvalValue& l, CEvalValue& r) {
    bool result = GetInteger(l) != 0 && GetInteger(r) != 0;
    PromoteTypes(l, r);
    SetInteger(l, result);
  });
}

void CEval::Bitwise(int op, CEvalValue& l, CEvalValue& r) {
  // Only whole-number operands combine; a floating operand leaves the result without data.
  if (!IsIntegral(*l.type) || !IsIntegral(*r.type)) {
    l.FreeData();
    return;
  }
  uint32_t a = GetInteger(l), b = GetInteger(r);
  PromoteTypes(l, r);
  // TOK_AMP is the remaining case, as BitAnd passes it and BitOr and BitXor pass TOK_BAR and
  // TOK_CARET.
  SetInteger(l, op == TOK_BAR ? (a | b) : op == TOK_CARET ? (a ^ b) : (a & b));
}

void CEval::BitOr(CEvalValue& v) {
  Binary(v, &CEval::BitXor, {TOK_BAR}, [this](int op, CEvalValue& l, CEvalValue& r) { Bitwise(op, l, r); });
}

void CEval::BitXor(CEvalValue& v) {
  Binary(v, &CEval::BitAnd, {TOK_CARET}, [this](int op, CEvalValue& l, CEvalValue& r) { Bitwise(op, l, r); });
}

void CEval::BitAnd(CEvalValue& v) {
  Binary(v, &CEval::Equality, {TOK_AMP}, [this](int op, CEvalValue& l, CEvalValue& r) { Bitwise(op, l, r); });
}

void CEval::Equality(CEvalValue& v) {
  Binary(v, &CEval::Relational, {TOK_EQ, TOK_NE}, [this](int op, CEvalValue& l, CEvalValue& r) {
    // Compared as doubles, so an int 3 equals a float 3.0; MakeInteger then replaces the operand's
    // type with the integer result type.
    double a = GetDouble(l), b = GetDouble(r);
    MakeInteger(l);
    SetInteger(l, op == TOK_EQ ? a == b : a != b);
  });
}

void CEval::Relational(CEvalValue& v) {
  Binary(v, &CEval::Shift, {TOK_LT, TOK_GT, TOK_LE, TOK_GE}, [this](int op, CEvalValue& l, CEvalValue& r) {
    double a = GetDouble(l), b = GetDouble(r);
    bool result = op == TOK_LT ? a < b : op == TOK_GT ? a > b : op == TOK_LE ? a <= b : a >= b;
    MakeInteger(l);
    SetInteger(l, result);
  });
}

void CEval::Shift(CEvalValue& v) {
  Binary(v, &CEval::Additive, {TOK_SHL, TOK_SHR}, [this](int op, CEvalValue& l, CEvalValue& r) {
    if (!IsIntegral(*l.type) || !IsIntegral(*r.type)) {
      l.FreeData();
      return;
    }
    uint32_t a = GetInteger(l);
    // The left operand keeps its own type, with no promotion; the count is taken modulo 32, so 1
    // << 33 shifts by 1 and gives 2.
    uint32_t n = GetInteger(r) % 32;
    SetInteger(l, op == TOK_SHL ? a << n : a >> n);
  });
}

void CEval::Additive(CEvalValue& v) {
  Binary(v, &CEval::Multiplicative, {TOK_PLUS, TOK_MINUS}, [this](int op, CEvalValue& l, CEvalValue& r) {
    // Computed in double and converted by SetDouble into the left operand's promoted type: two
    // ints 5 and 7 subtracted give -2.
    double a = GetDouble(l), b = GetDouble(r);
    PromoteTypes(l, r);
    SetDouble(l, op == TOK_PLUS ? a + b : a - b);
  });
}

void CEval::Multiplicative(CEvalValue& v) {
  Binary(v, &CEval::MemberPointer, {TOK_STAR, TOK_SLASH, TOK_PERCENT},
         [this](int op, CEvalValue& l, CEvalValue& r) {
           // The remainder works on the operands read as unsigned 32-bit numbers.
           if (op == TOK_PERCENT) {
             uint32_t a = GetInteger(l), b = GetInteger(r);
             if (b == 0) {  // no remainder of a division by 0
               l.FreeData();
               return;
             }
             PromoteTypes(l, r);
             SetInteger(l, a % b);
             return;
           }
           // Division goes through double, so 7 / 2 gives 3.5 before SetDouble stores it in the
           // promoted type; the Borland evaluator truncates that to 3 for two ints.
           double a = GetDouble(l), b = GetDouble(r);
           PromoteTypes(l, r);
           SetDouble(l, op == TOK_STAR ? a * b : a / b);
         });
}

void CEval::MemberPointer(CEvalValue& v) {
  Cast(v);
  for (;;) {
    int op = m_lexer.NextToken();
    if (op != TOK_DOT_STAR && op != TOK_ARROW_STAR) {
      m_lexer.PushBack();
      return;
    }
    // The right operand of .* or ->* is parsed only to move the lexer past it; the left value
    // keeps its type and data but loses its address.
    CEvalValue discarded;
    Cast(discarded);
    v.address = CAddr::Invalid();
  }
}

void CEval::Cast(CEvalValue& v) {
  // Each Cast counts one nesting step; past kMaxNesting the value is dropped instead of recursing
  // further, which bounds the stack for texts like "-(-(-(x)))".
  if (++m_depth > kMaxNesting) {
    --m_depth;
    v.FreeData();
    return;
  }
  int t = m_lexer.NextToken();
  if (t == TOK_LPAREN) {
    // A parenthesis is a cast only when a type name follows; otherwise both tokens are pushed back
    // and "(x)" is parsed as a group by Postfix.
    if (m_lexer.NextToken() == TOK_IDENT && IsTypeName(m_lexer.m_text)) {
      ParseCastType(v);
      int stars = 0;
      int tok;
      while ((tok = m_lexer.NextToken()) == TOK_STAR) ++stars;
      bool closed = tok == TOK_RPAREN;
      // Without the closing parenthesis the token is left for the operand, and the cast result has
      // no value.
      if (!closed) m_lexer.PushBack();
      CEvalValue operand;
      Cast(operand);
      for (int i = 0; i < stars; ++i) AddPointerLevel(v);
      // The operand's number is converted through a double into the cast type.
      if (closed && v.type && Defined(operand))
        SetDouble(v, GetDouble(operand));
      else
        v.FreeData();
      // A cast result is no lvalue.
      v.address = CAddr::Invalid();
      --m_depth;
      return;
    }
    m_lexer.PushBack();
  }
  m_lexer.PushBack();
  Unary(v);
  --m_depth;
}

void CEval::ParseCastType(CEvalValue& v) {
  // One flag per word, in the order of kWords, passed to CastToBasic.
  int flags[7] = {};  // char short int float double long unsigned
  static const char* const kWords[7] = {"char", "short", "int", "float", "double", "long", "unsigned"};
  bool any = false;
  std::string word = m_lexer.m_text;
  for (;;) {
    for (int i = 0; i < 7; ++i) {
      if (word == kWords[i]) {
        flags[i] = 1;
        any = true;
      }
    }
    // Only unsigned, long and short can be followed by another word: "unsigned long int" reads
    // three words, while "int" or "char" ends the type.
    if (word != "unsigned" && word != "long" && word != "short") break;
    if (m_lexer.NextToken() != TOK_IDENT) {
      m_lexer.PushBack();
      break;
    }
    word = m_lexer.m_text;
  }
  // A single word that is none of the basic words is looked up as a named type of the program.
  if (any)
    CastToBasic(v, flags[0], flags[1], flags[2], flags[3], flags[4], flags[5], flags[6]);
  else
    CastToNamedType(v, word.c_str());
}

void CEval::Unary(CEvalValue& v) {
  int t = m_lexer.NextToken();
  // Prefix ++ and -- are only counted, not written to memory: "++--++x" gives count 1 and the
  // result x + 1.
  if (t == TOK_INC || t == TOK_DEC) {
    int count = 0;
    for (; t == TOK_INC || t == TOK_DEC; t = m_lexer.NextToken()) count += t == TOK_INC ? 1 : -1;
    m_lexer.PushBack();
    Postfix(v);
    if (Defined(v)) SetDouble(v, GetDouble(v) + count);
    v.address = CAddr::Invalid();
    return;
  }
  // Tokens other than prefix operators start a postfix expression and are put back for Postfix.
  if (!OneOf(t, {TOK_PLUS, TOK_MINUS, TOK_STAR, TOK_AMP, TOK_NOT, TOK_TILDE})) {
    m_lexer.PushBack();
    Postfix(v);
    return;
  }
  // The operand is parsed by Cast, so "-(int)x" and "- -x" work, each prefix operator adding one
  // nesting step.
  Cast(v);
  switch (t) {
    case TOK_PLUS:
      return;
    case TOK_AMP:
      // Address-of needs a type; the derived evaluator turns the value into a pointer to its
      // address.
      if (v.type)
        AddressOf(v);
      else
        v.FreeData();
      return;
    case TOK_STAR:
      Dereference(v);
      return;
    default:
      break;
  }
  // ! gives 1 for zero and 0 otherwise; ~ inverts the 32-bit number from GetInteger.
  if (Defined(v)) {
    if (t == TOK_MINUS)
      SetDouble(v, -GetDouble(v));
    else if (t == TOK_NOT)
      SetInteger(v, GetInteger(v) == 0);
    else
      SetInteger(v, ~GetInteger(v));
  }
  v.address = CAddr::Invalid();
}

void CEval::Dereference(CEvalValue& v) {
  // A value without data gets address 0:0 and is not read.
  if (!v.data) {
    v.address = CAddr(0, 0);
    return;
  }
  // The first four bytes are taken as a far pointer, segment in the high half: 0x12340010 reads
  // from 1234:0010.
  uint32_t pointer = Raw32(v);
  // A pointer with every bit set, or an untyped value, gives no value.
  if (pointer == 0xFFFFFFFFu || !v.type) {
    v.FreeData();
    v.address = CAddr(0, 0);
    return;
  }
  DereferenceType(v);
  if (!v.type) {
    v.FreeData();
    return;
  }
  CAddr at(pointer >> 16, pointer & 0xFFFF);
  v.NewData();
  // The pointed-to type's size sets how many bytes are read; on success the result is an lvalue at
  // that address, usable by & and by writes.
  if (!ReadMemory(&at, v.data, uint16_t(v.size))) {
    // Unread bytes are no value.
    v.FreeData();
    v.address = CAddr::Invalid();
    return;
  }
  v.address = at;
}

void CEval::Postfix(CEvalValue& v) {
  int t = m_lexer.NextToken();
  switch (t) {
    case TOK_LPAREN:
      // A parenthesised group counts one more nesting step besides the Cast that reached it.
      if (++m_depth > kMaxNesting) {
        --m_depth;
        v.FreeData();
        return;
      }
      Expression(v);
      --m_depth;
      // An unclosed group has no value, and the token found is left for the caller.
      if (m_lexer.NextToken() != TOK_RPAREN) {
        m_lexer.PushBack();
        v.FreeData();
      }
      return;
    case TOK_IDENT:
      Variable(v);
      return;
    case TOK_INT:
      MakeInteger(v);
      SetInteger(v, uint32_t(m_lexer.m_intValue));
      return;
    case TOK_FLOAT:
      MakeFloating(v);
      SetDouble(v, m_lexer.m_floatValue);
      return;
    // A string literal evaluates to the integer 0.
    case TOK_STRING:
      MakeInteger(v);
      SetInteger(v, 0);
      return;
    // Any other token is consumed and gives no value.
    default:
      v.FreeData();
      return;
  }
}

void CEval::Variable(CEvalValue& v) {
  std::string name = m_lexer.m_text;
  CAddr addr = CAddr::Invalid();
  uint16_t size = 0;
  // A name that is not found leaves addr invalid, so the value ends without data below.
  LookupVariable(name.c_str(), v, &addr, &size);
  v.address = addr;
  int count = 0;
  // Suffixes are applied left to right to the address, as in "p->a[2].b".
  for (;;) {
    int t = m_lexer.NextToken();
    if (t == TOK_INC || t == TOK_DEC) {
      // Postfix ++ or -- in write mode shows one message and refuses the write, but is still
      // counted.
      if (m_writing && !m_writeRefused) {
        DebugMessageBox("illegal expression for write operation", "Error");
        m_writeRefused = true;
      }
      count += t == TOK_INC ? 1 : -1;
    } else if (t == TOK_ARROW) {
      if (m_lexer.NextToken() != TOK_IDENT) {
        m_lexer.PushBack();
        v.FreeData();
        v.address = CAddr::Invalid();
        continue;
      }
      std::string member = m_lexer.m_text;
      // -> needs a typed value at a known address, from which the pointer itself is read.
      if (!v.type || !v.address.IsValid()) {
        v.address = CAddr::Invalid();
        continue;
      }
      uint8_t p[4] = {};
      if (!ReadMemory(&v.address, p, 4)) {
        v.address = CAddr::Invalid();
        continue;
      }
      DereferenceType(v);
      // The pointer is stored offset first: bytes 10 00 34 12 give address 1234:0010;
      // DereferenceType ran first so the member is looked up in the pointed-to type.
      v.address = CAddr(uint32_t(p[2] | p[3] << 8), uint32_t(p[0] | p[1] << 8));
      AddToSegOff(v.address, MemberOffset(v, member.c_str()));
    } else if (t == TOK_DOT) {
      if (m_lexer.NextToken() != TOK_IDENT) {
        m_lexer.PushBack();
        v.address = CAddr::Invalid();
        continue;
      }
      std::string member = m_lexer.m_text;
      // MemberOffset gets the structure's type, and its offset moves the address to the member.
      uint16_t offset = v.type ? MemberOffset(v, member.c_str()) : 0;
      if (v.address.IsValid()) AddToSegOff(v.address, offset);
    } else if (t == TOK_LBRACKET) {
      CEvalValue index;
      Expression(index);
      // ElementType gives v the element's type and size, so index 3 of an array of 2-byte ints
      // adds 6 to the offset.
      if (v.type) ElementType(v);
      if (m_lexer.NextToken() != TOK_RBRACKET) {
        m_lexer.PushBack();
        v.address = CAddr::Invalid();
      } else if (v.address.IsValid() && Defined(index)) {
        AddToSegOff(v.address, GetInteger(index) * v.size);
      } else {
        v.address = CAddr::Invalid();
      }
    } else {
      m_lexer.PushBack();
      break;
    }
  }
  // Only a typed value at a valid address reads or writes memory; anything else has no value.
  if (!v.address.IsValid() || !v.type) {
    v.FreeData();
    return;
  }
  v.NewData();
  if (m_writing) {
    // A value outside the type's range is refused before any byte is written.
    if (!m_writeRefused && !HoldsValue(v, m_writeValue)) {
      DebugMessageBox("The value is out of the range of the variable's type: nothing was written.", "Error");
      m_writeRefused = true;
    }
    if (!m_writeRefused) {
      // SetDouble converts m_writeValue into the type's bytes, which WriteMemory copies to the
      // variable.
      SetDouble(v, m_writeValue);
      if (!WriteMemory(&v.address, v.data, uint16_t(v.size)))
        DebugMessageBox("The value could not be written to the program's memory.", "Error");
    }
    // After a write, v is cleared so the caller gets no value.
    v.Clear();
    return;
  }
  if (!ReadMemory(&v.address, v.data, uint16_t(v.size))) {
    v.FreeData();
    return;
  }
  // The count of postfix ++ and -- is added to the value read: x++ gives the value read plus 1.
  if (count != 0) SetDouble(v, GetDouble(v) + count);
}

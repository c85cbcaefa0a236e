// Watch expressions over the program's debug information and target memory.
#pragma once

#include "debugger/eval/eval.h"

// Only pointers to this interpreter type appear in the class, so a forward declaration is enough
// here.
class CDebugInterpBorland;

// Each member overrides a hook of CEval for this target. The class has no data members, so any
// state these hooks use has to come through the static Interp() or through the values passed in.
class CEvalBorland : public CEval {
 public:
  void SetInput(const char* text, const CAddr* context) override;
  // The value is filled in place. The variable's address and byte size go out through the two
  // pointers.
  void LookupVariable(const char* name, CEvalValue& v, CAddr* addrOut, uint16_t* sizeOut) override;
  // The size is a uint16_t, so one call moves at most 65535 bytes.
  bool ReadMemory(const CAddr* address, uint8_t* dest, uint16_t size) override;
  bool WriteMemory(const CAddr* address, const uint8_t* src, uint16_t size) override;
  uint32_t GetInteger(CEvalValue& v) override;
  double GetDouble(CEvalValue& v) override;
  void SetInteger(CEvalValue& v, uint32_t n) override;
  void SetDouble(CEvalValue& v, double d) override;
  bool HoldsValue(CEvalValue& v, double d) override;
  void MakeInteger(CEvalValue& v) override;
  void MakeFloating(CEvalValue& v) override;
  void PromoteTypes(CEvalValue& left, CEvalValue& right) override;
  int IsIntegral(uint16_t number) override;
  int IsFloating(uint16_t number) override;
  // One int flag for each basic type keyword, plus one for unsigned.
  void CastToBasic(CEvalValue& v, int isChar, int isShort, int isInt, int isFloat, int isDouble, int isLong,
                   int isUnsigned) override;
  void CastToNamedType(CEvalValue& v, const char* name) override;
  void DereferenceType(CEvalValue& v) override;
  void AddressOf(CEvalValue& v) override;
  int IsTypeName(const char* name) override;
  void ElementType(CEvalValue& v) override;
  uint16_t MemberOffset(CEvalValue& v, const char* name) override;
  void AddPointerLevel(CEvalValue& v) override;

 private:
  // Being static, it needs no evaluator object, so every instance reaches the interpreter the same
  // way.
  static CDebugInterpBorland* Interp();
  // Gives the data the width of a basic type (new zeroed bytes when the
  // size changes).
  static void FitData(CEvalValue& v);
};

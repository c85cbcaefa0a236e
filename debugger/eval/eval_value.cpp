/*
 * Manages the heap-owned type number and data buffer of an evaluated value. SetType allocates the
 * type the first time it is needed, Reserve grows the data while keeping its bytes, and Clear or
 * FreeData release them. The Release methods hand ownership to the caller so that the destructor
 * will not free those pointers.
 */
#include "debugger/eval/eval_value.h"

#include <cstring>

void CEvalValue::Clear() {
  FreeData();
  delete type;
  type = nullptr;
}

void CEvalValue::FreeData() {
  delete[] data;
  data = nullptr;
  capacity = 0;
}

void CEvalValue::SetType(uint16_t number) {
  if (!type)
    type = new uint16_t(number);
  else
    *type = number;
}

void CEvalValue::EnsureData() { Reserve(size); }

void CEvalValue::Reserve(uint32_t want) {
  if (want < size) want = size;
  if (data && capacity >= want) return;
  // A size of zero still allocates one byte, so HasData() becomes true.
  uint32_t n = want ? want : 1;
  uint8_t* fresh = new uint8_t[n]();
  // Only the old capacity is copied. The bytes beyond it stay zero from the value-initialising
  // new[].
  if (data) std::memcpy(fresh, data, capacity);
  delete[] data;
  data = fresh;
  capacity = n;
}

void CEvalValue::NewData() {
  FreeData();
  EnsureData();
}

uint8_t* CEvalValue::ReleaseData() {
  uint8_t* d = data;
  data = nullptr;
  capacity = 0;
  return d;
}

uint16_t* CEvalValue::ReleaseType() {
  uint16_t* t = type;
  type = nullptr;
  return t;
}

// Moves the last elements of an array to a place before them, the elements
// between moving up once (as an insertion there would), for the rows a list
// takes in after its last row and then places.
#pragma once

#include <cstddef>
#include <vector>

template <typename T>
void SECListMoveLastTo(std::vector<T>& values, size_t place, size_t count) {
  const size_t before = values.size() - count;
  if (place >= before) return;
  const std::vector<T> moved(values.end() - static_cast<std::ptrdiff_t>(count), values.end());
  values.resize(before);
  values.insert(values.begin() + static_cast<std::ptrdiff_t>(place), moved.begin(), moved.end());
}

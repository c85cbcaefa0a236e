// What a tree node knows of its children's labels without visiting them:
// the longest label in characters among those that are printable ASCII in
// the row font (so that a bound of their drawn width needs no measuring),
// and how many labels have no such bound. Kept up to date as children are
// linked, unlinked and relabelled.
#pragma once

class SECTreeLabelBound {
 public:
  // A label with no bound by its characters (other characters, none, asked
  // of the owner, or drawn in another font).
  static constexpr int kUnbounded = -1;

  void Add(int nChars);
  void Remove(int nChars);
  // The longest label may be longer than any left (the longest went or shrank).
  bool IsLoose() const { return m_bLoose; }
  // At least the characters of every bounded label; tight unless IsLoose.
  int Longest() const { return m_nLongest; }
  bool HasUnbounded() const { return m_nUnbounded > 0; }
  // Starts a count of the labels again (Add each one after).
  void Clear() { *this = SECTreeLabelBound(); }

 private:
  int m_nLongest = 0;
  int m_nAtLongest = 0;  // labels of m_nLongest characters
  int m_nUnbounded = 0;
  bool m_bLoose = false;
};

#include "controls/sec_tree_label_bound.h"

void SECTreeLabelBound::Add(int nChars) {
  if (nChars < 0) {
    ++m_nUnbounded;
    return;
  }
  // While loose every label left is shorter than m_nLongest.
  if (nChars > m_nLongest || (m_bLoose && nChars == m_nLongest)) {
    m_nLongest = nChars;
    m_nAtLongest = 1;
    m_bLoose = false;
  } else if (nChars == m_nLongest) {
    ++m_nAtLongest;
  }
}

void SECTreeLabelBound::Remove(int nChars) {
  if (nChars < 0) {
    --m_nUnbounded;
    return;
  }
  // The last label of the longest going leaves the bound above every label.
  if (!m_bLoose && nChars == m_nLongest && --m_nAtLongest == 0) m_bLoose = m_nLongest > 0;
}

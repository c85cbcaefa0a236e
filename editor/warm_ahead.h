// How far ahead of a fill the editor's stores of line texts keep their
// pages ready (plat::PageWarmer::KeepAhead's step and lead).
#pragma once

#include <cstddef>

namespace editwarm {

// Pages ahead of the fill are made resident this far at once, as a fault
// per page costs more than the page's share of one call.
inline constexpr size_t kResidentStep = 256 * 1024;
// The warmer is given the next stretch once the fill comes this close to
// the pages made resident.
inline constexpr size_t kWarmLead = 2 * kResidentStep;

}  // namespace editwarm

// The steps of dv3-data in the order it runs them; later steps may read what earlier ones wrote.
// The compiler and the tests that build a game folder both run this list.
#pragma once
#include <span>

#include "tools/data/data_step.h"

namespace dv3data {

std::span<const NamedStep> compilerSteps();

} // namespace dv3data

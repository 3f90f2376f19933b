#pragma once
// The computer side's grade-A hero stack.

#include <cstdint>

bool aiIsInAGradeStack(int16_t army); // one of the computer side's eight stack members

#pragma once
// The product of amounts rounded the way the books round a line: a line's
// price × discount rate × quantity is the exact product, rounded once to four
// places, an exact half going to the even digit (never once per factor).
// Defined with Money's arithmetic in money.cpp.
#include "core/money.h"

#include <initializer_list>

// Throws std::overflow_error when the product leaves the range. No factor
// gives 1.
Money ExactProduct(std::initializer_list<Money> factors);

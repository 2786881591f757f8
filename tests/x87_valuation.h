// The valuation's coefficients written as the hardware's numbers, for tables
// of cases that the x87 checks.
#pragma once

#include "valuation/valuation.h"
#include "x87.h"

// Coefficients written as the hardware's numbers, for tables of cases.
struct X87Coefficients {
  long double ks, ki, kg;
};

inline Coefficients extended(const X87Coefficients& k) {
  return {to_extended(k.ks), to_extended(k.ki), to_extended(k.kg)};
}

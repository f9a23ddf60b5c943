#pragma once
// Every global operator new of the test binary is counted (tests/support/allocation_counter.cpp
// replaces them); a test reads the count before and after the code it checks.
namespace test_support {

long AllocationCount();

}  // namespace test_support

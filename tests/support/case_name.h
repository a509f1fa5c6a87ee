// The name of a case of a parameterised table, as ctest lists it: the case's
// own `name` field, so that names read as sentences and stay the same from
// build to build.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

template <typename Case> std::string case_name(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

// GoogleTest shows a case beside its test in listings and failures; without
// a printer of its own it shows the case's raw bytes. A case with a `name` is
// shown by its name.
namespace table_case {

template <typename Case>
requires requires(std::ostream& os, const Case& c) { os << c.name; }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

} // namespace table_case

// The tables stand in each file's unnamed namespace, one per file; GoogleTest
// finds the printer there, beside the case types.
namespace {
using table_case::PrintTo;
} // namespace

// The name of a case of a parameterised table, as ctest lists it: the case's
// own `name` field, so that names read as sentences and stay the same from
// build to build.
#pragma once

#include <gtest/gtest.h>

#include <string>

template <typename Case> std::string case_name(const ::testing::TestParamInfo<Case>& info)
{
    return info.param.name;
}

// A component's stored settings as readable "Name = value" lines.
#pragma once

#include <string>
#include <vector>

#include "store_component.h"

// The component's name, then every property in stream order, then its design
// position; texts stay Shift_JIS, a set is written as [a, b].
std::vector<std::string> DescribeSettings(const TStoreComponent& component);

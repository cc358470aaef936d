#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value of the cookie `name` among the "Cookie" header lines a client sent ("a=1; b=2"), or
// nothing when no pair has that name. Names are compared exactly; the first pair wins.
std::optional<std::string> cookieValue(const std::vector<std::string> &cookieHeaders, std::string_view name);

// SPDX-License-Identifier: GPL-3.0-or-later
// The page's requests: one flat JSON object whose members are texts, true, false or
// null (a number is kept as its text). Anything else is refused, never guessed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace lunovid::web {

class Request {
public:
    // The member as text; nothing when it is absent or null.
    std::optional<std::string> Text(std::string_view key) const;
    // True only for a member that is true.
    bool Flag(std::string_view key) const;

private:
    friend std::optional<Request> ParseRequest(std::string_view json, std::string* why);
    std::map<std::string, std::optional<std::string>, std::less<>> texts_;
    std::map<std::string, bool, std::less<>> flags_;
};

// Nothing, with why, for text that is not such an object.
std::optional<Request> ParseRequest(std::string_view json, std::string* why);

}  // namespace lunovid::web

#pragma once

#include <string>

// Pictures for the demo data, drawn with shapes only (no fonts needed): portraits for the users,
// a badge for group chats and landscape photos for image messages.
class DemoPictures {
public:
    static std::string portraitPng(int variant);
    static std::string groupBadgePng(int variant);
    static std::string landscapeJpeg(int variant);
};

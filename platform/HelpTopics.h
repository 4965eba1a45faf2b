#pragma once

#include <span>
#include <string_view>

namespace quellix {

// The user's guide is a folder of HTML pages beside the program; every Help button names a topic
// number, and this table says which page answers it.
struct HelpTopic {
    int Number;
    std::string_view Page;   // file name inside the help folder
    std::string_view Title;  // the page's heading
};

// The contents page: Help > Contents opens it, and a topic without a page falls back to it.
inline constexpr std::string_view kHelpContentsPage = "index.html";
// The anchor of the alphabetical list of topics on the contents page (Help > Index).
inline constexpr std::string_view kHelpIndexAnchor = "index";

std::span<const HelpTopic> HelpTopics();

// The page of a topic number, or the contents page for a number the guide has no page for.
std::string_view HelpPage(int topic);

}  // namespace quellix

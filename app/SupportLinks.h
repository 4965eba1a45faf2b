#pragma once

namespace quellix {

// The maker's technical-support mail address and web site, opened from the Help menu with the user's
// mail program and browser. The addresses are public; nothing else is sent with them.
inline constexpr const char* kTechnicalSupportMailUrl = "mailto:support@vesk.example";
inline constexpr const char* kWebSiteUrl = "https://www.vesk.example/quellix";

}  // namespace quellix

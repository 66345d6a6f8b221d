#pragma once

// The maker's web site and the support mail address: the options panel's picture shows them and
// its two links open them, so both take them from here. Standard C++ only, for the picture
// generator too.

inline constexpr char WebSiteText[] = "www.vantorix.example";         // as the panel shows it
inline constexpr char WebSiteAddress[] = "http://www.vantorix.example";
inline constexpr char SupportMailAddress[] = "support@vantorix.example";
inline constexpr char SupportMailSubject[] = "about vantorix 1.0";

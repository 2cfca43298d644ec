#pragma once
// The numbered messages of the program upgrade.

namespace OnlineMsg {
inline constexpr int OfficialReleasesOnly = 10530;  // "You can only upgrade official releases..."
inline constexpr int CannotConnect = 10531;         // "Unable to connect to the download site..."
inline constexpr int ServerProblem = 10532;     // "A problem occurred while communicating with..."
inline constexpr int NoNewVersions = 10533;     // "No new versions available for download"
inline constexpr int Discontinued = 10534;      // "Configuration '$1' has been discontinued..."
inline constexpr int AskUnsaved = 10535;        // "The program will automatically restart..."
inline constexpr int AskDefaultConfig = 10536;  // "...upgrade to a default configuration..."
inline constexpr int AskEnglish = 10537;        // "...upgrade to an English version..."
inline constexpr int DownloadFailed = 10538;    // "Unable to download the upgrade version..."
inline constexpr int DownloadComplete = 10539;  // "Download complete. The program will now restart"
inline constexpr int UpgradeFailed = 10540;     // "Upgrade failed. Please try again later"
inline constexpr int CannotReplace = 10541;     // "...its file '$1' cannot be replaced..."
}  // namespace OnlineMsg

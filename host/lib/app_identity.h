// Build-time identity of the application and its one window.
#pragma once

namespace calmora::host {

inline constexpr const char* kProductName = "Calmora";
inline constexpr const char* kVersion = "0.1.1-beta.2";
// Names the per-user folders (configuration, data, logs).
inline constexpr const char* kIdentifier = "app.calmora.desktop";

inline constexpr const char* kMainWindowLabel = "main";
inline constexpr const char* kMainWindowTitle = "Calmora";
inline constexpr int kMainWindowWidth = 1280;
inline constexpr int kMainWindowHeight = 860;
inline constexpr int kMainWindowMinWidth = 1180;
inline constexpr int kMainWindowMinHeight = 760;

// The application context is built on a thread of its own with this stack.
inline constexpr unsigned kContextThreadStackBytes = 8u * 1024u * 1024u;

} // namespace calmora::host

#pragma once

namespace engine {
class SceneManager;
}

namespace Tovarin::Scenes {

inline constexpr const char* kBootSceneName = "Boot";
// The boot scene's objects and buttons, by name.
inline constexpr const char* kBootCanvasName = "BootCanvas";
inline constexpr const char* kInfoPanel = "InfoPanel";
inline constexpr const char* kPrivacyPanel = "PrivacyPanel";
inline constexpr const char* kPermissionsPanel = "PermissionsPanel";
inline constexpr const char* kConsentWindow = "GDPRWindow";
inline constexpr const char* kPrivacyAcceptButton = "PrivacyAcceptButton";
inline constexpr const char* kPrivacyQuitButton = "PrivacyQuitButton";
inline constexpr const char* kPrivacyPolicyButton = "PrivacyPolicyButton";
inline constexpr const char* kPermissionsAcceptButton = "PermissionsAcceptButton";
inline constexpr const char* kConsentAcceptButton = "ConsentAcceptButton";
inline constexpr const char* kConnectionCheckerName = "ConnectionChecker";
inline constexpr const char* kReconnectButton = "ReconnectButton";

// Registers the builder of the boot scene: the loading text and bar, the first-run panels, the consent
// window, the level downloader and the connection checker (with its no-connection panel, kept across scene
// loads). The boot then loads `mainScene` (which must be registered too) and activates it.
void RegisterBootScene(engine::SceneManager& scenes, const char* mainScene);

}  // namespace Tovarin::Scenes

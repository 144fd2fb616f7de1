/*
 * Builds the boot scene from code: the publisher's objects and the event system, then a portrait
 * canvas with the loading bar, the first-run panels and the consent window, and last the level
 * downloader and the connection checker. LoadingScene, GDPRWindow and ConnectionChecker receive
 * their widgets through public fields and, where they reach outside the scene, callbacks; the
 * buttons only forward clicks to them. Creation order matters, because later siblings on a canvas
 * draw over earlier ones and the checker looks for the loading scene. The downloader and the
 * checker are created only when none is found, so building the boot again does not double them.
 */
#include "scenes/boot_scene.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/event_system.h"
#include "engine/platform/url_opener.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "publisher/ads/ad_wrapper.h"
#include "publisher/sdk/xanqo_sdk_manager.h"
#include "scenes/main_looks.h"
#include "scenes/main_publisher.h"
#include "scenes/main_screens.h"
#include "shell/boot/connection_checker.h"
#include "shell/boot/gdpr_window.h"
#include "shell/boot/loading_scene.h"
#include "shell/boot/privacy_policy.h"
#include "shell/boot/start_text.h"
#include "shell/levels/google_sheet_loader.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {

namespace {

using engine::Vector2;

// Below the connection canvas's 900, so the no-connection panel covers every boot panel, the
// consent window included.
constexpr int kBootSortingOrder = 100;
// Over the main scene's pages, under the ad placeholder.
constexpr int kConnectionSortingOrder = 900;
// Opaque, so a panel over another reads on its own.
const engine::Color kPanelColor(0.15f, 0.18f, 0.26f, 1);
// For panels that fill the screen. Darker than kPanelColor, so a plate lying on such a panel still
// stands out.
const engine::Color kScreenColor(0.07f, 0.09f, 0.13f, 1);

// Makes a root object that works as a screen of its own: layout in 1080 x 1920 units scaled to the
// real screen, and a raycaster so that the pointer can reach its buttons.
engine::GameObject* MakeCanvas(const char* name, int sortingOrder) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::Canvas>()->set_sortingOrder(sortingOrder);
    engine::RectTransform::Ensure(*root)->set_sizeDelta(Vector2(1080, 1920));
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->set_uiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->set_referenceResolution(Vector2(1080, 1920));
    // Halfway between fitting the width and fitting the height, so neither side alone decides the
    // scale on a screen that is not 9:16.
    scaler->set_matchWidthOrHeight(0.5f);
    root->AddComponent<engine::GraphicRaycaster>();
    return root;
}

// A dark plate in the middle of the screen with a text at its top; starts hidden.
engine::GameObject* MakePanel(const char* name, engine::GameObject* parent, Vector2 size,
                              const std::string& body) {
    engine::GameObject* panel = UiObject(name, parent);
    // No size: the whole screen.
    if (size.x > 0)
        Pin(*panel, Vector2(0.5f, 0.5f), Vector2(0, 0), size);
    else
        Stretch(*panel);
    // The test is on size.x alone, here as above, so a panel of zero width takes the full-screen
    // look whatever its height.
    panel->AddComponent<engine::Image>()->set_color(size.x > 0 ? kPanelColor : kScreenColor);
    engine::Text* text = MakeText("Text", panel, body);
    // The text is 80 units narrower than a plate: the 860-wide privacy plate gets 780. A
    // full-screen panel passes no width to subtract from, so it gets a fixed 900 of the 1080
    // reference units.
    Pin(text->gameObject(), Vector2(0.5f, 1), Vector2(0, -40), Vector2(size.x > 0 ? size.x - 80 : 900, 300));
    panel->SetActive(false);
    return panel;
}

// `x` is a fraction of the panel's width, measured along its bottom edge. On an 860-wide plate
// 0.17, 0.5 and 0.83 put the centres at about 146, 430 and 714, which leaves some 44 units between
// buttons 240 wide.
engine::Button* PanelButton(const char* name, engine::GameObject* panel, const std::string& caption, float x,
                            engine::Color face) {
    engine::Button* button = MakeButton(name, panel, caption);
    Pin(button->gameObject(), Vector2(x, 0), Vector2(0, 60), Vector2(240, 110));
    PaintButton(*button, face);
    return button;
}

void BuildBoot(const std::string& mainScene) {
    BuildPublisher();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    engine::GameObject* canvas = MakeCanvas(kBootCanvasName, kBootSortingOrder);
    // First child of the canvas, so everything added later is drawn on top of it.
    engine::GameObject* background = UiObject("Background", canvas);
    Stretch(*background);
    background->AddComponent<engine::Image>()->set_color(engine::Color(0.1f, 0.14f, 0.22f, 1));
    engine::Text* title = MakeText("Title", canvas, "Tovarin");
    StyleText(*title, Looks::kTitleSize, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
    Pin(title->gameObject(), Vector2(0.5f, 0.7f), Vector2(0, 0), Vector2(900, 160));

    engine::Text* loadingText = MakeText("LoadingText", canvas, "");
    Pin(loadingText->gameObject(), Vector2(0.5f, 0.2f), Vector2(0, 70), Vector2(600, 60));
    engine::GameObject* bar = UiObject("LoadingBar", canvas);
    Pin(*bar, Vector2(0.5f, 0.2f), Vector2(0, 0), Vector2(800, 40));
    bar->AddComponent<engine::Image>()->set_color(Looks::kPlate);
    engine::GameObject* fill = UiObject("Fill", bar);
    Stretch(*fill);
    fill->AddComponent<engine::Image>()->set_color(Looks::kGoFace);
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->fillRect = engine::RectTransform::Ensure(*fill);
    // The bar only displays progress; if it took input, a drag could move it away from the value
    // being shown.
    slider->set_interactable(false);

    engine::GameObject* loaderObject = engine::GameObject::Create("LoadingScene");
    auto* loading = loaderObject->AddComponent<LoadingScene>();
    loading->sceneToLoad = mainScene;
    loading->text = loadingText;
    loading->slider = slider;
    loading->privacyPolicyUrl = PrivacyPolicy::LoadAddress();
    // The SDK manager is looked up at each call and not captured, so this stays valid whatever its
    // lifetime. Without a manager the call does nothing and the loading scene is not told.
    loading->login = [] {
        if (XanqoSDKManager* sdk = XanqoSDKManager::Instance()) sdk->Login();
    };
    loading->permissions = [] {
        if (XanqoSDKManager* sdk = XanqoSDKManager::Instance()) sdk->Permissions();
    };
    loading->openUrl = [](const std::string& url) { engine::Application::OpenURL(url); };

    // The first-run panels: the information stays up behind the privacy and then the permissions panel.
    engine::GameObject* info =
        MakePanel(kInfoPanel, canvas, Vector2(0, 0), "Welcome to Tovarin. Before the first battle:");
    engine::GameObject* privacy = MakePanel(kPrivacyPanel, canvas, Vector2(860, 560),
                                            "Tovarin keeps your progress on this device and reads the time "
                                            "from a time service. Do you accept the privacy policy?");
    // The handlers hold a reference that is checked on each click, not the raw pointer: a click
    // that comes after the loading scene is destroyed does nothing.
    engine::Ref<LoadingScene> boot(loading);
    PanelButton(kPrivacyAcceptButton, privacy, "Accept", 0.17f, Looks::kGoFace)->onClick.Add([boot] {
        if (LoadingScene* scene = boot.get()) scene->UserAccest();
    });
    PanelButton(kPrivacyPolicyButton, privacy, "Policy", 0.5f, Looks::kFace)->onClick.Add([boot] {
        if (LoadingScene* scene = boot.get()) scene->OpenUrl();
    });
    PanelButton(kPrivacyQuitButton, privacy, "Quit", 0.83f, Looks::kQuietFace)->onClick.Add([boot] {
        if (LoadingScene* scene = boot.get()) scene->UserQuit();
    });
    engine::GameObject* permissions = MakePanel(kPermissionsPanel, canvas, Vector2(860, 480),
                                                "Tovarin asks for the permissions its publisher needs.");
    // The only button of this plate, hence centred; unlike the privacy plate it offers no way to
    // refuse.
    PanelButton(kPermissionsAcceptButton, permissions, "Allow", 0.5f, Looks::kGoFace)->onClick.Add([boot] {
        if (LoadingScene* scene = boot.get()) scene->PermissionsAccest();
    });
    // All three are still hidden at this point; from here on the loading scene decides which one
    // shows.
    loading->InfoPanel = info;
    loading->privacyPanel = privacy;
    loading->permissionsPanel = permissions;

    // The consent window sits over everything of the boot; a returning player never sees it.
    engine::GameObject* consent =
        MakePanel(kConsentWindow, canvas, Vector2(0, 0),
                  "Tovarin shows ads. Do you consent to the processing of your data?");
    // MakePanel hides every panel, so the window is shown again here unless a stored consent
    // exists. The answer is read once, while the scene is built, so it must already be in the
    // settings by then.
    consent->SetActive(!GDPRWindow::Accepted());
    auto* consentPanel = consent->AddComponent<UIPanel>();
    // On a root object of its own and not on the window, so the component is active even when the
    // window starts hidden for a returning player.
    auto* gdpr = engine::GameObject::Create("GDPR")->AddComponent<GDPRWindow>();
    gdpr->window = consentPanel;
    gdpr->activateAds = [] {
        // The cast gives null both without a wrapper and for a wrapper of another type; in either
        // case accepting activates no ads.
        if (auto* ads = dynamic_cast<AdWrapperAndroidIOS*>(AdWrapper::Instanse())) ads->Activate();
    };
    engine::Ref<GDPRWindow> consentRef(gdpr);
    PanelButton(kConsentAcceptButton, consent, "Accept", 0.5f, Looks::kGoFace)->onClick.Add([consentRef] {
        if (GDPRWindow* window = consentRef.get()) window->Accept();
    });

    // The level downloader runs as the boot's content and stays for the main scene's levels loader.
    if (!engine::FindObjectOfType<GoogleSheetLoader>())
        engine::GameObject::Create("GoogleSheetLoader")->AddComponent<GoogleSheetLoader>();

    // Built after the loading scene, which it finds to hold its locker; it outlives the boot.
    if (!engine::FindObjectOfType<ConnectionChecker>()) {
        engine::GameObject* checkerRoot = MakeCanvas(kConnectionCheckerName, kConnectionSortingOrder);
        // Kept inactive while it is put together, so that the checker does not wake before its
        // panel, button and info text are set.
        checkerRoot->SetActive(false);
        auto* checker = checkerRoot->AddComponent<ConnectionChecker>();
        engine::GameObject* panel = MakePanel("NoConnectionPanel", checkerRoot, Vector2(860, 480),
                                              "No connection: the game needs the time from the internet.");
        engine::Button* reconnect = PanelButton(kReconnectButton, panel, "Reconnect", 0.5f, Looks::kGoFace);
        engine::Ref<ConnectionChecker> checkerRef(checker);
        reconnect->onClick.Add([checkerRef] {
            if (ConnectionChecker* target = checkerRef.get()) target->Reconnect();
        });
        engine::Text* waiting = MakeText("LoadingInfo", panel, "");
        Pin(waiting->gameObject(), Vector2(0.5f, 0), Vector2(0, 110), Vector2(600, 60));
        waiting->gameObject().AddComponent<StartText>();
        waiting->gameObject().SetActive(false);
        checker->noConnectionPanel = panel;
        checker->reconnectButton = &reconnect->gameObject();
        checker->loadingInfo = &waiting->gameObject();
        // Must stay after the three assignments above: activation is what lets the checker start.
        checkerRoot->SetActive(true);
    }
}

}  // namespace

// Builds nothing by itself; BuildBoot runs when the scene manager builds the scene under this
// name.
void RegisterBootScene(engine::SceneManager& scenes, const char* mainScene) {
    // The name is copied into the builder, so the caller's text need not outlive this call, but it
    // must not be null.
    scenes.RegisterBuilder(kBootSceneName,
                           [main = std::string(mainScene)](engine::Scene&) { BuildBoot(main); });
}

}  // namespace Tovarin::Scenes

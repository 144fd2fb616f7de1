/*
 * Builds the arena screens: the arena page with its panels, the opponent search page, the
 * territory page and the home page button. BuildArenaPages runs the helpers in turn; they create
 * widgets in code and hand them to the page components through public fields, and those components
 * decide later what to show and fill in. The panels inside the arena page and the lock windows
 * start inactive. The ad facade is looked up in the scene, so it has to exist before this runs for
 * the pages to receive it.
 */
#include "scenes/main_arena.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "meta/arena/arena_challenge_page.h"
#include "meta/arena/arena_page.h"
#include "meta/arena/arena_user_view.h"
#include "meta/arena/enter_nickname_page.h"
#include "meta/arena/territory_page.h"
#include "publisher/ads/ads_facade.h"
#include "scenes/main_arena_model.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"

namespace Tovarin::Scenes {

namespace {

// Row size shared by the ladder, the player's own row and the challengers; the offsets inside a
// row and the list heights are worked out from it.
constexpr float kRowWidth = 900.0f;
constexpr float kRowHeight = 96.0f;

// Sets the offset and size but leaves anchors and pivot as they are, so the offset counts from
// wherever the object is already anchored.
engine::RectTransform* Place(engine::GameObject& object, engine::Vector2 offset, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchoredPosition(offset);
    rect->set_sizeDelta(size);
    return rect;
}

// A panel inside the arena page, closed until the page's routines open it.
UIPanel* SubPanel(const char* name, engine::GameObject* parent) {
    engine::GameObject* object = UiObject(name, parent);
    Stretch(*object);
    // Already inactive when this component and the ones the callers add later go on, so their
    // fields can be filled before the panel first opens.
    object->SetActive(false);
    return object->AddComponent<UIPanel>();
}

engine::Text* Label(const char* name, engine::GameObject* parent, const std::string& text, engine::Vector2 at,
                    engine::Vector2 size, int fontSize = Looks::kTextSize) {
    engine::Text* label = MakeText(name, parent, text);
    StyleText(*label, fontSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    // Labels take no taps, so one lying over a button does not swallow its click.
    label->raycastTarget = false;
    Place(label->gameObject(), at, size);
    return label;
}

// One row: position, medal, framed avatar, nickname, army rating and rating; challenger rows also carry
// the free and the paid challenge buttons.
engine::Template RowTemplate(const char* name, bool challenger) {
    // The function runs at each Instantiate, which for a stored template is after this call has
    // returned; the flag is therefore captured by value.
    return engine::Template(name, [challenger](engine::GameObject& row) {
        engine::RectTransform::Ensure(row)->set_sizeDelta(engine::Vector2(kRowWidth, kRowHeight));
        auto* plate = row.AddComponent<engine::Image>();
        plate->set_color(Looks::kPlate);
        plate->raycastTarget = false;
        auto* view = row.AddComponent<ArenaUserView>();
        view->positionSprites = {"ArenaPosition1", "ArenaPosition2", "ArenaPosition3"};
        view->avatarBorderSprites = {"ArenaFrameGold", "ArenaFrameSilver", "ArenaFrameBronze", "ArenaFrame"};
        view->medalSprites = {"ArenaMedalGold", "ArenaMedalSilver", "ArenaMedalBronze"};
        // The row's left edge measured from its middle, -450; the first column at left + 50 thus
        // sits at -400.
        const float left = -kRowWidth / 2;
        auto* picture = UiObject("PositionImage", &row)->AddComponent<engine::Image>();
        Place(picture->gameObject(), engine::Vector2(left + 50, 0), engine::Vector2(64, 64));
        view->positionImage = picture;
        // Shares its spot with the position image above, so a place can be shown as a picture or
        // as a number in the same column.
        view->positionText =
            Label("PositionText", &row, "", engine::Vector2(left + 50, 0), engine::Vector2(100, kRowHeight));
        auto* medal = UiObject("Medal", &row)->AddComponent<engine::Image>();
        Place(medal->gameObject(), engine::Vector2(left + 130, 0), engine::Vector2(56, 56));
        view->medalImage = medal;
        auto* border = UiObject("AvatarBorder", &row)->AddComponent<engine::Image>();
        Place(border->gameObject(), engine::Vector2(left + 210, 0), engine::Vector2(84, 84));
        view->avatarBorderImage = border;
        // A child of the border, so its zero offset is the border's middle; 72 inside 84 leaves a
        // rim of 6 on each side.
        auto* avatar = UiObject("Avatar", &border->gameObject())->AddComponent<engine::Image>();
        Place(avatar->gameObject(), engine::Vector2(0, 0), engine::Vector2(72, 72));
        view->avatarImage = avatar;
        view->nicknameText =
            Label("Nickname", &row, "", engine::Vector2(left + 400, 0), engine::Vector2(280, kRowHeight));
        view->armyRatingText =
            Label("ArmyRating", &row, "", engine::Vector2(left + 600, 0), engine::Vector2(120, kRowHeight));
        view->ratingText =
            Label("Rating", &row, "", engine::Vector2(left + 720, 0), engine::Vector2(120, kRowHeight));
        // Ladder rows and the player's own row end here, with both challenge button fields left
        // unset.
        if (!challenger) return;
        engine::Button* free = MakeButton(kFreeChallengeButton, &row, "Fight");
        Place(free->gameObject(), engine::Vector2(left + 830, 0), engine::Vector2(130, kRowHeight - 12));
        PaintButton(*free, Looks::kGoFace);
        view->dailyTryChallengeButton = &free->gameObject();
        // Lies exactly over the free button and starts hidden, so a new row offers the free fight.
        // Both are centred at -450 + 830 = 380 and reach from 315 to 445, just inside the row's
        // right edge at 450.
        engine::Button* paid = MakeButton(kPaidChallengeButton, &row, "1 gem");
        Place(paid->gameObject(), engine::Vector2(left + 830, 0), engine::Vector2(130, kRowHeight - 12));
        PaintButton(*paid, Looks::kFace);
        paid->gameObject().SetActive(false);
        view->paidChallengeButton = &paid->gameObject();
    });
}

// A column of rows that scrolls between the page's title and its buttons.
engine::Transform* Ladder(engine::GameObject* parent) {
    engine::GameObject* scrollObject = UiObject("LadderScroll", parent);
    // Siblings are drawn in order, so moving the scroll to the front of the list puts it behind
    // the title made earlier.
    scrollObject->transform().SetAsFirstSibling();
    // Centred at 120 and 960 high, it spans -360 to 600. That clears the title, whose lower edge
    // is at 655, and the player's row, whose upper edge is at -422. A change to the row height
    // moves these bounds.
    Place(*scrollObject, engine::Vector2(0, 120), engine::Vector2(kRowWidth, 10 * kRowHeight));
    auto* scroll = scrollObject->AddComponent<engine::ScrollRect>();
    scroll->horizontal = false;
    engine::GameObject* viewport = UiObject("Viewport", scrollObject);
    Stretch(*viewport);
    engine::GameObject* content = UiObject("Ladder", viewport);
    engine::RectTransform* contentRect = engine::RectTransform::Ensure(*content);
    // Anchored along the viewport's top edge with the pivot at the top middle: the width follows
    // the viewport, and the column grows downwards as rows are added.
    contentRect->set_anchorMin(engine::Vector2(0, 1));
    contentRect->set_anchorMax(engine::Vector2(1, 1));
    contentRect->set_pivot(engine::Vector2(0.5f, 1));
    contentRect->set_sizeDelta(engine::Vector2(0, 0));
    auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
    column->spacing = 6;
    column->childAlignment = engine::TextAnchor::UpperCenter;
    // The height follows the rows, which gives the scroll its range: three rows of 96 with two
    // gaps of 6 make 300. The zero height set above is just a start value.
    content->AddComponent<engine::ContentSizeFitter>()->verticalFit =
        engine::ContentSizeFitter::FitMode::PreferredSize;
    scroll->viewport = engine::RectTransform::Ensure(*viewport);
    scroll->content = contentRect;
    // Rows must be parented to the content, not to the scroll object, to be laid out and scrolled.
    return &content->transform();
}

void BuildNicknamePage(ArenaPage& arena, engine::GameObject* page) {
    UIPanel* panel = SubPanel("EnterNicknamePage", page);
    engine::GameObject* object = &panel->gameObject();
    Label("NicknameTitle", object, "Choose your arena name", engine::Vector2(0, 160),
          engine::Vector2(800, 80), Looks::kLabelSize);
    engine::GameObject* inputObject = UiObject("NicknameInput", object);
    Place(*inputObject, engine::Vector2(0, 40), engine::Vector2(600, 90));
    inputObject->AddComponent<engine::Image>()->set_color(Looks::kPlate);
    auto* input = inputObject->AddComponent<engine::InputField>();
    // Longer names are cut off at the input, before the page component sees them.
    input->set_characterLimit(20);
    engine::Text* shown = MakeText("Text", inputObject);
    StyleText(*shown, Looks::kLabelSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Stretch(shown->gameObject(), 8);
    input->textComponent = shown;
    engine::Button* ok = MakeButton(kNicknameOkButton, object, "OK");
    Place(ok->gameObject(), engine::Vector2(0, -90), engine::Vector2(260, 100));
    PaintButton(*ok, Looks::kGoFace);
    auto* entry = object->AddComponent<EnterNicknamePage>();
    entry->inputField = input;
    // No click handler is attached here; the button is handed to the component together with the
    // input field.
    entry->okButton = ok;
    arena.enterNicknamePage = panel;
}

void BuildChallengePanel(ArenaPage& arena, engine::GameObject* page) {
    UIPanel* panel = SubPanel("ChallengePanel", page);
    engine::GameObject* object = &panel->gameObject();
    // Nearly opaque, and it stays a raycast target unlike the row plates, so taps beside the
    // buttons do not fall through to the main panel.
    object->AddComponent<engine::Image>()->set_color(engine::Color(0.05f, 0.06f, 0.09f, 0.94f));
    auto* challenge = object->AddComponent<ArenaChallengePage>();
    Label("ChallengeTitle", object, "Challengers", engine::Vector2(0, 420), engine::Vector2(800, 80),
          Looks::kLabelSize);
    challenge->leftTriesText =
        Label("LeftTries", object, "", engine::Vector2(0, 350), engine::Vector2(800, 50));
    challenge->refreshInText =
        Label("RefreshIn", object, "", engine::Vector2(0, 300), engine::Vector2(800, 50));
    engine::GameObject* rows = UiObject("Challengers", object);
    // Room for five rows with their gaps: 5 * (96 + 8) = 520, from -260 to 260. This fits between
    // the refresh line, which ends at 275, and the Close button, which starts at -315.
    Place(*rows, engine::Vector2(0, 0), engine::Vector2(kRowWidth, 5 * (kRowHeight + 8)));
    rows->AddComponent<engine::VerticalLayoutGroup>()->spacing = 8;
    challenge->userViewsTarget = &rows->transform();
    challenge->rowTemplate = RowTemplate("ArenaChallengerView", true);
    engine::Button* close = MakeButton(kArenaChallengeCloseButton, object, "Close");
    Place(close->gameObject(), engine::Vector2(0, -360), engine::Vector2(260, 90));
    PaintButton(*close, Looks::kQuietFace);
    // The click asks the Ref for the panel each time, so it does nothing once the panel is gone.
    MakePanelButton(*close, "", [target = engine::Ref<UIPanel>(panel)] {
        if (UIPanel* p = target.get()) p->Close();
    });
    arena.challengePanel = panel;
}

void BuildMainPanel(ArenaPage& arena, engine::GameObject* page) {
    UIPanel* panel = SubPanel("ArenaMainPanel", page);
    engine::GameObject* object = &panel->gameObject();
    Label("ArenaTitle", object, "Arena", engine::Vector2(0, 700), engine::Vector2(800, 90),
          Looks::kLabelSize);
    arena.userViewTarget = Ladder(object);
    // Made at once from a template of its own, as there is a single player row; the ladder rows
    // come later from the page's rowTemplate.
    engine::GameObject* playerRow = RowTemplate("ArenaPlayerView", false).Instantiate(&object->transform());
    Place(*playerRow, engine::Vector2(0, -470), engine::Vector2(kRowWidth, kRowHeight));
    arena.playerUserView = playerRow->GetComponent<ArenaUserView>();
    // The handlers below can outlive the page, so they hold a Ref instead of the raw pointer and
    // check it on each click.
    engine::Ref<ArenaPage> self(&arena);
    engine::Button* challenge = MakeButton(kArenaChallengeButton, object, "Challenge");
    PaintButton(*challenge, Looks::kGoFace);
    MakePanelButton(*challenge, "", [self] {
        if (ArenaPage* target = self.get()) target->Challenge();
    });
    engine::Button* rename = MakeButton(kArenaRenameButton, object, "Rename");
    MakePanelButton(*rename, "", [self] {
        if (ArenaPage* target = self.get()) target->RenamePlayer();
    });
    MakePanelButton(*MakeButton(kTerritoryButton, object, "Territory"), kTerritoryPage);
    arena.mainPanel = panel;
}

void BuildTerritoryPage(MainScreens& screens, IAdsFacade* ads) {
    UIPanel* page = AddPage(screens, kTerritoryPage);
    engine::GameObject* object = &page->gameObject();
    engine::GameObject* lock = UiObject("TerritoryLock", object);
    Stretch(*lock);
    lock->AddComponent<engine::Image>()->set_color(Looks::kPlate);
    Label("TerritoryLockText", lock, "Opens at level 10", engine::Vector2(0, 0), engine::Vector2(800, 90),
          Looks::kLabelSize);
    // Hidden until the page component shows it through lockWindow. The level in the text above is
    // a fixed string, not read from any setting here.
    lock->SetActive(false);
    auto* territory = object->AddComponent<TerritoryPage>();
    territory->lockWindow = lock;
    territory->adsFacade = ads;
    MakePanelButton(*MakeButton(MainScreens::kBackButton, object, "Back"), "Back");
}

}  // namespace

void BuildArenaPages(MainScreens& screens) {
    // The home page is required too because the entry button goes on it; if one of the three is
    // missing, nothing is built at all.
    if (!screens.root || !screens.controller || !screens.homePage) return;
    // Inactive objects count as well. Without a facade this is null, and both pages get that null.
    AdsFacade* ads = engine::FindObjectOfType<AdsFacade>(true);

    UIPanel* page = AddPage(screens, kArenaPage);
    engine::GameObject* object = &page->gameObject();
    // The page sets itself up when the screens are built: its components go on while it is inactive.
    auto* arena = object->AddComponent<ArenaPage>();
    arena->adsFacade = ads;
    arena->rowTemplate = RowTemplate("ArenaUserView", false);
    // The calls from here on also set the drawing order: the main panel lies lowest, then the
    // lock, loading, nickname and challenge layers, each over the ones before it.
    BuildMainPanel(*arena, object);
    engine::GameObject* lock = UiObject("LockedLevelPage", object);
    Stretch(*lock);
    lock->AddComponent<engine::Image>()->set_color(engine::Color(0.05f, 0.06f, 0.09f, 0.94f));
    Label("LockedLevelText", lock, "The arena opens at level 30", engine::Vector2(0, 0),
          engine::Vector2(900, 90), Looks::kLabelSize);
    lock->SetActive(false);
    arena->lockedLevelPage = lock;
    UIPanel* loading = SubPanel("ArenaLoadingPanel", object);
    Label("LoadingText", &loading->gameObject(), "Loading...", engine::Vector2(0, 0),
          engine::Vector2(600, 90), Looks::kLabelSize);
    arena->loadingPanel = loading;
    BuildNicknamePage(*arena, object);
    BuildChallengePanel(*arena, object);
    // Made after all the layers, so it is drawn over them and the player can leave from any of
    // them, even the locked one.
    engine::Button* back = MakeButton(MainScreens::kBackButton, object, "Back");
    MakePanelButton(*back, "Back");

    // Between the two steps of a fight: the opponent's army is laid out behind it.
    UIPanel* search = AddPage(screens, kArenaSearchPage);
    Label("SearchText", &search->gameObject(), "Looking for the opponent...", engine::Vector2(0, 0),
          engine::Vector2(900, 90), Looks::kLabelSize);

    BuildTerritoryPage(screens, ads);
    // Carries the arena trigger, not the page name as the Territory button does with its own page.
    MakePanelButton(*MakeButton(kArenaButton, &screens.homePage->gameObject(), "Arena"), kArenaScreenTrigger);
}

}  // namespace Tovarin::Scenes

/*
 * Builds the object trees of the heroes tab and the hero panel and hands pointers to their widgets
 * to the components that drive them. Small helpers make the labels, stat rows and buttons, while
 * the card, the spell row and the model stage are described as templates whose builder fills in an
 * object passed to it. Both build functions work in the same order: make the objects, fill in the
 * component's fields, then call Pick or ForceConstruct on the component, which relies on those
 * fields. Hero data is not read here; the texts set are fixed captions.
 */
#include "scenes/collection_heroes.h"

#include <string>

#include "battle/animation/animation_content.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/collection/hero_card.h"
#include "meta/collection/hero_view_panel.h"
#include "meta/collection/hero_view_renderer.h"
#include "meta/collection/heroes_page.h"
#include "meta/collection/spell_ui_info.h"
#include "meta/collection/stats_description_ui.h"
#include "scenes/main_looks.h"
#include "scenes/main_screens.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_panel_button.h"

namespace Tovarin::Scenes {

namespace {

using engine::Vector2;

// Far below the battlefield, where the battle camera never looks.
const engine::Vector3 kStagePosition(0, -200, 0);
// Anchor at the middle of the parent's top edge. Offsets from it go down with negative y, and the
// pinned object hangs from that point by its own top edge.
const Vector2 kTop(0.5f, 1);
// Shared by the card template and the grid cells, so a card and its cell stay the same size. The
// offsets and sizes inside HeroCardTemplate are measured against 150 by 190 and need changing with
// it.
const Vector2 kCardSize(150, 190);
constexpr const char* kUpgradeSprite = "HeroUpgradeEnabled";
constexpr const char* kNoUpgradeSprite = "HeroUpgradeDisabled";

// Creates the text, gives it the common look and pins it in one go. The text is centred, so
// callers that want another alignment set it on the returned object afterwards, as SpellTemplate
// does.
engine::Text* Label(const std::string& name, engine::GameObject* parent, Vector2 anchor, Vector2 offset,
                    Vector2 size, int fontSize = Looks::kTextSize) {
    engine::Text* text = MakeText(name, parent);
    StyleText(*text, fontSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Pin(text->gameObject(), anchor, offset, size);
    return text;
}

// The outer lambda captures nothing, so the template can outlive this function. The inner marker
// lambda holds a reference to the object being filled and is used only while the builder runs.
engine::Template HeroCardTemplate() {
    return engine::Template("HeroCard", [](engine::GameObject& object) {
        engine::RectTransform::Ensure(object)->set_sizeDelta(kCardSize);
        auto* picture = object.AddComponent<engine::Image>();
        picture->set_color(Looks::kFace);
        auto* button = object.AddComponent<engine::Button>();
        button->targetGraphic = picture;
        auto* card = object.AddComponent<HeroCard>();
        card->button = button;
        engine::GameObject* icon = UiObject("Icon", &object);
        // The picture ends 8 + 124 = 132 units below the card's top. The level label stands 4
        // above the bottom and is 52 high, so it begins 190 - 56 = 134 below the top, which leaves
        // 2 units between them.
        Pin(*icon, Vector2(0.5f, 1), Vector2(0, -8), Vector2(124, 124));
        card->heroImage = icon->AddComponent<engine::Image>();
        engine::GameObject* rarity = UiObject("Rarity", &object);
        Pin(*rarity, Vector2(1, 1), Vector2(-4, -4), Vector2(32, 32));
        card->heroRarityImage = rarity->AddComponent<engine::Image>();
        card->heroRarityImage->set_color(Looks::kGold);
        card->heroLevel = Label("Level", &object, Vector2(0.5f, 0), Vector2(0, 4), Vector2(146, 52), 26);
        // The markers: active in the top left, an upgrade waiting at the bottom right, new in the middle.
        auto marker = [&object](const char* name, Vector2 anchor, engine::Color color) {
            engine::GameObject* mark = UiObject(name, &object);
            Pin(*mark, anchor, Vector2(0, 0), Vector2(30, 30));
            mark->AddComponent<engine::Image>()->set_color(color);
            // A new card shows none of its three markers. The pointers go to the card, so its own
            // code can switch each one on.
            mark->SetActive(false);
            return mark;
        };
        card->heroActiveSprite = marker("Active", Vector2(0, 1), Looks::kGoFace);
        card->heroUpgradeAvailableSprite = marker("UpgradeAvailable", Vector2(1, 0), Looks::kGold);
        card->heroNewSprite = marker("New", Vector2(0.5f, 0.5f), Looks::kGold);
    });
}

// A row as wide as the Spells container in BuildHeroView. The icon ends at 8 + 74 = 82 and the
// texts start at 96, running to 886 of 900. In height, two lines of 40 with 4 units at either edge
// leave 2 between them in the 90.
engine::Template SpellTemplate() {
    return engine::Template("Spell", [](engine::GameObject& object) {
        engine::RectTransform::Ensure(object)->set_sizeDelta(Vector2(900, 90));
        auto* plate = object.AddComponent<engine::Image>();
        plate->set_color(Looks::kPlate);
        auto* button = object.AddComponent<engine::Button>();
        button->targetGraphic = plate;
        auto* spell = object.AddComponent<SpellUIInfo>();
        spell->button = button;
        engine::GameObject* icon = UiObject("Icon", &object);
        Pin(*icon, Vector2(0, 0.5f), Vector2(8, 0), Vector2(74, 74));
        spell->icon = icon->AddComponent<engine::Image>();
        spell->spellName = Label("Name", &object, Vector2(0, 1), Vector2(96, -4), Vector2(790, 40));
        // Label centres its text, so the left alignment has to come after that call.
        spell->spellName->alignment = engine::TextAnchor::MiddleLeft;
        spell->spellDescription =
            Label("Description", &object, Vector2(0, 0), Vector2(96, 4), Vector2(790, 40), 26);
        spell->spellDescription->alignment = engine::TextAnchor::MiddleLeft;
    });
}

// The stage: the model's place and a camera a few steps in front of it looking back at it.
engine::Template StageTemplate() {
    return engine::Template("HeroStage", [](engine::GameObject& object) {
        object.transform().set_position(kStagePosition);
        auto* stage = object.AddComponent<HeroViewRenderer>();
        engine::GameObject* target = engine::GameObject::Create("HeroTarget", &object);
        // Half a turn about the vertical axis makes what hangs under the target face towards
        // negative z, the side on which the camera stands.
        target->transform().set_localRotation(engine::Quaternion::Euler(0, 180, 0));
        stage->heroTarget = &target->transform();
        engine::GameObject* cameraObject = engine::GameObject::Create("HeroCamera", &object);
        // A local position, so the camera follows the stage root: with the root at (0, -200, 0) it
        // stands at (0, -198.8, -4). Moving kStagePosition moves model and camera together.
        cameraObject->transform().set_localPosition(engine::Vector3(0, 1.2f, -4));
        stage->heroCamera = cameraObject->AddComponent<engine::Camera>();
    });
}

// A stat value with its gain beside it in a group of its own.
engine::Text* StatRow(const char* name, engine::GameObject* parent, float y, engine::Text*& next) {
    // Returns the text for the current value and passes the text for the gain back through the
    // reference. The plus sign and the gain share the parent "Next", so switching that parent off
    // hides both and leaves the current value showing.
    engine::GameObject* row = UiObject(name, parent);
    Pin(*row, Vector2(0.5f, 1), Vector2(0, y), Vector2(600, 56));
    Label("Title", row, Vector2(0, 0.5f), Vector2(0, 0), Vector2(240, 56))->set_text(name);
    engine::Text* value = Label("Value", row, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(160, 56));
    engine::GameObject* gain = UiObject("Next", row);
    Pin(*gain, Vector2(1, 0.5f), Vector2(0, 0), Vector2(160, 56));
    Label("Plus", gain, Vector2(0, 0.5f), Vector2(0, 0), Vector2(40, 56))->set_text("+");
    next = Label("Value", gain, Vector2(1, 0.5f), Vector2(0, 0), Vector2(120, 56));
    next->set_color(Looks::kGoFace);
    return value;
}

// For buttons that run a callback; the panel's Back button instead passes a trigger name to
// MakePanelButton. The action is taken by value and moved on, so callers can pass a temporary
// lambda.
engine::Button* PanelButton(const char* name, engine::GameObject* parent, const char* caption, Vector2 anchor,
                            Vector2 offset, Vector2 size, std::function<void()> action) {
    engine::Button* button = MakeButton(name, parent, caption);
    Pin(button->gameObject(), anchor, offset, size);
    MakePanelButton(*button, "", std::move(action));
    return button;
}

}  // namespace

HeroesPage* BuildHeroesTab(UIPanel& tab, engine::GameObject& checkmark) {
    engine::GameObject* cards = UiObject("Cards", &tab.gameObject());
    Stretch(*cards);
    // Pulls the top edge of the stretched area down by 150 units, leaving a strip free above the
    // cards. BuildCollectionScreens has already put the tab's title text on this panel.
    engine::RectTransform::Ensure(*cards)->set_offsetMax(Vector2(0, -150));
    auto* column = cards->AddComponent<engine::VerticalLayoutGroup>();
    column->childControlWidth = true;
    column->childForceExpandWidth = true;
    column->childControlHeight = true;
    column->spacing = 24;
    // Creation order is display order in the column, so the found heroes' grid has to be made
    // before the other one.
    engine::GameObject* found = UiObject("Found", cards);
    engine::GameObject* notFound = UiObject("NotFound", cards);
    for (engine::GameObject* grid : {found, notFound}) {
        auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
        layout->cellSize = kCardSize;
        layout->spacing = Vector2(12, 12);
    }
    // The targets, the template and the checkmark have to be set before Pick below, because that
    // call makes the cards from them.
    auto* page = tab.gameObject().AddComponent<HeroesPage>();
    page->foundHeroesTarget = found;
    page->notFoundHeroesTarget = notFound;
    page->heroCardTemplate = HeroCardTemplate();
    page->checkmark = &checkmark;
    // The cards exist from the start, so the tab shows them the first time it opens.
    page->Pick();
    return page;
}

HeroViewPanel* BuildHeroView(MainScreens& screens, const AnimationContent* animations) {
    UIPanel* panel = AddPage(screens, kHeroViewPage);
    engine::GameObject* object = &panel->gameObject();
    Stretch(*object);
    // Alpha 1 makes the backdrop opaque, so the page under this panel does not show through.
    object->AddComponent<engine::Image>()->set_color(engine::Color(0.1f, 0.12f, 0.18f, 1));
    auto* view = object->AddComponent<HeroViewPanel>();
    // Just the recipe for the stage is stored here; the stage itself is made later, so this must
    // be set before the view's ForceConstruct at the end.
    view->heroViewRendererTemplate = StageTemplate();
    // The content is optional, and BuildCollectionScreens passes null by default. Without it both
    // animation types keep the values the view gave them.
    if (animations) {
        view->menuAnimationType = animations->FindType("Menu");
        view->menuIdleAnimationType = animations->FindType("MenuIdle");
    }
    // Negative, because it is measured down from the top edge: 30 units below the top bar. A bar
    // 100 high would give -130. The blocks below are placed relative to it, so they move together
    // if the bar's height changes.
    const float top = -Looks::kTopBarHeight - 30;
    // The order of the arithmetic matters with whole numbers: 2 / 3 on its own would be 0, while
    // multiplying first gives two thirds of the title size.
    view->heroName =
        Label("Name", object, kTop, Vector2(0, top), Vector2(900, 110), Looks::kTitleSize * 2 / 3);

    // The model's picture fills its area; the panel sizes it once the area is laid out.
    engine::GameObject* area = UiObject("ModelArea", object);
    // The blocks are stacked by hand. This one ends at 120 + 520 = 640 below top, the progress bar
    // runs from 660 to 710, the stats from 730 to 930, and the spells start at 950. Making one
    // taller means moving those beneath it.
    Pin(*area, kTop, Vector2(0, top - 120), Vector2(520, 520));
    engine::GameObject* image = UiObject("HeroImage", area);
    auto* picture = image->AddComponent<engine::RawImage>();
    // Keeps the picture from catching taps.
    picture->raycastTarget = false;
    view->heroViewImage = picture;

    engine::GameObject* progress = UiObject("Progress", object);
    Pin(*progress, kTop, Vector2(0, top - 660), Vector2(600, 50));
    progress->AddComponent<engine::Image>()->set_color(Looks::kPlate);
    engine::GameObject* fill = UiObject("Fill", progress);
    // The inset of 4 leaves the plate visible as a frame around the fill.
    Stretch(*fill, 4);
    view->levelsProgressBar = fill->AddComponent<engine::Image>();
    view->levelsProgressBar->set_color(Looks::kGoFace);
    view->levelProgressText = Label("Count", progress, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(600, 50));
    // The view gets the whole bar as well as its parts, so switching this one object off hides the
    // plate, the fill and the count together.
    view->levelsProgressObject = progress;

    engine::GameObject* stats = UiObject("Stats", object);
    Pin(*stats, kTop, Vector2(0, top - 730), Vector2(600, 200));
    // One variable serves all three rows. Each StatRow call overwrites it, so it must be copied
    // into the view before the next call.
    engine::Text* next = nullptr;
    view->healthText = StatRow("Health", stats, 0, next);
    view->nextHealthText = next;
    view->defenseText = StatRow("Defense", stats, -64, next);
    view->nextDefenseText = next;
    // The row titled "Attack" feeds the view's damage fields.
    view->damageText = StatRow("Attack", stats, -128, next);
    view->nextDamageText = next;

    engine::GameObject* spells = UiObject("Spells", object);
    // Room for two spell rows: 90 + 8 + 90 = 188 of the 200 units.
    Pin(*spells, kTop, Vector2(0, top - 950), Vector2(900, 200));
    auto* list = spells->AddComponent<engine::VerticalLayoutGroup>();
    list->spacing = 8;
    view->spellsContainer = &spells->transform();
    view->spellInfoTemplate = SpellTemplate();

    // The buttons along the bottom: browse, choose, upgrade with its price, the stats table.
    const Vector2 bottom(0.5f, 0);
    // Leaves space for the Back button beneath, which starts 10 above the bottom bar and ends at
    // 120, 30 short of this row. Across, the four buttons cover -500 to -380, -340 to -40, -20 to
    // 320 and 380 to 500.
    const float row = Looks::kBottomBarHeight + 150;
    // The callbacks copy this plain pointer. The view sits on the panel object and the buttons are
    // its children, so they belong to the same tree.
    HeroViewPanel* self = view;
    PanelButton(kHeroLeftButton, object, "<", bottom, Vector2(-440, row), Vector2(120, 120),
                [self] { self->TapLeft(); });
    PanelButton(kHeroRightButton, object, ">", bottom, Vector2(440, row), Vector2(120, 120),
                [self] { self->TapRight(); });
    view->selectButton = PanelButton(kHeroSelectButton, object, "Select", bottom, Vector2(-190, row),
                                     Vector2(300, 120), [self] { self->Select(); });
    engine::Button* upgrade = PanelButton(kHeroUpgradeButton, object, "", bottom, Vector2(150, row),
                                          Vector2(340, 120), [self] { self->UpgradeHero(); });
    PaintButton(*upgrade, Looks::kGoFace);
    view->upgradeButton = upgrade;
    view->enableButton = kUpgradeSprite;
    view->disableButton = kNoUpgradeSprite;
    // Child 0 is taken to be the caption made by MakeButton, so this runs before the labels below
    // are added. If there is no child, the step is skipped.
    engine::GameObject* upgradeObject = &upgrade->gameObject();
    // The button's own caption gives way to the upgrade and claim words and the price.
    if (engine::GameObject* caption = upgradeObject->transform().GetChild(0)
                                          ? &upgradeObject->transform().GetChild(0)->gameObject()
                                          : nullptr)
        caption->SetActive(false);
    // The word and the price share the button's height: 6 + 56 + 52 + 6 = 120. The claim text is
    // 110 high and covers the same space, so it is an alternative to those two. All three are left
    // active here, and the view gets each object so that it can switch them.
    engine::Text* upgradeWord = Label("UpgradeText", upgradeObject, kTop, Vector2(0, -6), Vector2(330, 56));
    upgradeWord->set_text("Upgrade");
    view->upgradeText = &upgradeWord->gameObject();
    engine::Text* claimWord =
        Label("ClaimText", upgradeObject, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(330, 110));
    claimWord->set_text("Find it first");
    view->claimText = &claimWord->gameObject();
    engine::GameObject* price = UiObject("Price", upgradeObject);
    Pin(*price, Vector2(0.5f, 0), Vector2(0, 6), Vector2(330, 52));
    view->priceObject = price;
    view->priceText = Label("Value", price, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(330, 52));
    view->priceText->set_color(Looks::kGold);
    // No action is attached here, unlike the arrows; the view receives the button itself.
    engine::Button* statsButton = MakeButton(kHeroStatsButton, object, "i");
    Pin(statsButton->gameObject(), Vector2(1, 1), Vector2(-40, top - 120), Vector2(100, 100));
    view->statsInfoButton = statsButton;
    engine::Button* back = MakeButton(MainScreens::kBackButton, object, "Back");
    Pin(back->gameObject(), bottom, Vector2(0, Looks::kBottomBarHeight + 10), Vector2(300, 110));
    PaintButton(*back, Looks::kQuietFace);
    MakePanelButton(*back, "Back");

    // The stats table and the spell popup cover the panel; a tap on either closes it.
    engine::GameObject* table = UiObject("StatsTable", object);
    Stretch(*table, 60);
    auto* tablePlate = table->AddComponent<engine::Image>();
    tablePlate->set_color(engine::Color(0.93f, 0.86f, 0.7f, 1));
    auto* tableButton = table->AddComponent<engine::Button>();
    tableButton->targetGraphic = tablePlate;
    auto* statsTable = table->AddComponent<StatsDescriptionUI>();
    statsTable->button = tableButton;
    // The loop runs over pairs of pointers to the table's fields and stores each new label through
    // them. The titles land at -80, -310 and -540, each with its values 70 lower.
    float y = -80;
    for (auto [title, values] : {std::pair{&statsTable->healthTitle, &statsTable->healthStats},
                                 std::pair{&statsTable->defenseTitle, &statsTable->defenseStats},
                                 std::pair{&statsTable->damageTitle, &statsTable->damageStats}}) {
        *title = Label("Title", table, kTop, Vector2(0, y), Vector2(900, 60));
        *values = Label("Values", table, kTop, Vector2(0, y - 70), Vector2(900, 120), 26);
        (*title)->set_color(engine::Color(0.28f, 0.16f, 0.07f, 1));
        (*values)->set_color(engine::Color(0.2f, 0.2f, 0.2f, 1));
        // A title and its values take 70 + 120 = 190 units, so this step leaves 40 before the next
        // title.
        y -= 230;
    }
    // Run by hand before the table is hidden, so that its set-up does not wait for the first time
    // it is shown. The popup below is treated the same way.
    statsTable->ForceConstruct();
    table->SetActive(false);
    view->statsDescriptionUI = statsTable;

    engine::GameObject* popup = UiObject("SpellPopup", object);
    Pin(*popup, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(900, 360));
    auto* popupPlate = popup->AddComponent<engine::Image>();
    popupPlate->set_color(Looks::kPlate);
    auto* popupButton = popup->AddComponent<engine::Button>();
    popupButton->targetGraphic = popupPlate;
    auto* spellPopup = popup->AddComponent<SpellDescriptionUI>();
    spellPopup->button = popupButton;
    spellPopup->spellNameText =
        Label("Name", popup, kTop, Vector2(0, -20), Vector2(860, 70), Looks::kLabelSize);
    spellPopup->spellDescriptionText = Label("Description", popup, kTop, Vector2(0, -110), Vector2(860, 220));
    spellPopup->ForceConstruct();
    popup->SetActive(false);
    // The table and the popup are already constructed and stored by now, so the view's own
    // ForceConstruct can use them.
    view->spellDescriptionUI = spellPopup;

    // The first panel becomes the instance and makes its stage when the screens are built.
    view->ForceConstruct();
    return view;
}

}  // namespace Tovarin::Scenes

/*
 * Places and styles the widgets of screens that are already built: text size and colour, button
 * faces, and the rectangles they occupy. BuildLooks runs one layout step per page or group of
 * widgets; each step finds its widgets through the MainScreens fields or by name, and skips most
 * of those that are absent. Nearly all geometry goes through two helpers, Pin for a fixed size at
 * an anchor and Stretch for filling the parent. Besides restyling, the steps add titles, icons and
 * dark plates of their own, so they are meant to run once on a given set of screens.
 */
#include "scenes/main_looks.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "meta/battlefield/result_page.h"
#include "meta/campaign/stage_info.h"
#include "meta/hud/canvas_manager.h"
#include "scenes/collection_screens.h"
#include "scenes/main_hud.h"
#include "scenes/main_loot_boxes.h"
#include "scenes/main_screens.h"
#include "scenes/main_shop_page.h"
#include "shell/ui/ui_panel.h"
#include "shell/ui/ui_state_controller.h"

namespace Tovarin::Scenes {

namespace {

using engine::Vector2;

constexpr float kTopBarHeight = Looks::kTopBarHeight;
constexpr float kBottomBarHeight = Looks::kBottomBarHeight;
// Anchors are fractions of the parent's rectangle, x from the left and y from the bottom, so y = 1
// is the top edge. Offsets below the top are therefore negative.
const Vector2 kTop(0.5f, 1);
const Vector2 kCentre(0.5f, 0.5f);
// Room for a counter's amount ("1.00 k"), leaving the bar's middle to the level.
constexpr float kCounterWidth = 190.0f;

// Adds a new Image instead of looking for one, so pass an object that has none yet. Raycasts are
// off because a plate is only decoration and must not catch taps meant for what lies around it.
engine::Image* Plate(engine::GameObject& object, engine::Color color) {
    auto* plate = object.AddComponent<engine::Image>();
    plate->set_color(color);
    plate->raycastTarget = false;
    return plate;
}

// A dark plate behind a page's middle, put first so that the page draws over it.
void Backdrop(engine::GameObject& page, Vector2 offset, Vector2 size) {
    engine::GameObject* backdrop = UiObject("Backdrop", &page);
    backdrop->transform().SetAsFirstSibling();
    Pin(*backdrop, kCentre, offset, size);
    Plate(*backdrop, Looks::kPlate);
}

// The offset is measured as in Pin. With kTop and an offset of -kTopBarHeight - 60, as for the
// game's title, the top of the text's rectangle lies 60 units under the top bar.
engine::Text* Caption(const std::string& name, engine::GameObject& parent, const std::string& text, int size,
                      Vector2 anchor, Vector2 offset, Vector2 rectSize) {
    engine::Text* caption = MakeText(name, &parent, text);
    StyleText(*caption, size, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
    Pin(caption->gameObject(), anchor, offset, rectSize);
    return caption;
}

// A page's object is the one holding the first panel of its UI state. An unset controller, an
// unknown state name or a state without a first panel gives null, which the callers take as "leave
// this page alone".
engine::GameObject* PageObject(const MainScreens& screens, const char* page) {
    UIStateController::State* state = screens.controller ? screens.controller->FindState(page) : nullptr;
    if (!state || state->uiPanels.empty() || !state->uiPanels.front()) return nullptr;
    return &state->uiPanels.front()->gameObject();
}

// Accepts a null parent and then returns null, so a lookup can be passed straight in without a
// test in between.
engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::Transform* found = parent ? parent->transform().Find(name) : nullptr;
    return found ? &found->gameObject() : nullptr;
}

// The coins along the top edge of every page: soft coins on the left, crystals on the right.
void LayOutTopBar(MainScreens& screens) {
    // The bar has no field of its own and is reached as the parent of the soft coin text. Without
    // that text nothing in the bar is laid out, the crystals and the level included.
    if (!screens.softCoinText) return;
    engine::GameObject* bar = screens.softCoinText->transform().parent()
                                  ? &screens.softCoinText->transform().parent()->gameObject()
                                  : nullptr;
    if (!bar) return;
    engine::RectTransform* rect = engine::RectTransform::Ensure(*bar);
    // The anchors span the whole top edge, so a width delta of 0 means exactly as wide as the
    // parent, while the height is given outright. The pivot on the top edge makes the bar hang
    // down from it.
    rect->set_anchorMin(Vector2(0, 1));
    rect->set_anchorMax(Vector2(1, 1));
    rect->set_pivot(kTop);
    rect->set_sizeDelta(Vector2(0, kTopBarHeight));
    rect->set_anchoredPosition(Vector2(0, 0));
    Plate(*bar, Looks::kPlate);
    struct Counter {
        engine::Text* text;
        const char* icon;
        const char* more;
        float side;  // 0 left, 1 right
    };
    // One loop lays out both ends as mirror images: `side` is the anchor's x, and `inward` turns
    // the same distances to the right from the left edge or to the left from the right edge.
    for (Counter counter : {Counter{screens.softCoinText, "Icon_Coin", kAddCoinsButton, 0},
                            Counter{screens.hardCoinText, "Icon_Crystal", kAddGemsButton, 1}}) {
        if (!counter.text) continue;
        float inward = counter.side == 0 ? 1.0f : -1.0f;
        engine::GameObject* icon = UiObject(std::string(counter.icon), bar);
        // Distances from the bar's edge, on either side: the icon takes 16 to 64, the amount 76 to
        // 266 (76 + 190), and the button for more 274 to 330 (84 + 190, then 56 wide). Widening
        // kCounterWidth moves the button along with it, but the icon stays.
        Pin(*icon, Vector2(counter.side, 0.5f), Vector2(16 * inward, 0), Vector2(48, 48));
        icon->AddComponent<engine::Image>()->sprite = counter.icon;
        icon->GetComponent<engine::Image>()->raycastTarget = false;
        StyleText(*counter.text, Looks::kTextSize, Looks::kGold,
                  counter.side == 0 ? engine::TextAnchor::MiddleLeft : engine::TextAnchor::MiddleRight, true);
        Pin(counter.text->gameObject(), Vector2(counter.side, 0.5f), Vector2(76 * inward, 0),
            Vector2(kCounterWidth, kTopBarHeight));
        // The shop's way in for that currency, right beside its counter.
        if (engine::GameObject* more = Child(bar, counter.more))
            Pin(*more, Vector2(counter.side, 0.5f), Vector2((84 + kCounterWidth) * inward, 0),
                Vector2(56, 56));
    }
    // The level the player is at sits in the middle of the bar.
    if (engine::Text* level = screens.canvasManager ? screens.canvasManager->levelText.get() : nullptr) {
        // The level is pinned within its own parent, not within the bar found above. It gets the
        // bar's height so that its vertically centred text lines up with the counters.
        StyleText(*level, Looks::kTextSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
        Pin(level->gameObject(), kTop, Vector2(0, 0), Vector2(400, kTopBarHeight));
    }
}

// The home page: the game's name and the campaign's stages under it.
void LayOutHome(MainScreens& screens) {
    engine::GameObject* home = PageObject(screens, "HomePage");
    if (!home) return;
    Caption("GameTitle", *home, "Tovarin", Looks::kTitleSize, kTop, Vector2(0, -kTopBarHeight - 60),
            Vector2(1000, 140));
    if (engine::GameObject* strip = Child(home, "Stages")) {
        // Room for ten tiles of 96 with nine gaps of 8, 1032 units in all. The tile size set on
        // the stages below and the spacing on the next line are part of this sum, so change them
        // together.
        Pin(*strip, kTop, Vector2(0, -kTopBarHeight - 260), Vector2(10 * 96 + 9 * 8, 96));
        if (auto* layout = strip->GetComponent<engine::HorizontalLayoutGroup>()) layout->spacing = 8;
    }
    // A box's name or countdown under its picture's letter, the time left over it, the count beside it.
    for (const char* name : {kTroopBoxButton, kHeroBoxButton}) {
        // The box buttons are looked up by name among the page's children; one that was not built
        // is passed over, and so is each missing part inside it.
        engine::GameObject* box = Child(home, name);
        if (!box) continue;
        if (engine::GameObject* label = Child(box, "Text"))
            if (auto* text = label->GetComponent<engine::Text>()) {
                StyleText(*text, 26, Looks::kLabel, engine::TextAnchor::LowerCenter, true);
                Stretch(*label, 6);
            }
        if (engine::GameObject* left = Child(box, "TimeLeft")) {
            // Stretch first sets both anchors and offsets, then the lower anchor is raised to the
            // top edge. Both offsets now count from that edge: the strip runs from 34 to 4 units
            // below it, 30 high, and keeps 4 units free at either side. The offsets have to come
            // after the anchors they refer to.
            Stretch(*left);
            engine::RectTransform* strip = engine::RectTransform::Ensure(*left);
            strip->set_anchorMin(Vector2(0, 1));
            strip->set_offsetMin(Vector2(4, -34));
            strip->set_offsetMax(Vector2(-4, -4));
            if (auto* text = left->GetComponent<engine::Text>())
                StyleText(*text, 24, Looks::kLabel, engine::TextAnchor::UpperCenter, true);
        }
        if (engine::GameObject* count = Child(box, "Count")) {
            Pin(*count, Vector2(1, 0.5f), Vector2(-6, 0), Vector2(36, 36));
            if (auto* text = count->GetComponent<engine::Text>())
                StyleText(*text, 26, Looks::kGold, engine::TextAnchor::MiddleRight, true);
        }
    }
    // The entries are used without a test, so the list must hold no null stage. A stage's level
    // text, by contrast, may be unset.
    for (StageInfo* stage : screens.stages) {
        engine::RectTransform::Ensure(stage->gameObject())->set_sizeDelta(Vector2(96, 96));
        if (engine::Text* level = stage->levelText.get()) {
            // Under the tile's picture letter.
            StyleText(*level, 28, Looks::kLabel, engine::TextAnchor::LowerCenter, true);
            Stretch(level->gameObject(), 4);
        }
    }
}

// The setup page: how many squads each side has, over the bottom bar and under the top strip.
void LayOutSetup(MainScreens& screens) {
    // The army counts belong to the canvas manager, and without one the whole step is skipped, the
    // page's two buttons included.
    CanvasManager* canvas = screens.canvasManager;
    if (!canvas) return;
    if (engine::Text* count = canvas->player.armyCount.get()) {
        StyleText(*count, Looks::kTextSize, Looks::kLabel, engine::TextAnchor::MiddleLeft, true);
        // Anchored to the bottom left corner of its parent, 24 units in and 12 above the bottom
        // bar. The enemy's count mirrors this at the right, with a negative x.
        Pin(count->gameObject(), Vector2(0, 0), Vector2(24, kBottomBarHeight + 12), Vector2(300, 56));
        engine::GameObject* counts =
            count->transform().parent() ? &count->transform().parent()->gameObject() : nullptr;
        // The corner the count is pinned to is its parent's, so the parent has to fill the area
        // around it for the count to land in the page's corner.
        if (counts) Stretch(*counts);
    }
    if (engine::Text* count = canvas->enemy.armyCount.get()) {
        StyleText(*count, Looks::kTextSize, Looks::kLabel, engine::TextAnchor::MiddleRight, true);
        Pin(count->gameObject(), Vector2(1, 0), Vector2(-24, kBottomBarHeight + 12), Vector2(300, 56));
    }
    if (engine::Button* fight =
            FindPageButton(*screens.controller, "BattleSettingsPage", MainScreens::kFightButton)) {
        PaintButton(*fight, Looks::kGoFace);
        // The button's own label names the level to play, under a large "Fight".
        if (engine::Text* level = fight->gameObject().GetComponentInChildren<engine::Text>(true)) {
            StyleText(*level, 28, Looks::kLabel, engine::TextAnchor::LowerCenter, false);
            Stretch(level->gameObject(), 8);
        }
        // Made only after the level label has been looked up. That lookup takes a text from among
        // the button's children, and with this caption already there it could pick the wrong one.
        // The two share the face: the caption sits at its top, the level at its bottom.
        engine::Text* caption = MakeText("Caption", &fight->gameObject(), "Fight");
        StyleText(*caption, Looks::kLabelSize + 4, Looks::kLabel, engine::TextAnchor::UpperCenter, true);
        Stretch(caption->gameObject(), 10);
    }
    if (engine::Button* back =
            FindPageButton(*screens.controller, "BattleSettingsPage", MainScreens::kBackButton))
        PaintButton(*back, Looks::kQuietFace);
}

// The fight page: the coins won so far under the top bar; the battle buttons' parts inside their faces.
void LayOutFight(MainScreens& screens) {
    engine::GameObject* fight = PageObject(screens, "FightPage");
    if (!fight) return;
    // Text and coin picture both hang from the top centre, so their x offsets are distances
    // between centre lines: the picture at -100 and the text at 40 put the coin to the left of the
    // amount.
    if (engine::Text* money = screens.moneyText) {
        StyleText(*money, Looks::kLabelSize, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
        Pin(money->gameObject(), kTop, Vector2(40, -kTopBarHeight - 8), Vector2(300, 64));
    }
    if (engine::Transform* coins = screens.moneyParent)
        Pin(coins->gameObject(), kTop, Vector2(-100, -kTopBarHeight - 16), Vector2(48, 48));
    if (engine::Button* pause = FindPageButton(*screens.controller, "FightPage", MainScreens::kPauseButton))
        PaintButton(*pause, Looks::kQuietFace);
    for (const char* name : {kFlagButton, kHeroButton}) {
        engine::GameObject* button = Child(fight, name);
        if (!button) continue;
        if (auto* face = button->GetComponent<engine::Image>()) face->set_color(Looks::kFace);
        // A common default for the direct children: fill the face with a margin of 10 and let taps
        // through to the button. The named parts further down get their own rectangles afterwards,
        // so this loop has to run before them.
        for (size_t i = 0; i < button->childCount(); ++i) {
            engine::GameObject* part = button->GetChild(i);
            Stretch(*part, 10);
            if (auto* image = part->GetComponent<engine::Image>()) image->raycastTarget = false;
        }
        // The cooldown darkens the face from the bottom as it runs.
        // Pictures stand in until their art exists; the face's own picture is set as the fight goes.
        for (const char* picture : {"Icon", "Portrait"})
            if (engine::GameObject* part = Child(button, picture))
                if (auto* image = part->GetComponent<engine::Image>(); image && image->sprite.empty())
                    image->sprite = std::string(name) == kFlagButton ? "Icon_Flag" : "Icon_Hero";
        if (engine::GameObject* warrior = Child(button, "Warrior")) {
            // A small badge in the top left corner, 6 units in from both edges. The count goes to
            // the opposite corner, bottom right, so that the two do not cover each other.
            Pin(*warrior, Vector2(0, 1), Vector2(6, -6), Vector2(44, 44));
            // This image, like those of Health and Cooldown below, is used without a test: an
            // object with one of these names must carry an Image. The default picture is set only
            // if the sprite is still empty, so one chosen earlier is kept.
            auto* avatar = warrior->GetComponent<engine::Image>();
            if (avatar->sprite.empty()) avatar->sprite = "Icon_Reinforcement";
        }
        if (engine::GameObject* count = Child(button, "Count")) {
            Pin(*count, Vector2(1, 0), Vector2(-6, 4), Vector2(80, 40));
            if (auto* text = count->GetComponent<engine::Text>())
                StyleText(*text, 30, Looks::kLabel, engine::TextAnchor::LowerRight, true);
        }
        if (engine::GameObject* frame = Child(button, "HealthFrame")) {
            // A thin strip, 100 by 12, along the bottom of the face, 6 units up from its edge.
            Pin(*frame, Vector2(0.5f, 0), Vector2(0, 6), Vector2(100, 12));
            Plate(*frame, engine::Color(0.1f, 0.1f, 0.1f, 0.8f));
            if (engine::GameObject* health = Child(frame, "Health")) {
                // Health is a child of the frame, not of the button, so the loop over the button's
                // parts has not touched it and it is stretched here.
                Stretch(*health);
                auto* bar = health->GetComponent<engine::Image>();
                // Filled with a horizontal method makes the bar show only a share of its width.
                // Just the manner of filling is chosen here; the amount is not set.
                bar->type = engine::Image::Type::Filled;
                bar->fillMethod = engine::Image::FillMethod::Horizontal;
                bar->set_color(engine::Color(0.2f, 0.85f, 0.25f, 1));
            }
        }
        // The cooldown darkens the whole face from the bottom as it runs, over the picture.
        if (engine::GameObject* cooldown = Child(button, "Cooldown")) {
            Stretch(*cooldown);
            // Later siblings are drawn over earlier ones. The move is made after the loop over the
            // children has ended, so that it cannot shift an index while they are being walked.
            cooldown->transform().SetAsLastSibling();
            auto* fill = cooldown->GetComponent<engine::Image>();
            fill->type = engine::Image::Type::Filled;
            fill->fillMethod = engine::Image::FillMethod::Vertical;
            fill->set_color(engine::Color(0, 0, 0, 0.5f));
        }
    }
}

// The pause page: what it is, over a plate.
void LayOutPause(MainScreens& screens) {
    engine::GameObject* pause = PageObject(screens, "PausePage");
    if (!pause) return;
    // The plate reaches 260 units above and below the centre. The title takes 70 to 210 above it
    // and the row of styles 5 to 115 below it, so both stay on the plate.
    Backdrop(*pause, Vector2(0, 0), Vector2(1000, 520));
    Caption("Title", *pause, "Paused", Looks::kTitleSize, kCentre, Vector2(0, 140), Vector2(900, 140));
    if (engine::GameObject* styles = Child(pause, "Styles")) {
        // 960 units fit up to four tiles of 230 with three gaps of 12 (956). Fewer tiles are
        // centred by the layout group.
        Pin(*styles, kCentre, Vector2(0, -60), Vector2(960, 110));
        if (auto* layout = styles->GetComponent<engine::HorizontalLayoutGroup>()) {
            layout->spacing = 12;
            layout->childAlignment = engine::TextAnchor::MiddleCenter;
        }
        for (size_t i = 0; i < styles->childCount(); ++i)
            engine::RectTransform::Ensure(*styles->GetChild(i))->set_sizeDelta(Vector2(230, 100));
    }
}

// A button whose face shows a picture its component picks (a switch's state): the face keeps the
// picture's own colour and the label moves under the picture's letter.
void IconButton(engine::Button* button) {
    if (!button) return;
    PaintButton(*button, engine::Color::white);
    // Until its component picks one, the face shows a picture of its own rather than a white box.
    if (auto* face = button->gameObject().GetComponent<engine::Image>(); face && face->sprite.empty())
        face->sprite = "Icon_" + button->gameObject().name();
    if (engine::Text* label = button->gameObject().GetComponentInChildren<engine::Text>(true))
        StyleText(*label, 26, Looks::kLabel, engine::TextAnchor::LowerCenter, true);
}

// The switches live on two pages, the battle ones on the fight page and the sound ones on the
// settings page, but share one look. The settings page has no layout step of its own, so its title
// is added here too.
void LayOutSwitches(MainScreens& screens) {
    for (const char* name : {"AutoCastButton", "SpeedUpButton"})
        IconButton(FindPageButton(*screens.controller, "FightPage", name));
    for (const char* name : {MainScreens::kMusicButton, MainScreens::kSFXButton})
        IconButton(FindPageButton(*screens.controller, MainScreens::kSettingsPage, name));
    if (engine::GameObject* settings = PageObject(screens, MainScreens::kSettingsPage))
        Caption("Title", *settings, "Settings", Looks::kTitleSize, kTop, Vector2(0, -kTopBarHeight - 60),
                Vector2(1000, 140));
}

// The collection page: its tab bar under the top bar, the looks over the bottom bar, the tabs between.
void LayOutCollection(MainScreens& screens) {
    // The troops view is found as a UI state of its own, not as a child of the collection page. It
    // is stretched before the test on the page and does not depend on it.
    if (engine::GameObject* view = PageObject(screens, CollectionScreens::kTroopsView)) Stretch(*view);
    engine::GameObject* page = PageObject(screens, CollectionScreens::kPage);
    if (!page) return;
    Stretch(*page);
    if (engine::GameObject* tabBar = Child(page, "TabBar")) {
        // Two tabs of 270 with one gap of 20 make the width of 560. A third tab would need a wider
        // bar.
        Pin(*tabBar, kTop, Vector2(0, -kTopBarHeight - 16), Vector2(560, 110));
        if (auto* layout = tabBar->GetComponent<engine::HorizontalLayoutGroup>()) layout->spacing = 20;
        for (size_t i = 0; i < tabBar->childCount(); ++i)
            engine::RectTransform::Ensure(*tabBar->GetChild(i))->set_sizeDelta(Vector2(270, 110));
    }
    if (engine::GameObject* tabs = Child(page, "Tabs")) {
        engine::RectTransform* rect = engine::RectTransform::Ensure(*tabs);
        Stretch(*tabs);
        // The margins keep clear of the bars on either side. The row of looks starts 20 above the
        // bottom bar and is 110 high, so it ends at 130 and leaves 20 free below 150; the tab bar
        // ends at 16 + 110 = 126 under the top bar, leaving 24. Stretch resets both offsets, so
        // these must be set after it.
        rect->set_offsetMin(Vector2(40, kBottomBarHeight + 150));
        rect->set_offsetMax(Vector2(-40, -kTopBarHeight - 150));
        // All tabs get the same full area and lie on top of one another.
        for (size_t i = 0; i < tabs->childCount(); ++i) Stretch(*tabs->GetChild(i));
        if (engine::GameObject* heroes = Child(tabs, CollectionScreens::kHeroesTab))
            if (engine::GameObject* title = Child(heroes, "Title")) {
                // The title hangs from the top of the heroes tab, not of the page, so its 20 units
                // are counted from the tab area's edge and need no allowance for the top bar.
                Pin(*title, kTop, Vector2(0, -20), Vector2(900, 120));
                if (auto* text = title->GetComponent<engine::Text>())
                    StyleText(*text, Looks::kTitleSize * 2 / 3, Looks::kLabel,
                              engine::TextAnchor::MiddleCenter, true);
            }
    }
    if (engine::GameObject* styles = Child(page, "Styles")) {
        // Its height of 110 and its offset of 20 are what the lower margin of the tabs' area above
        // allows for.
        Pin(*styles, Vector2(0.5f, 0), Vector2(0, kBottomBarHeight + 20), Vector2(1000, 110));
        if (auto* layout = styles->GetComponent<engine::HorizontalLayoutGroup>()) {
            layout->spacing = 16;
            layout->childAlignment = engine::TextAnchor::MiddleCenter;
        }
        for (size_t i = 0; i < styles->childCount(); ++i)
            engine::RectTransform::Ensure(*styles->GetChild(i))->set_sizeDelta(Vector2(230, 100));
    }
}

// The result page: the outcome in large letters on its ribbon, the rewards under it.
void LayOutResult(MainScreens& screens) {
    ResultPage* page = screens.resultPage;
    if (!page) return;
    engine::GameObject* result = &page->gameObject();
    // Centred 60 above the middle, the plate reaches from -260 to 380. Everything pinned below
    // fits in that: the ribbon and title from 165 to 335, the rewards from -40 to 80, the doubled
    // coins from -170 to -110. It also becomes the first sibling, which the ribbon's index relies
    // on.
    Backdrop(*result, Vector2(0, 60), Vector2(1100, 640));
    // The backdrop holds index 0, so index 1 draws the ribbon just over it and under the page's
    // other children.
    if (engine::Image* ribbon = page->windowTitleImage.get()) {
        // Under the title, which is drawn after it.
        ribbon->transform().SetSiblingIndex(1);
        ribbon->raycastTarget = false;
        ribbon->set_color(engine::Color(0.95f, 0.7f, 0.3f, 1));
        Pin(ribbon->gameObject(), kCentre, Vector2(0, 250), Vector2(900, 170));
    }
    if (engine::Text* title = page->windowTitle.get()) {
        // The title shares the ribbon's rectangle exactly, so only the drawing order keeps it
        // readable. Change the offset or size of one and the other has to follow.
        title->transform().SetAsLastSibling();
        StyleText(*title, Looks::kTitleSize, Looks::kLabel, engine::TextAnchor::MiddleCenter, true);
        Pin(title->gameObject(), kCentre, Vector2(0, 250), Vector2(900, 170));
    }
    if (engine::Transform* rewards = page->rewardsContainer.get()) {
        Pin(rewards->gameObject(), kCentre, Vector2(0, 20), Vector2(900, 120));
        // The container gets its layout group here, unlike the rows on other pages, whose existing
        // group is only adjusted. Rewards put into it are then spaced and centred without
        // positions of their own.
        auto* layout = rewards->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
        layout->spacing = 24;
        layout->childAlignment = engine::TextAnchor::MiddleCenter;
    }
    if (engine::GameObject* doubled = page->doubleCoinsIcon.get()) {
        Pin(*doubled, kCentre, Vector2(0, -140), Vector2(600, 60));
        if (engine::Text* left = page->doubleCoinsLeftText.get()) {
            StyleText(*left, Looks::kTextSize, Looks::kGold, engine::TextAnchor::MiddleCenter, true);
            // Fills the text's own parent, with the text centred in it.
            Stretch(left->gameObject());
        }
    }
    if (engine::Button* next =
            FindPageButton(*screens.controller, "ResultPage", MainScreens::kContinueButton))
        PaintButton(*next, Looks::kGoFace);
}

}  // namespace

void StyleText(engine::Text& text, int size, engine::Color color, engine::TextAnchor alignment, bool bold) {
    text.fontSize = size;
    text.set_color(color);
    text.alignment = alignment;
    text.fontStyle = bold ? engine::Text::FontStyle::Bold : engine::Text::FontStyle::Normal;
}

// One point serves as both anchors and as the pivot, so the offset runs from that point of the
// parent to the same point of the object. With anchor (1, 0.5), offset (-6, 0) and size 36 by 36,
// the right edge lies 6 units inside the parent's right edge, centred in height. As the anchors
// coincide, the size delta is the size itself and does not follow the parent's.
void Pin(engine::GameObject& object, engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchorMin(anchor);
    rect->set_anchorMax(anchor);
    rect->set_pivot(anchor);
    rect->set_sizeDelta(size);
    rect->set_anchoredPosition(offset);
}

// The object follows its parent's size and leaves `inset` free on all four sides: inset 10 in a
// parent 100 wide gives a width of 80. The upper offset is negative because it counts from the top
// right corner. To change only some of the edges, callers adjust the rectangle after this call.
void Stretch(engine::GameObject& object, float inset) {
    engine::RectTransform* rect = engine::RectTransform::Ensure(object);
    rect->set_anchorMin(engine::Vector2(0, 0));
    rect->set_anchorMax(engine::Vector2(1, 1));
    rect->set_pivot(engine::Vector2(0.5f, 0.5f));
    rect->set_offsetMin(engine::Vector2(inset, inset));
    rect->set_offsetMax(engine::Vector2(-inset, -inset));
}

// Run it once the pages, their buttons and the canvas manager exist, since anything missing at
// that moment is mostly skipped without notice. The controller must be set, as several steps pass
// it on by reference. A second run would add the captions, icons and plates again, because they
// are created without looking for earlier ones.
void BuildLooks(MainScreens& screens) {
    LayOutTopBar(screens);
    LayOutHome(screens);
    LayOutSetup(screens);
    LayOutFight(screens);
    LayOutPause(screens);
    LayOutResult(screens);
    LayOutSwitches(screens);
    LayOutCollection(screens);
}

// Colours the graphic the button itself names as its target, if that is an Image. If the target is
// unset or of another kind, the Image on the button's own object is used, and with neither the
// call does nothing.
void PaintButton(engine::Button& button, engine::Color face) {
    if (auto* picture = dynamic_cast<engine::Image*>(button.targetGraphic.get()))
        picture->set_color(face);
    else if (auto* own = button.gameObject().GetComponent<engine::Image>())
        own->set_color(face);
}

}  // namespace Tovarin::Scenes

/*
 * Builds the song list panel and keeps its rows in place. A row is three objects, one in each
 * layer group for backgrounds, images and texts, tied together only by their index, so whatever
 * adds or removes rows must treat the three groups alike. AddSongRows and RemoveSongRows both end
 * in LayOutSongList, which works out the final positions and the content's height. Parts are
 * looked up by object name, so a name changed where it is made must change where it is sought.
 */
#include "game/world/song_list_view.hpp"

#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text_field.hpp"
#include "engine/ui/ui_builder.hpp"
#include "game/ui/level_choice.hpp"
#include "game/ui/main_menu.hpp"
#include "game/ui/song_selector.hpp"
#include "game/world/art/art.hpp"
#include "game/world/art/palette.hpp"
#include "game/world/my_songs_desk.hpp"
#include "game/world/world_content.hpp"

namespace world {

namespace ui = engine::ui;

namespace {

// The card inside a row is inset by 12 above and below, so it is 186 high and neighbouring cards
// stand 24 apart.
constexpr float kRowHeight = 210.f;
constexpr float kPanelWidth = 960.f;
constexpr float kPanelHeight = 1500.f;
// Kept free above the scrolling part for the title, which reaches 170 down, and the close button,
// which reaches 165.
constexpr float kHeaderHeight = 200.f;
// The "My songs" title over the player's own rows, and what follows the last row: the "+" row,
// the path field with its buttons and the status line.
constexpr float kMySongsTitleHeight = 130.f;
// Counts in the path field and the ten-minute button even while they are hidden, so showing them
// needs no new layout.
constexpr float kMySongsFooterHeight = 560.f;
// The smallest a long title shrinks to before it is cut: still easy to read on a phone.
constexpr float kTitleMinFontSize = 34.f;

// A row's slot in one layer group: the full width of the list, one row high.
engine::GameObject* RowObject(engine::GameObject* group, const std::string& name, int r) {
    engine::GameObject* row = ui::MakeObject(group, name);
    engine::RectTransform* rt = ui::Rect(row);
    rt->anchorMin = {0.f, 1.f};
    rt->anchorMax = {1.f, 1.f};
    rt->pivot = {0.5f, 1.f};
    // Rows count from 0, so row 2 starts at -420. The gap for the "My songs" title is not in this
    // figure; LayOutSongList adds it.
    rt->anchoredPosition = {0.f, -kRowHeight * static_cast<float>(r)};
    // The anchors already span the parent's width and this size is added to that span, so 0 means
    // full width.
    rt->sizeDelta = {0.f, kRowHeight};
    return row;
}

engine::Image* Icon(engine::GameObject* parent, const char* name, const char* sprite,
                    engine::Color color, glm::vec2 anchor, glm::vec2 at, glm::vec2 size) {
    auto* image = ui::MakeImage(parent, name, art::GetSprite(sprite), color);
    image->raycastTarget = false;
    image->preserveAspect = true;
    ui::Rect(image)->Place(anchor, at, size);
    return image;
}

// The label starts empty: AddSongRows is told only how many rows to make, not which songs they
// show.
engine::Text* Label(engine::GameObject* parent, const char* name, float size,
                    engine::TextAnchor anchor, engine::Color color, glm::vec2 place, glm::vec2 at,
                    glm::vec2 box, bool bold) {
    auto* text = ui::MakeText(parent, name, "", size, anchor, color);
    text->bold = bold;
    ui::Rect(text)->Place(place, at, box);
    return text;
}

}  // namespace

engine::GameObject* MakeSongListContent(engine::GameObject* parent) {
    engine::GameObject* content = ui::MakeObject(parent, "Content");
    engine::RectTransform* cr = ui::Rect(content);
    cr->anchorMin = {0.f, 1.f};
    cr->anchorMax = {1.f, 1.f};
    // With the pivot on the top edge, a growing height extends the list downwards and leaves the
    // first row where it is.
    cr->pivot = {0.5f, 1.f};
    cr->sizeDelta = {0.f, 0.f};
    // The order matters: later groups draw over earlier ones, so texts lie over images and images
    // over the cards. The groups stretch with the content, so rows hung from their top edge keep
    // their places when its height changes.
    for (const char* name : {"Layers: Backgrounds", "Layers: TopImages", "Layers: Texts"})
        ui::Rect(ui::MakeObject(content, name))->StretchToParent();
    return content;
}

// Adds to the rows already there and does not replace them, so a rebuild has to remove the old
// ones first. If a layer group is missing nothing is added, which keeps the groups from getting
// out of step.
void AddSongRows(engine::GameObject* content, int rows) {
    engine::GameObject* backgrounds = content->FindChild("Layers: Backgrounds");
    engine::GameObject* images = content->FindChild("Layers: TopImages");
    engine::GameObject* texts = content->FindChild("Layers: Texts");
    if (!backgrounds || !images || !texts) return;
    // New rows carry on from the last index: with 5 rows present and 2 asked for, the loop makes
    // rows 5 and 6.
    const int first = backgrounds->childCount();
    const glm::vec2 left{0.f, 0.5f}, right{1.f, 0.5f};
    for (int r = first; r < first + rows; ++r) {
        engine::GameObject* bg = RowObject(backgrounds, "Song_Background", r);
        auto* card = ui::MakePanel(bg, "Card", art::palette::kCard, 44);
        card->raycastTarget = false;
        ui::Rect(card)->StretchToParent(24, 12, 24, 12);
        auto* iconBack = ui::MakeImage(bg, "IconBack", nullptr, art::palette::kFoam);
        iconBack->cornerRadius = 60;
        iconBack->raycastTarget = false;
        ui::Rect(iconBack)->Place(left, {56, 0}, {130, 130});

        engine::GameObject* im = RowObject(images, "Song_Images", r);
        // The button first: the marks drawn over it let its taps through.
        ui::ButtonStyle style = art::ButtonStyle("orange");
        style.size = {250, 130};
        auto* button = ui::MakeButton(im, "Button", "", {}, style);
        ui::Rect(button)->Place(right, {-56, 0}, style.size);
        // The button's own label is hidden because the price is a separate text in the top layer.
        if (auto* label = button->gameObject().FindChild("Label")) label->SetActive(false);
        Icon(im, "Video Image", "video", engine::Color::White(), right, {-130, 0}, {90, 90});
        // The video and play marks share one place and both are left active here, so the code that
        // fills the row has to choose between them.
        Icon(im, "Play Image", "play", engine::Color::White(), right, {-130, 0}, {80, 80});
        Icon(im, "CoinImage", "coin", engine::Color::White(), right, {-228, 0}, {66, 66});
        // Set 20 further in than its backing, half the difference between their widths of 130 and
        // 90, so the two share a centre.
        Icon(im, "Icon_song", "music", art::palette::kPanelBlue, left, {76, 0}, {90, 90});
        // The badge shows its sprite's own colour (green, yellow, red by difficulty).
        Icon(im, "Difficulty", "button_green", engine::Color::White(), left, {210, -48}, {190, 54})
            ->preserveAspect = false;
        Icon(im, "RecordStar", "star", art::palette::kSun, left, {430, -48}, {46, 46});
        // Only a player's own rows show it: it removes the song with its files. It sits on the
        // icon's corner, clear of a title that takes its whole box.
        ui::ButtonStyle removeStyle = art::ButtonStyle("red");
        removeStyle.size = {70, 70};
        removeStyle.fontSize = 42;
        auto* remove = ui::MakeButton(im, "RemoveButton", "x", {}, removeStyle);
        ui::Rect(remove)->Place(left, {34, 52}, removeStyle.size);
        remove->gameObject().SetActive(false);

        engine::GameObject* tx = RowObject(texts, "Song_Text", r);
        // One line: a long title shrinks to its box rather than wrapping over the badge.
        auto* title = Label(tx, "SongTitle", 50, engine::TextAnchor::MiddleLeft, art::palette::kInk,
                            left, {210, 34}, {420, 80}, true);
        title->wrap = false;
        title->minFontSize = kTitleMinFontSize;
        Label(tx, "Record Text", 40, engine::TextAnchor::MiddleLeft, art::palette::kDeep, left,
              {476, -48}, {160, 60}, true);
        // Covers 70 to 220 from the right edge, stopping just short of the coin, which starts at
        // 228.
        Label(tx, "Price Text", 44, engine::TextAnchor::MiddleCenter, engine::Color::White(), right,
              {-70, 0}, {150, 80}, true);
        // Uses the same width and height as the badge beneath it, so the word is centred on the
        // badge; a change to one box needs the same change in the other.
        Label(tx, "Difficulty Text", 28, engine::TextAnchor::MiddleCenter, engine::Color::White(),
              left, {210, -46}, {190, 54}, true);
        // A player's song shows its length here.
        Label(tx, "Length Text", 36, engine::TextAnchor::MiddleLeft, art::palette::kDeep, left,
              {560, -48}, {140, 60}, false);
    }
    // Needed even though the rows have positions: it moves the player's rows below their title,
    // moves the footer down and sets the new scroll height.
    LayOutSongList(content);
}

// Takes rows from the end, where the player's own are. Nothing here guards the catalogue's rows,
// so the caller must not ask for more than the player has. A count beyond the rows present just
// empties the groups.
void RemoveSongRows(engine::GameObject* content, int rows) {
    for (const char* name : {"Layers: Backgrounds", "Layers: TopImages", "Layers: Texts"}) {
        engine::GameObject* group = content->FindChild(name);
        for (int i = 0; group && i < rows && group->childCount() > 0; ++i) {
            // The count is read again on each turn because taking a row off its parent shortens
            // the group.
            engine::GameObject* last = group->GetChild(group->childCount() - 1);
            // Off the list at once, so the rows are counted right before the end of the frame.
            last->SetParent(nullptr, false);
            engine::Destroy(last);
        }
    }
    LayOutSongList(content);
}

// Works everything out from the row indexes and not from the old positions, so it can be called
// again at any time with the same result.
void LayOutSongList(engine::GameObject* content) {
    engine::GameObject* backgrounds = content->FindChild("Layers: Backgrounds");
    if (!backgrounds) return;
    const int rows = backgrounds->childCount();
    // Rows past the catalogue's count are the player's. The smaller number is taken so that a list
    // with fewer rows than the catalogue does not put the title below empty space.
    const int catalogue = std::min(rows, CatalogueLevelCount());
    // The player's rows sit under their title, below the catalogue's.
    for (const char* name : {"Layers: Backgrounds", "Layers: TopImages", "Layers: Texts"})
        if (engine::GameObject* group = content->FindChild(name))
            for (int r = 0; r < group->childCount(); ++r)
                ui::Rect(group->GetChild(r))->anchoredPosition.y =
                    -kRowHeight * static_cast<float>(r) -
                    (r >= catalogue ? kMySongsTitleHeight : 0.f);
    // With 3 catalogue rows and 2 of the player's, the rows start at 0, -210, -420, -760 and -970.
    // The title is at -630, the height comes to 1050 + 130 = 1180, the footer starts there, and
    // the content ends up 1740 high.
    float height = kRowHeight * static_cast<float>(rows);
    if (engine::GameObject* title = content->FindChild("MySongsTitle")) {
        ui::Rect(title)->anchoredPosition.y = -kRowHeight * static_cast<float>(catalogue);
        height += kMySongsTitleHeight;
    }
    if (engine::GameObject* footer = content->FindChild("MySongsFooter")) {
        // The footer starts where the rows end, so it is placed before its own height is added.
        ui::Rect(footer)->anchoredPosition.y = -height;
        height += kMySongsFooterHeight;
    }
    // Only the height is set; the width follows the viewport through the anchors.
    ui::Rect(content)->sizeDelta.y = height;
}

// Reads the content's height, so after rows change LayOutSongList must have run first.
void ShowSongListEnd(engine::GameObject* content) {
    engine::RectTransform* cr = ui::Rect(content);
    engine::GameObject* viewport = content->parent();
    if (!viewport) return;
    // In the list's own units, so it holds while the panel is still scaling in.
    const float hidden = cr->sizeDelta.y - ui::Rect(viewport)->rect().height;
    // Content 1740 high in a viewport of 1270 moves up by 470, which brings the footer to the
    // bottom edge. A list shorter than the viewport gives a negative number and stays at the top.
    cr->anchoredPosition.y = std::max(0.f, hidden);
}

// Makes the title and footer beside the layer groups, not inside them, so they are never counted
// as rows. Their vertical places are not set here, so a layout has to follow. The buttons get no
// handlers, and do nothing until listeners are added to them.
void AddMySongsSection(engine::GameObject* content) {
    auto* title = ui::MakeText(content, "MySongsTitle", "My songs", 64,
                               engine::TextAnchor::MiddleLeft, engine::Color::White());
    title->bold = true;
    engine::RectTransform* tr = ui::Rect(title);
    tr->anchorMin = {0.f, 1.f};
    tr->anchorMax = {1.f, 1.f};
    tr->pivot = {0.5f, 1.f};
    // The width is 60 less than the list's and the pivot is in the middle, which leaves a margin
    // of 30 on each side.
    tr->sizeDelta = {-60.f, kMySongsTitleHeight};

    engine::GameObject* footer = ui::MakeObject(content, "MySongsFooter");
    engine::RectTransform* fr = ui::Rect(footer);
    fr->anchorMin = {0.f, 1.f};
    fr->anchorMax = {1.f, 1.f};
    fr->pivot = {0.5f, 1.f};
    fr->sizeDelta = {0.f, kMySongsFooterHeight};
    const glm::vec2 top{0.5f, 1.f};

    ui::ButtonStyle addStyle = art::ButtonStyle("green");
    addStyle.size = {720, 140};
    addStyle.fontSize = 56;
    auto* add = ui::MakeButton(footer, "AddSongButton", "+  Add a song", {}, addStyle);
    ui::Rect(add)->Place(top, {0, -20 - addStyle.size.y / 2}, addStyle.size);

    // Opened by the "+" row: a path typed here is imported (the desktop has no file chooser).
    engine::GameObject* form = ui::MakeObject(footer, "AddSongForm");
    ui::Rect(form)->Place(top, {0, -330}, {900, 120});
    auto* box = ui::MakePanel(form, "SongPathField", art::palette::kCard, 30);
    ui::Rect(box)->Place({0.f, 0.5f}, {0, 0}, {640, 110});
    auto* typed = ui::MakeText(&box->gameObject(), "Text", "", 38, engine::TextAnchor::MiddleLeft,
                               art::palette::kInk);
    typed->wrap = false;
    // Taps pass through the text to the box behind it, which is the object that holds the text
    // field.
    typed->raycastTarget = false;
    ui::Rect(typed)->StretchToParent(24, 0, 24, 0);
    auto* field = box->gameObject().AddComponent<engine::TextField>();
    field->textComponent = typed;
    field->textColor = art::palette::kInk;
    field->placeholder = "Path of a music file";
    ui::ButtonStyle importStyle = art::ButtonStyle("orange");
    importStyle.size = {230, 110};
    importStyle.fontSize = 44;
    auto* import = ui::MakeButton(form, "ImportButton", "Import", {}, importStyle);
    ui::Rect(import)->Place({1.f, 0.5f}, {0, 0}, importStyle.size);
    form->SetActive(false);

    ui::ButtonStyle tenStyle = art::ButtonStyle("orange");
    tenStyle.size = {720, 110};
    tenStyle.fontSize = 44;
    auto* firstTen =
        ui::MakeButton(footer, "FirstTenButton", "Import its first 10 minutes", {}, tenStyle);
    ui::Rect(firstTen)->Place(top, {0, -470}, tenStyle.size);
    // Hidden but already in its place, so nothing around it moves when it appears.
    firstTen->gameObject().SetActive(false);

    auto* status = ui::MakeText(footer, "ImportStatus", "", 36, engine::TextAnchor::MiddleCenter,
                                engine::Color::White());
    status->raycastTarget = false;
    ui::Rect(status)->Place(top, {0, -215}, {900, 110});
}

// The green button sprite also serves as the easy badge, so new art under that name changes both.
void DressSongSelector(Floatwell::Menus::SongSelector& selector) {
    selector.unlockedIcon = art::GetSprite("music");
    selector.lockedIcon = art::GetSprite("lock");
    selector.greenButtonSprite = art::GetSprite("button_green");
    selector.orangeButtonSprite = art::GetSprite("button_orange");
    selector.easyDifficultyIcon = art::GetSprite("button_green");
    selector.mediumDifficultyIcon = art::GetSprite("button_yellow");
    selector.hardDifficultyIcon = art::GetSprite("button_red");
}

engine::GameObject* MakeSongListPanel(engine::GameObject* root, Floatwell::Menus::MainMenu* menu) {
    auto* shadeless = ui::MakePanel(root, "levelsScroll", art::palette::kPanelBlue, 64);
    engine::GameObject* panel = &shadeless->gameObject();
    ui::Rect(panel)->Place({0.5f, 0.5f}, {0, -60}, {kPanelWidth, kPanelHeight});

    auto* title = ui::MakeText(panel, "LevelsTitle", "Songs", 84, engine::TextAnchor::MiddleCenter,
                               engine::Color::White());
    title->bold = true;
    ui::Rect(title)->Place({0.5f, 1.f}, {0, -30}, {600, 140});

    ui::ButtonStyle closeStyle = art::ButtonStyle("red");
    closeStyle.size = {130, 130};
    // The menu may be null: the close button then does nothing, and the link back to the menu at
    // the end is skipped.
    engine::Ref<Floatwell::Menus::MainMenu> target = menu;
    auto* close = ui::MakeButton(
        panel, "closeLevelsButton", "",
        [target] {
            if (target) target->CloseLevels();
        },
        closeStyle);
    ui::Rect(close)->Place({1.f, 1.f}, {-30, -35}, closeStyle.size);
    auto* cross = ui::MakeImage(&close->gameObject(), "Icon", art::GetSprite("close"),
                                engine::Color::White());
    cross->raycastTarget = false;
    ui::Rect(cross)->Place({0.5f, 0.5f}, {0, 0}, {70, 70});

    engine::GameObject* viewport = ui::MakeObject(panel, "Viewport");
    ui::Rect(viewport)->StretchToParent(10, 30, 10, kHeaderHeight);
    // Clips the rows to the viewport; without it they would scroll over the title and the close
    // button.
    viewport->AddComponent<engine::RectMask>();
    engine::GameObject* content = MakeSongListContent(viewport);
    // Has to come before the rows. The layout that ends AddSongRows then finds the title and
    // footer; the other way round they would stay unplaced and the height would leave them out.
    AddMySongsSection(content);
    AddSongRows(content, Floatwell::Menus::LevelCount());

    auto* scroll = panel->AddComponent<engine::ScrollRect>();
    scroll->viewport = ui::Rect(viewport);
    scroll->content = ui::Rect(content);
    scroll->vertical = true;
    scroll->horizontal = false;

    auto* selector = panel->AddComponent<Floatwell::Menus::SongSelector>();
    DressSongSelector(*selector);
    selector->trContent = content;
    selector->mainMenu = menu;

    // Beside the panel, which is hidden while the list is closed: a file dropped on the menu is
    // taken then too.
    auto* desk = ui::MakeObject(root, "MySongsDesk")->AddComponent<MySongsDesk>();
    desk->content = content;
    desk->selector = selector;
    desk->scroll = scroll;
    desk->menu = menu;

    // Left active so the rows are built with the menu; the menu hides the panel when it starts.
    panel->transform().SetLocalScale(glm::vec3(0.f));
    // The scroll view is a component of the panel itself, so through it the menu can reach the
    // whole panel.
    if (menu) menu->levelsScroll = scroll;
    return panel;
}

}  // namespace world

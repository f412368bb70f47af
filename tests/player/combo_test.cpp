// The combo badge: grades at their edges, digits in the places there are, and the bursts.

#include "game/player/combo.hpp"
#include <algorithm>
#include <cstdlib>
#include "game/world/art/combo_sprites.hpp"

#include "engine/render/image_file.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/ui/ui_builder.hpp"
#include "tests/player/player_fixture.hpp"

namespace player_test {
namespace {

// Drives a combo badge wired by hand with sprites named after what they show, so the tests can
// read the badge back as text. SetUp fills in the sprites, colours, letter places and particle
// systems before a test hands a number to PlayCombo. Shown and Bursts then turn the badge's state
// into a string and a count. One test works through key presses and frames instead of direct
// calls, and the last one leaves the fixture aside to inspect the pixels of the painted sprites.
class ComboTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsoleEnabled(false);
        auto* canvas = ui::MakeCanvas("ComboCanvas");
        auto* badge = ui::MakeObject(&canvas->gameObject(), "ComboBadge");
        combo = badge->AddComponent<Combo>();
        auto sprite = [](std::string name) {
            return std::make_shared<Sprite>(nullptr, PixelRect{}, glm::vec4(0), std::move(name));
        };
        combo->crossSymbol = sprite("x");
        // Pushed in order, so numbers[d] holds the sprite named d and the text from Shown reads as
        // the digits themselves.
        for (int d = 0; d < 10; ++d) combo->numbers.push_back(sprite(std::to_string(d)));
        combo->coolWord = sprite("cool");
        combo->perfectWord = sprite("perfect");
        combo->epicWord = sprite("epic");
        combo->legendaryWord = sprite("legendary");
        combo->coolColor = {1, 1, 1};
        combo->perfectColor = {1, 1, 0};
        combo->epicColor = {1, 0.5f, 0};
        combo->legendaryColor = {1, 0, 1};
        combo->mat = std::make_shared<Material>();
        for (int i = 0; i < 4; ++i) {  // the cross and three digit places
            auto* letter = ui::MakeImage(badge, "Letter" + std::to_string(i));
            // The places start hidden, so one that Shown reports as filled was switched on by
            // PlayCombo.
            letter->gameObject().SetActive(false);
            combo->comboLetters.push_back(letter);
        }
        combo->word = ui::MakeImage(badge, "Word");
        auto burst = [&](const char* name) {
            auto* ps = GameObject::Create(name)->AddComponent<ParticleSystem>();
            ps->bursts = {{0.f, 5}};
            // The tests that count bursts run no frames in between, so a system counted as playing
            // is one PlayCombo left playing.
            ps->main.duration = 5.f;
            return ps;
        };
        combo->perfectParticleSystem = burst("Perfect");
        combo->epicParticleSystem = burst("Epic");
        combo->legendaryParticleSystem = burst("Legendary");
    }

    // The sprites shown, element by element, "-" for a hidden element.
    std::string Shown() const {
        std::string out;
        // A place that is switched off and one without a sprite both print "-", so the string has
        // one entry per place for these sprites.
        for (Image* e : combo->comboLetters)
            out += e->gameObject().activeSelf() && e->sprite ? e->sprite->name : "-";
        return out;
    }
    int Bursts() const {
        // Each isPlaying adds 0 or 1, which gives a count from 0 to 3.
        return combo->perfectParticleSystem->isPlaying() + combo->epicParticleSystem->isPlaying() +
               combo->legendaryParticleSystem->isPlaying();
    }

    Runtime rt;
    Combo* combo = nullptr;
};

TEST_F(ComboTest, GradesChangeAtTheirEdges) {
    struct Case {
        int combo;
        const char* word;
        Color color;
        int bursts;
    };
    // Each pair of numbers sits on the first and last value of a grade: 11 to 20 is perfect, 21 to
    // 30 epic. The huge last number shows that the top grade still holds there.
    const Case cases[] = {
        {0, "cool", {1, 1, 1}, 0},       {10, "cool", {1, 1, 1}, 0},
        {11, "perfect", {1, 1, 0}, 1},   {20, "perfect", {1, 1, 0}, 1},
        {21, "epic", {1, 0.5f, 0}, 2},   {30, "epic", {1, 0.5f, 0}, 2},
        {31, "legendary", {1, 0, 1}, 3}, {100000000, "legendary", {1, 0, 1}, 3},
    };
    // All cases share one badge, so bursts left over from the previous case would show up in the
    // count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        combo->PlayCombo(c.combo);
        EXPECT_EQ(combo->word->sprite->name, c.word);
        EXPECT_EQ(combo->mat->GetColor("_Color"), c.color);
        EXPECT_EQ(Bursts(), c.bursts) << "every burst stops before the new grade plays its own";
    }
    // The bursts' colours follow the grade's table.
    EXPECT_EQ(combo->perfectParticleSystem->main.startColor, (Color{1, 1, 0}));
    EXPECT_EQ(combo->legendaryParticleSystem->main.startColor, (Color{1, 0, 1}));
    // Three falls in the lowest grade, which plays no burst, yet the perfect system still takes
    // that grade's white.
    combo->PlayCombo(3);
    EXPECT_EQ(combo->perfectParticleSystem->main.startColor, (Color{1, 1, 1}));
    // The pop-up grows with the grade, and shrinks back when a combo breaks.
    auto* grade = GameObject::Create("ComboGrade");
    combo->gradeScaleRoot = &grade->transform();
    const float scales[4] = {1.f, 1.2f, 1.4f, 1.6f};
    std::copy(std::begin(scales), std::end(scales), std::begin(combo->gradePopScales));
    // The closing step from 35 to 1 drops straight from 1.6 to 1, past the grades between.
    for (auto [number, scale] : {std::pair{5, 1.f}, std::pair{15, 1.2f}, std::pair{25, 1.4f},
                                 std::pair{35, 1.6f}, std::pair{1, 1.f}}) {
        combo->PlayCombo(number);
        // No frame runs after PlayCombo, so the scale has to be set within the call.
        EXPECT_FLOAT_EQ(grade->transform().localScale().x, scale) << number;
    }
}

TEST_F(ComboTest, DigitsFillThePlacesThereAre) {
    struct Case {
        int combo;
        const char* shown;
    };
    // Played in this order: 12 then 1 hides the second digit place again.
    const Case cases[] = {{7, "x7--"}, {12, "x12-"}, {1, "x1--"}, {12345, "x123"}, {-5, "x-5-"}};
    // 12345 keeps its leading digits and drops 45, as there are three digit places. For -5 the
    // minus sign uses up the first digit place, which reads as "-", and the 5 lands in the second.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        combo->PlayCombo(c.combo);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(ComboTest, OutsideTheGradesOnlyTheDigitsChange) {
    combo->PlayCombo(15);
    combo->PlayCombo(-3);
    // 15 set this word; -3 belongs to no grade and leaves it alone, but the burst that 15 started
    // is stopped.
    EXPECT_EQ(combo->word->sprite->name, "perfect");
    EXPECT_EQ(Bursts(), 0);
}

TEST_F(ComboTest, DeveloperKeysCountTheBadgesOwnCombo) {
    rt.Frame(kFrame);
    // Every press gets a frame down and a frame up, so eleven separate presses are counted. Eleven
    // is also the first number of the perfect grade.
    for (int i = 0; i < 11; ++i) {
        rt.input().KeyDown("Space");
        rt.Frame(kFrame);
        rt.input().KeyUp("Space");
        rt.Frame(kFrame);
    }
    EXPECT_EQ(combo->combo, 11);
    EXPECT_EQ(combo->word->sprite->name, "perfect");
    rt.input().KeyDown("A");
    rt.Frame(kFrame);
    EXPECT_EQ(combo->combo, 0);
}

}  // namespace
}  // namespace player_test

namespace player_test {
namespace {

// The painted lettering: every picture has ink in it, and no two digits look alike.
TEST(ComboLettering, EveryDigitAndWordIsPaintedAndDistinct) {
    const art::ComboSprites& s = art::GetComboSprites();
    auto inked = [&](const SpritePtr& sprite) {
        std::vector<uint8_t> alpha;
        const PixelRect& r = sprite->rect;
        // The rectangle is read row by row into a flat list of 1 for ink and 0 for background,
        // with alpha 128 still counting as background.
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                alpha.push_back(s.page->GetPixel(x, y).a > 128 ? 1 : 0);
        return alpha;
    };
    std::vector<std::vector<uint8_t>> digits;
    for (const SpritePtr& d : s.digits) {
        digits.push_back(inked(d));
        const int ink = std::count(digits.back().begin(), digits.back().end(), 1);
        // More than a twentieth of the digit's rectangle must be ink, whatever its size.
        EXPECT_GT(ink, static_cast<int>(digits.back().size()) / 20) << d->name;
    }
    for (size_t a = 0; a < digits.size(); ++a)
        for (size_t b = a + 1; b < digits.size(); ++b)
            EXPECT_NE(digits[a], digits[b]) << a << " " << b;
    for (const SpritePtr& w : {s.cross, s.cool, s.perfect, s.epic, s.legendary}) {
        const auto alpha = inked(w);
        EXPECT_GT(std::count(alpha.begin(), alpha.end(), 1), 500) << w->name;
    }
    // Setting this variable to a file path saves the whole sprite page there for a look by eye;
    // the checks do not depend on it.
    if (const char* out = std::getenv("FLOATWELL_COMBO_PNG")) WritePng(*s.page, out);
}

}  // namespace
}  // namespace player_test

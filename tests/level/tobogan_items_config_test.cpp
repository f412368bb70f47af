// The designer's cell grid and its editing operations.

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "game/level/tobogan_items_config.hpp"

namespace {

// Drives the editor grid's operations through hand-made pointer events. Edit mode, the selected
// cell and the values being edited are static members, shared by every grid, so the fixture resets
// the ones that would carry over before OnCreated fills the cells. The usual path is a press
// through DrawCell, which selects a cell and loads its values into the shared state, then a change
// to that state, then SetFicha or SetValid, which writes it back to the selected cell.
class CellGrid : public ::testing::Test {
protected:
    CellGrid() {
        ToboganItemsConfig::EditMode = true;
        ToboganItemsConfig::currentSelectedCell = nullptr;
        ToboganItemsConfig::select = false;
        // Edit mode was switched on above so that the first test can see creation switch it off.
        grid.OnCreated();
    }
    // The selected cell belongs to this fixture's grid, so the static pointer must not outlive it.
    ~CellGrid() override { ToboganItemsConfig::currentSelectedCell = nullptr; }

    EditorPointerEvent PressAt(float x, float y) {
        EditorPointerEvent e;
        e.position = {x, y};
        e.mouseDown = true;
        return e;
    }

    ToboganItemsConfig grid;
    // Position, then size: the cell spans 10 to 30 on both axes, so a press at (5, 5) misses and
    // one at (12, 29) hits.
    const CellRect rect{{10.f, 10.f}, {20.f, 20.f}};
};

TEST_F(CellGrid, CreationMakesEveryCellSavesItAndLeavesEditMode) {
    EXPECT_FALSE(ToboganItemsConfig::EditMode);
    EXPECT_EQ(grid.xSize, 5);
    EXPECT_EQ(grid.ySize, 19);
    ASSERT_TRUE(grid.casillasDictionary.has_value());
    ASSERT_EQ(grid.casillasDictionary->size(), 95u);
    // Lanes ascending, lines descending.
    EXPECT_EQ(grid.casillasDictionary->front().first, (ToboganItemsConfig::CellKey{0, 18}));
    // A lane holds 19 lines, so entry 19 is the first of lane 1, again at its highest line.
    EXPECT_EQ((*grid.casillasDictionary)[19].first, (ToboganItemsConfig::CellKey{1, 18}));
    EXPECT_EQ(grid.casillasDictionary->back().first, (ToboganItemsConfig::CellKey{4, 0}));
    const Casilla* cell = grid.FindCell(3, 7);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->indice, glm::vec2(3.f, 7.f));
    EXPECT_TRUE(cell->valid);
}

TEST_F(CellGrid, ValidationOnlyFillsTheGapsAndKeepsEditMode) {
    // One cell altered and one removed: a full rebuild would restore the second but lose the
    // DAMAGING of the first.
    grid.FindCell(1, 1)->ficha = ItemCell::DAMAGING;
    grid.cells[4][18].reset();
    ToboganItemsConfig::EditMode = true;
    grid.OnValidate();
    EXPECT_TRUE(ToboganItemsConfig::EditMode);
    EXPECT_EQ(grid.FindCell(1, 1)->ficha, ItemCell::DAMAGING);
    ASSERT_NE(grid.FindCell(4, 18), nullptr);
    EXPECT_EQ(grid.FindCell(4, 18)->indice, glm::vec2(4.f, 18.f));
}

TEST_F(CellGrid, APressSelectsTheCellAndLoadsTheSharedState) {
    Casilla* cell = grid.FindCell(2, 5);
    cell->ficha = ItemCell::COLLECTABLE;
    cell->valid = false;
    EditorPointerEvent outside = PressAt(5.f, 5.f);
    grid.DrawCell(rect, cell, outside);
    EXPECT_FALSE(outside.used);
    EXPECT_FALSE(ToboganItemsConfig::select);

    EditorPointerEvent press = PressAt(15.f, 15.f);
    EXPECT_EQ(grid.DrawCell(rect, cell, press), cell);
    EXPECT_TRUE(press.used);
    EXPECT_TRUE(ToboganItemsConfig::select);
    EXPECT_EQ(ToboganItemsConfig::currentSelectedCell, cell);
    EXPECT_EQ(ToboganItemsConfig::selectindex, glm::vec2(2.f, 5.f));
    EXPECT_EQ(ToboganItemsConfig::ficha, ItemCell::COLLECTABLE);
    EXPECT_FALSE(ToboganItemsConfig::valid);
    // The test never set hasFicha; the press brings it in line with the cell's ficha.
    EXPECT_TRUE(cell->hasFicha);
    EXPECT_TRUE(ToboganItemsConfig::hasFichaSt);

    // A used press is not handled twice.
    Casilla* other = grid.FindCell(0, 0);
    // The same event still lies inside the rect, so only its used flag keeps cell (0, 0) from
    // taking the selection.
    grid.DrawCell(rect, other, press);
    EXPECT_EQ(ToboganItemsConfig::currentSelectedCell, cell);
}

TEST_F(CellGrid, InEditModeAPressTogglesTheCellsValidity) {
    engine::LogCapture log;
    grid.Edit();
    EXPECT_TRUE(log.Contains("EditMode"));
    Casilla* cell = grid.FindCell(1, 2);
    EditorPointerEvent press = PressAt(12.f, 29.f);
    grid.DrawCell(rect, cell, press);
    EXPECT_FALSE(cell->valid);
    // The press went to validity instead of selection, so the pointer is still the constructor's
    // null.
    EXPECT_EQ(ToboganItemsConfig::currentSelectedCell, nullptr);
    grid.EndEdit();
    EXPECT_TRUE(log.Contains("disable EditMode"));
    EXPECT_FALSE(ToboganItemsConfig::EditMode);
}

TEST_F(CellGrid, SetFichaAndSetValidWriteTheSelectedCell) {
    grid.SetFicha();  // nothing selected: nothing happens
    Casilla* cell = grid.FindCell(4, 4);
    EditorPointerEvent press = PressAt(11.f, 11.f);
    grid.DrawCell(rect, cell, press);

    ToboganItemsConfig::ficha = ItemCell::DAMAGING;
    grid.SetFicha();
    EXPECT_EQ(cell->ficha, ItemCell::DAMAGING);
    EXPECT_TRUE(cell->hasFicha);
    EXPECT_TRUE(ToboganItemsConfig::hasFichaSt);

    // Only the valid flag changes here, yet writing it also strips the item the cell was given
    // above.
    ToboganItemsConfig::valid = false;
    grid.SetValid();
    EXPECT_FALSE(cell->valid);
    EXPECT_EQ(cell->ficha, ItemCell::NONE);
    EXPECT_FALSE(cell->hasFicha);
}

TEST_F(CellGrid, SavingLogsAndRebuildsTheDictionary) {
    engine::LogCapture log;
    // Clearing leaves the optional engaged but empty, so the 95 entries can only come from Guarda.
    grid.casillasDictionary->clear();
    grid.Guarda();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "guarda"));
    EXPECT_EQ(grid.casillasDictionary->size(), 95u);
}

}  // namespace

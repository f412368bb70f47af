/*
 * Keeps a grid of cells and a lookup list of pointers into it, and edits cells through a selection
 * shared by all grids. A press in DrawCell copies a cell into the shared fields; SetFicha and
 * SetValid write those fields back to the selected cell. The list must be rebuilt after cells are
 * made, which OnCreated and OnValidate do by that order.
 */
#include "game/level/tobogan_items_config.hpp"

#include "engine/core/log.hpp"

ToboganItemsConfig::ToboganItemsConfig() = default;

void ToboganItemsConfig::CreateMissingCells() {
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int line = 0; line < kLines; ++line) {
            auto& cell = cells[static_cast<size_t>(lane)][static_cast<size_t>(line)];
            // A cell already made keeps its piece and its mark, so validating again loses no
            // edits.
            if (cell) continue;
            cell.emplace();
            cell->indice = {static_cast<float>(lane), static_cast<float>(line)};
        }
    }
}

void ToboganItemsConfig::OnCreated() {
    CreateMissingCells();
    GuardarToDictionary();
    EditMode = false;
}

void ToboganItemsConfig::OnValidate() {
    CreateMissingCells();
    GuardarToDictionary();
}

void ToboganItemsConfig::OnEnable() {
    if (!casillasDictionary) casillasDictionary.emplace();
}

void ToboganItemsConfig::GuardarToDictionary() {
    if (casillasDictionary)
        casillasDictionary->clear();
    else
        casillasDictionary.emplace();
    xSize = kLanes;
    ySize = kLines;
    for (int lane = 0; lane < kLanes; ++lane) {
        for (int line = kLines - 1; line >= 0; --line) {
            auto& cell = cells[static_cast<size_t>(lane)][static_cast<size_t>(line)];
            if (cell) casillasDictionary->push_back({{lane, line}, &*cell});
        }
    }
}

Casilla* ToboganItemsConfig::FindCell(int lane, int line) const {
    if (!casillasDictionary) return nullptr;
    for (const auto& [key, cell] : *casillasDictionary)
        if (key == CellKey{lane, line}) return cell;
    return nullptr;
}

Casilla* ToboganItemsConfig::DrawCell(const CellRect& rect, Casilla* value,
                                      EditorPointerEvent& event) {
    // Marking the event used lets one press act on one cell only, even where rectangles overlap.
    if (value == nullptr || !event.mouseDown || event.used || !rect.Contains(event.position))
        return value;
    event.used = true;
    // In edit mode a press flips the mark and leaves the selection alone.
    if (EditMode) {
        value->valid = !value->valid;
        return value;
    }
    currentSelectedCell = value;
    valid = value->valid;
    selectindex = value->indice;
    ficha = value->ficha;
    // The flag is worked out again from the piece, so a stale one is corrected on selection.
    value->hasFicha = ficha != ItemCell::NONE;
    hasFichaSt = value->hasFicha;
    select = true;
    return value;
}

void ToboganItemsConfig::SetFicha() {
    if (currentSelectedCell == nullptr) return;
    currentSelectedCell->ficha = ficha;
    currentSelectedCell->hasFicha = ficha != ItemCell::NONE;
    hasFichaSt = currentSelectedCell->hasFicha;
}

void ToboganItemsConfig::SetValid() {
    if (currentSelectedCell == nullptr) return;
    currentSelectedCell->valid = valid;
    if (!currentSelectedCell->valid) {
        // An unusable cell loses its piece; marking it usable again does not bring the piece back.
        currentSelectedCell->ficha = ItemCell::NONE;
        // A cell without a piece never claims to hold one.
        currentSelectedCell->hasFicha = false;
    }
}

void ToboganItemsConfig::Guarda() {
    engine::Log::Info("guarda");
    GuardarToDictionary();
}

void ToboganItemsConfig::Edit() {
    engine::Log::Info("EditMode");
    EditMode = true;
}

void ToboganItemsConfig::EndEdit() {
    engine::Log::Info("disable EditMode");
    EditMode = false;
}

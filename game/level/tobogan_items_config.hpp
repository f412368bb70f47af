#pragma once
// The designer's cell grid: an editable 5 x 19 grid of cells, each of which may hold a piece and
// may be marked unusable. It is used while designing a slide section; the game never reads it
// during play. The editing state (which cell is selected, edit mode, the piece being placed) is
// shared by every grid of the program, as one editor window edits one grid at a time.

#include <array>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "game/level/item_grid.hpp"

struct Casilla {
    // The cell holds a piece.
    bool hasFicha = false;
    // (lane, line).
    glm::vec2 indice{0.f, 0.f};
    // The cell may hold a piece.
    bool valid = true;
    // The piece (a BlockItemType value).
    int32_t ficha = ItemCell::NONE;
};

// A cell's rectangle on the editor's canvas.
struct CellRect {
    glm::vec2 position{0.f, 0.f};
    glm::vec2 size{0.f, 0.f};
    bool Contains(glm::vec2 point) const {
        return point.x >= position.x && point.x < position.x + size.x && point.y >= position.y &&
               point.y < position.y + size.y;
    }
};

// The editor's current pointer event; a cell that handles a press marks it used.
struct EditorPointerEvent {
    glm::vec2 position{0.f, 0.f};
    bool mouseDown = false;
    bool used = false;
};

class ToboganItemsConfig {
public:
    static constexpr int kLanes = 5;
    static constexpr int kLines = 19;
    using CellKey = std::pair<int, int>;

    ToboganItemsConfig();
    // The dictionary points into the grid, so a config stays where it was made.
    ToboganItemsConfig(const ToboganItemsConfig&) = delete;
    ToboganItemsConfig& operator=(const ToboganItemsConfig&) = delete;

    // [lane][line]; an empty slot is a cell not made yet.
    std::array<std::array<std::optional<Casilla>, kLines>, kLanes> cells;
    int xSize = 0;
    int ySize = 0;
    // Cells by (lane, line), in the order they were stored.
    std::optional<std::vector<std::pair<CellKey, Casilla*>>> casillasDictionary;

    // Shared editing state.
    static inline const ToboganItemsConfig* objSelect = nullptr;
    static inline bool EditMode = false;
    static inline bool select = false;
    static inline glm::vec2 selectindex{-1.f, -1.f};
    static inline Casilla* currentSelectedCell = nullptr;
    static inline bool hasFichaSt = false;
    static inline bool valid = true;
    static inline int32_t ficha = ItemCell::NONE;

    // When the asset is created: makes the missing cells, saves, and leaves edit mode.
    void OnCreated();
    // When the asset is validated: makes the missing cells and saves.
    void OnValidate();
    // When the asset is enabled: makes the dictionary if there is none.
    void OnEnable();

    void GuardarToDictionary();
    Casilla* FindCell(int lane, int line) const;

    Casilla* DrawCell(const CellRect& rect, Casilla* value, EditorPointerEvent& event);
    void SetFicha();
    void SetValid();
    void Guarda();
    void Edit();
    void EndEdit();

private:
    void CreateMissingCells();
};

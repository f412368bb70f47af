#pragma once
// Keeps a graphic's alpha at its parent graphic's, so a label fades with the badge it sits on.

#include "engine/core/component.hpp"

namespace world {

class AlphaLink : public engine::Component {
public:
    FLOATWELL_COPYABLE(AlphaLink)
    void LateUpdate() override;
};

}  // namespace world

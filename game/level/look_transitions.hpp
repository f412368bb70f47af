#pragma once
// The blend materials of the one block at which a run's water or slide look changes: a copy of
// the blend template that shows the old look fading into the new one.

#include "engine/render/material.hpp"

// Null template: the block simply takes the new look.
engine::MaterialPtr MakeWaterTransition(const engine::MaterialPtr& blendTemplate,
                                        const engine::MaterialPtr& first,
                                        const engine::MaterialPtr& second);
engine::MaterialPtr MakeSlideTransition(const engine::MaterialPtr& blendTemplate,
                                        const engine::MaterialPtr& first,
                                        const engine::MaterialPtr& second);

#pragma once
// The instrument library the styles draw from. Each patch is tuned by ear to sit at a similar
// loudness; the mixer evens out what remains.

#include "tools/songsynth/instruments/patch.hpp"

namespace songsynth::patches {

// Leads and reeds.
Patch SawLead();
Patch SquareLead();
Patch SoftLead();
Patch ChipPulse(float width);
Patch SuperSawLead();
Patch Bandoneon();
Patch Melodica();
Patch Harmonica();
Patch Flute();
Patch Violin();
Patch MutedTrumpet();
Patch Brass();
Patch BrassStab();

// Keys, mallets and bells.
Patch EPiano();
Patch Piano();
Patch Bell();
Patch Glockenspiel();
Patch Vibraphone();
Patch Marimba();
Patch SteelPan();
Patch DrawbarOrgan();
Patch Calliope();
Patch ComboOrgan();

// Strings and plucks.
Patch NylonGuitar();
Patch SteelGuitar();
Patch SurfGuitar();
Patch MutedGuitar();
Patch PowerGuitar();
Patch Clav();
Patch Harp();
Patch SynthPluck();

// Pads.
Patch WarmPad();
Patch SuperSawPad();
Patch Strings();

// Basses.
Patch SynthBass();
Patch SubBass();
Patch ReeseBass();
Patch ChipTriangle();
Patch UprightBass();
Patch PickBass();
Patch SlapBass();
Patch Tuba();

}  // namespace songsynth::patches

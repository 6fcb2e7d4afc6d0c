// The Pango context every measurement and drawing shares, and the font options that make text render the
// same on every machine.
#pragma once

#include <cairo.h>
#include <pango/pangocairo.h>

namespace zimra::gui::wx {

// Grey antialiasing (none for non-antialiased fonts), no hinting and unhinted metrics: text lays out and
// renders alike on every screen and in every off-screen image.
void applyFontOptions(PangoContext* context, bool antialiased);
// A context for measuring fonts outside any drawing (owned by the caller: g_object_unref).
PangoContext* createMeasuringContext(bool antialiased);

}  // namespace zimra::gui::wx

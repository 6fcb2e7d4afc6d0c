// Forward names of the Cairo and Pango types the drawing headers pass around, so that users of those
// headers need not include Cairo or Pango.
#pragma once

extern "C" {
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoFontDescription PangoFontDescription;
}

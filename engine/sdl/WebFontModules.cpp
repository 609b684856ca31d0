// The page's FreeType holds only the modules a TrueType font needs. SDL_ttf
// starts FreeType with FT_Init_FreeType, which adds every module the library
// was built with (Type 1, CFF, CID, PFR, Windows, PCF and BDF fonts, the SDF
// and SVG renderers: a fifth of the page's code), and the page only ever opens
// the game's TrueType font. Linked ahead of the library, these two take the
// place of its FT_Init_FreeType and FT_Done_FreeType and build the library as
// FreeType describes for a chosen set of modules: FT_New_Library, then
// FT_Add_Module for each, in the order of the library's own list.
#ifdef __EMSCRIPTEN__
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include FT_SYSTEM_H

#include <cstdlib>
#include <initializer_list>

// Each module's class, by its name in the library's module list (the
// TrueType driver's is a driver class, which begins with its module class).
extern "C" const FT_Module_Class autofit_module_class;
extern "C" const FT_Module_Class tt_driver_class;
extern "C" const FT_Module_Class sfnt_module_class;
extern "C" const FT_Module_Class ft_smooth_renderer_class;
extern "C" const FT_Module_Class ft_raster1_renderer_class;

namespace {

// The C heap, as the library's own memory object has it.
void* ft_alloc(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void ft_free(FT_Memory, void* block) { std::free(block); }
void* ft_realloc(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }
FT_MemoryRec_ heap{nullptr, ft_alloc, ft_free, ft_realloc};

}  // namespace

extern "C" FT_Error FT_Init_FreeType(FT_Library* alibrary) {
    FT_Library library = nullptr;
    FT_Error error = FT_New_Library(&heap, &library);
    // Hinting falls back on the auto-hinter; sfnt reads the font's tables; the
    // smooth and the one-bit renderers draw its glyphs. No psnames, whose
    // 55 kB glyph-name list only matters to a font without a Unicode map.
    for (const FT_Module_Class* m : {&autofit_module_class, &tt_driver_class, &sfnt_module_class,
                                     &ft_smooth_renderer_class, &ft_raster1_renderer_class}) {
        if (!error) error = FT_Add_Module(library, m);
    }
    if (error) {
        if (library) FT_Done_Library(library);
        return error;
    }
    *alibrary = library;
    return FT_Err_Ok;
}

extern "C" FT_Error FT_Done_FreeType(FT_Library library) {
    if (!library) return FT_Err_Invalid_Library_Handle;
    return FT_Done_Library(library);
}
#endif

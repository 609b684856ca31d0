// The page carries no character-set tables. The one caller of the C library's
// iconv in the page is SDL_mixer's reader of MP3 tag text (through
// SDL_iconv_string), and the game's sounds carry no such tags; the library's
// converter brings some 160 KB of East Asian tables into the download. So in
// the page every conversion is refused, as for a character set it does not
// know: SDL_iconv_string gives null and a tag's text is left out. Linked ahead
// of the C library, these stand in for its iconv, iconv_open and iconv_close.
#ifdef __EMSCRIPTEN__
#include <cerrno>
#include <cstddef>
#include <iconv.h>

extern "C" {

iconv_t iconv_open(const char*, const char*) {
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}

size_t iconv(iconv_t, char**, size_t*, char**, size_t*) {
    errno = EBADF;
    return static_cast<size_t>(-1);
}

int iconv_close(iconv_t) { return 0; }

}  // extern "C"
#endif

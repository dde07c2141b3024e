// The one translation unit that compiles the stb image-writing and TrueType libraries.
// Pictures are decoded by libpng and libjpeg-turbo (ImageFile), never by stb.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_truetype.h>
